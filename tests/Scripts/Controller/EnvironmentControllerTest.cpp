// The stored environment index and building an environment from its template.
#include <gtest/gtest.h>

#include "Controller/EnvironmentController.h"
#include "Views/EnvironmentView.h"
#include "Views/LevelInfoView.h"
#include "platform/Prefs/PlayerPrefs.h"
#include "platform/Presentation/RenderSettings.h"
#include "platform/Presentation/Texture.h"
#include "platform/Scene/Resources.h"
#include "platform/UI/Graphic.h"
#include "support/EngineTest.h"

namespace {

// Covers EnvironmentController in two ways: bare components with a chosen max for the index
// arithmetic, and small scenes written to temporary assets for what Initialise builds. Both meet
// in the stored "Environment" value, which Increase advances and Initialise reads. The scene tests
// write their files first, then restart, load the scene, store an index and call Initialise last.
class EnvironmentControllerTest : public EngineTest {
protected:
    // The limit is assigned after the component was added, so code that runs during AddComponent
    // still sees the default max.
    EnvironmentController& Make(int max) {
        auto* env = GameObject::Create("Env")->AddComponent<EnvironmentController>();
        env->max = max;
        return *env;
    }
};

// max is a count, so the valid indices run from 0 to max - 1 and the expected index is always
// below it.
struct IncreaseCase {
    int stored;  // -1: key absent
    int max;
    int expected;
};

class EnvironmentControllerIncreaseTest : public EnvironmentControllerTest,
                                          public ::testing::WithParamInterface<IncreaseCase> {};

TEST_P(EnvironmentControllerIncreaseTest, AdvancesAndWrapsAtMax) {
    const IncreaseCase& c = GetParam();
    // Skipping the write keeps the key absent, as on a first run; the missing index counts as 0
    // and advances to 1.
    if (c.stored >= 0) PlayerPrefs::SetInt("Environment", c.stored);
    Make(c.max).Increase();
    EXPECT_EQ(PlayerPrefs::GetInt("Environment"), c.expected);
}

// With three environments 1 goes to 2 and 2 wraps to 0, while a single environment stays at 0. A
// stored 7 is out of range and also gives 0; plain modulo arithmetic would make it 8 % 3 = 2.
INSTANTIATE_TEST_SUITE_P(EnvironmentController, EnvironmentControllerIncreaseTest,
                         ::testing::Values(IncreaseCase{-1, 3, 1}, IncreaseCase{1, 3, 2},
                                           IncreaseCase{2, 3, 0}, IncreaseCase{0, 1, 0},
                                           IncreaseCase{7, 3, 0}));

TEST_F(EnvironmentControllerTest, CheckToUnlockAdvancesOnMultiplesOfFiveOnly) {
    EnvironmentController& env = Make(3);
    env.CheckToUnlock(4);
    EXPECT_EQ(env.GetCurrentIndex(), 0);
    // Ten is two times five but advances the index by one step only.
    env.CheckToUnlock(10);
    EXPECT_EQ(env.GetCurrentIndex(), 1);
}

TEST_F(EnvironmentControllerTest, InitialiseBuildsTheStoredOrTheDebugEnvironment) {
    UseTempAssets();
    WriteAsset("build.json", R"({"scenes": ["Assets/Scenes/Main.json"]})");
    WriteAsset(
        "Scenes/Main.json",
        R"({"objects": [{"name": "Env", "components": [{"type": "EnvironmentController"}]}]})");
    // Only templates 1 and 2 exist here, so an index has to be stored before Initialise is called.
    // The object name inside differs from the file name, which shows that the built object is
    // named after the template's content.
    for (int i : {1, 2})
        WriteAsset("Resources/Prefabs/Environments/Environment" + std::to_string(i) + ".json",
                   R"({"name": "Scenery )" + std::to_string(i) +
                       R"(", "components": [{"type": "EnvironmentView"}]})");
    // Comes after all files are written and before the scene is loaded, so the restarted engine
    // finds the new assets.
    Restart();
    ASSERT_TRUE(Engine::LoadFirstScene());
    auto* env = FindGameObject("Env")->GetComponent<EnvironmentController>();
    PlayerPrefs::SetInt("Environment", 2);
    env->Initialise();
    ASSERT_TRUE(env->current);
    EXPECT_EQ(env->current->gameObject()->name(), "Scenery 2(Clone)");
    EXPECT_TRUE(env->current->gameObject()->activeInHierarchy());
    // The debug index wins over the stored one, which is still 2, and the second Initialise
    // replaces what current refers to.
    env->debugEnv = 1;
    env->Initialise();
    EXPECT_EQ(env->current->gameObject()->name(), "Scenery 1(Clone)");
}

TEST_F(EnvironmentControllerTest, InitialiseShowsThisAndTheNextPictureAndSetsTheSky) {
    UseTempAssets();
    WriteAsset("build.json", R"({"scenes": ["Assets/Scenes/Main.json"]})");
    // Each index gets both a picture and a template, so the current and the next picture can be
    // told apart by asset.
    for (int i : {0, 1, 2}) {
        WriteAsset("Resources/Sprites/Env" + std::to_string(i) + ".json",
                   R"({"rect": [0, 0, 4, 4]})");
        WriteAsset(
            "Resources/Prefabs/Environments/Environment" + std::to_string(i) + ".json",
            R"({"components": [{"type": "EnvironmentView", "fogColor": [0.2, 0.3, 0.4, 1]}]})");
    }
    // References are written as an object id followed by a child name: info/Current is the child
    // Current of the object with the id info.
    WriteAsset("Scenes/Main.json", R"({"objects": [
        {"name": "Env", "components": [{"type": "EnvironmentController", "levelInfoView": "info",
          "environmentImages": [{"asset": "Sprites/Env0"}, {"asset": "Sprites/Env1"}, {"asset": "Sprites/Env2"}]}]},
        {"name": "Info", "id": "info", "components": [{"type": "LevelInfoView",
          "currentLevelImage": "info/Current", "nextLevelImage": "info/Next"}],
         "children": [{"name": "Current", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
                      {"name": "Next", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]}]})");
    Restart();
    ASSERT_TRUE(Engine::LoadFirstScene());
    auto* env = FindGameObject("Env")->GetComponent<EnvironmentController>();
    auto* info = FindGameObject("Info")->GetComponent<LevelInfoView>();
    // 2 is the last of the three pictures, so the one after it has to wrap around to 0.
    PlayerPrefs::SetInt("Environment", 2);
    env->Initialise();
    EXPECT_EQ(info->currentLevelImage->sprite.TryGet(), Resources::Load<Sprite>("Sprites/Env2"));
    EXPECT_EQ(info->nextLevelImage->sprite.TryGet(), Resources::Load<Sprite>("Sprites/Env0"))
        << "after the last environment comes the first";
    // The fog is read after a frame has run with the new view; the expected colour is the fogColor
    // written into the template.
    Step();
    EXPECT_EQ(RenderSettings::fogColor, Color(0.2f, 0.3f, 0.4f, 1));
}

}  // namespace
