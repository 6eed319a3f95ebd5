// The stored environment index and building an environment from its template.
#include <gtest/gtest.h>

#include "Controller/EnvironmentController.h"
#include "Views/EnvironmentView.h"
#include "platform/Prefs/PlayerPrefs.h"
#include "support/EngineTest.h"

namespace {

class EnvironmentControllerTest : public EngineTest {
protected:
    EnvironmentController& Make(int max) {
        auto* env = GameObject::Create("Env")->AddComponent<EnvironmentController>();
        env->max = max;
        return *env;
    }
};

struct IncreaseCase {
    int stored;  // -1: key absent
    int max;
    int expected;
};

class EnvironmentControllerIncreaseTest : public EnvironmentControllerTest,
                                          public ::testing::WithParamInterface<IncreaseCase> {};

TEST_P(EnvironmentControllerIncreaseTest, AdvancesAndWrapsAtMax) {
    const IncreaseCase& c = GetParam();
    if (c.stored >= 0) PlayerPrefs::SetInt("Environment", c.stored);
    Make(c.max).Increase();
    EXPECT_EQ(PlayerPrefs::GetInt("Environment"), c.expected);
}

INSTANTIATE_TEST_SUITE_P(EnvironmentController, EnvironmentControllerIncreaseTest,
                         ::testing::Values(IncreaseCase{-1, 3, 1}, IncreaseCase{1, 3, 2},
                                           IncreaseCase{2, 3, 0}, IncreaseCase{0, 1, 0},
                                           IncreaseCase{7, 3, 0}));

TEST_F(EnvironmentControllerTest, CheckToUnlockAdvancesOnMultiplesOfFiveOnly) {
    EnvironmentController& env = Make(3);
    env.CheckToUnlock(4);
    EXPECT_EQ(env.GetCurrentIndex(), 0);
    env.CheckToUnlock(10);
    EXPECT_EQ(env.GetCurrentIndex(), 1);
}

TEST_F(EnvironmentControllerTest, InitialiseBuildsTheStoredOrTheDebugEnvironment) {
    UseTempAssets();
    WriteAsset("build.json", R"({"scenes": ["Assets/Scenes/Main.json"]})");
    WriteAsset(
        "Scenes/Main.json",
        R"({"objects": [{"name": "Env", "components": [{"type": "EnvironmentController"}]}]})");
    for (int i : {1, 2})
        WriteAsset("Resources/Prefabs/Environments/Environment" + std::to_string(i) + ".json",
                   R"({"name": "Scenery )" + std::to_string(i) +
                       R"(", "components": [{"type": "EnvironmentView"}]})");
    Restart();
    ASSERT_TRUE(Engine::LoadFirstScene());
    auto* env = FindGameObject("Env")->GetComponent<EnvironmentController>();
    PlayerPrefs::SetInt("Environment", 2);
    env->Initialise();
    ASSERT_TRUE(env->current);
    EXPECT_EQ(env->current->gameObject()->name(), "Scenery 2(Clone)");
    EXPECT_TRUE(env->current->gameObject()->activeInHierarchy());
    env->debugEnv = 1;
    env->Initialise();
    EXPECT_EQ(env->current->gameObject()->name(), "Scenery 1(Clone)");
}

}  // namespace
