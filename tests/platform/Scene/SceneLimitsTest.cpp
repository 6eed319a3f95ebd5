// Scene and template files that are not files, too large, or nested too deep end with a data error
// naming the file, never a crash; the running game goes on.
#include <gtest/gtest.h>

#include <string>

#include "platform/Core/SceneObjects.h"
#include "platform/Core/Transform.h"
#include "platform/Runtime/Engine.h"
#include "platform/Scene/Instantiate.h"
#include "platform/Scene/Resources.h"
#include "platform/Scene/SceneManager.h"
#include "support/EngineTest.h"

namespace fs = std::filesystem;

namespace {

// An object entry with `levels` levels, each object holding the next as its only child. Written
// as text: the JSON library writes nested values recursively, and this test must not need that.
std::string Chain(int levels) {
    // Chain(2) gives {"name": "Level 1", "children": [{"name": "Level 2"}]}. The first loop only
    // opens levels, so nothing is closed until the deepest one is written.
    std::string text;
    for (int level = 1; level <= levels; ++level) {
        text += "{\"name\": \"Level " + std::to_string(level) + "\"";
        if (level < levels) text += ", \"children\": [";
    }
    // Closes from the inside out. The deepest level opened no children list, so it takes a lone
    // brace; every level above it must end its list first.
    for (int level = levels; level >= 1; --level) text += level < levels ? "]}" : "}";
    return text;
}

// The entry becomes the first root object, which is why the errors expected below start at
// /objects/0.
std::string SceneOf(const std::string& entry) {
    return "{\"objects\": [" + entry + "]}";
}

// Counts the root as level 1 and follows only the first child, so the result is the depth of an
// unbranched chain such as Chain builds. The root must not be null.
int LevelsBelow(const GameObject* root) {
    int levels = 1;
    for (const Transform* t = root->transform(); t->childCount() > 0; t = t->GetChild(0)) ++levels;
    return levels;
}

class SceneLimitsTest : public EngineTest {
protected:
    // The build list names Level 0.json, but the file is not written here: each test puts its own
    // file, or a folder, in that place. The list has to exist before Restart, and the log is
    // cleared last so that tests can count just their own lines.
    void SetUp() override {
        EngineTest::SetUp();
        UseTempAssets();
        WriteAsset("build.json",
                   R"({"scenes": ["Assets/Scenes/Main.json", "Assets/Scenes/Level 0.json"]})");
        WriteAsset("Scenes/Main.json", R"({"objects": [{"name": "Hub"}]})");
        Restart();
        ASSERT_TRUE(Engine::LoadFirstScene());
        LogCapture::Clear();
    }
    // Loads build index 1 additively; true when it arrived.
    bool LoadLevel() {
        // The load is carried out at the end of the frame, hence the Step before counting. Main
        // stays loaded, so 2 means the level was added and 1 means it was refused.
        SceneManager::LoadScene(1, LoadSceneMode::Additive);
        Step();
        return SceneManager::sceneCount() == 2;
    }
};

TEST_F(SceneLimitsTest, ASceneFileThatIsAFolderIsNamedInTheError) {
    fs::create_directories(assetsDir / "Scenes" / "Level 0.json");
    EXPECT_FALSE(LoadLevel());
    EXPECT_TRUE(Logged("Scene 'Assets/Scenes/Level 0.json' couldn't be loaded: " +
                       (assetsDir / "Scenes" / "Level 0.json").string() +
                       ": is a folder, not a file"))
        << LogCapture::Texts().front();
    EXPECT_NE(FindGameObject("Hub"), nullptr);
}

TEST_F(SceneLimitsTest, ATemplateFileThatIsAFolderOrTooLargeIsNamedInTheError) {
    fs::create_directories(assetsDir / "Resources" / "Prefabs" / "Folder.json");
    EXPECT_EQ(Resources::Load<GameObject>("Prefabs/Folder"), nullptr);
    EXPECT_TRUE(Logged("Prefabs/Folder.json: is a folder, not a file"));

    WriteAsset("Resources/Prefabs/Huge.json", "{}");
    // Growing the file to 16,777,217 bytes, one past the limit, pads the two written characters
    // with zero bytes. The error must therefore name the size and not a parsing problem.
    fs::resize_file(assetsDir / "Resources" / "Prefabs" / "Huge.json", (16u << 20) + 1);
    EXPECT_EQ(Resources::Load<GameObject>("Prefabs/Huge"), nullptr);
    EXPECT_TRUE(Logged("Prefabs/Huge.json: is larger than 16 MiB"));
}

TEST_F(SceneLimitsTest, ASceneFileLargerThanTheLimitIsRefusedUnread) {
    // The content starts as a valid empty scene, so size is the reason for the refusal.
    WriteAsset("Scenes/Level 0.json", R"({"objects": []})");
    fs::resize_file(assetsDir / "Scenes" / "Level 0.json", (16u << 20) + 1);
    EXPECT_FALSE(LoadLevel());
    EXPECT_TRUE(Logged("Level 0.json: is larger than 16 MiB"));
}

// One chain depth and whether a scene of that depth is expected to load.
struct Nesting {
    int levels;
    bool loads;
};

class SceneNestingTest : public SceneLimitsTest, public ::testing::WithParamInterface<Nesting> {};

TEST_P(SceneNestingTest, TreesDeeperThan256LevelsAreDataErrors) {
    const Nesting n = GetParam();
    WriteAsset("Scenes/Level 0.json", SceneOf(Chain(n.levels)));
    EXPECT_EQ(LoadLevel(), n.loads);
    if (n.loads) {
        // Counting the levels of the loaded tree shows that nothing was cut off at the limit: 256
        // levels written give 256 objects in a line.
        EXPECT_EQ(LevelsBelow(FindGameObject("Level 1")), n.levels);
        EXPECT_TRUE(LogCapture::Lines().empty());
    } else {
        // A refused tree yields exactly one log line, however many levels lie beyond the limit.
        // The path is checked by its beginning only, since it grows by /children/0 with each
        // level.
        ASSERT_EQ(LogCapture::Lines().size(), 1u);
        EXPECT_TRUE(
            Logged("Scene 'Assets/Scenes/Level 0.json' couldn't be loaded: "
                   "Assets/Scenes/Level 0.json: /objects/0/children/0/children/0/"));
        EXPECT_TRUE(Logged("objects nest deeper than 256 levels"));
        EXPECT_EQ(FindGameObject("Level 1"), nullptr) << "nothing of the file is left";
    }
    EXPECT_NE(FindGameObject("Hub"), nullptr);
}

// 300 levels took the reader to the point where 5,000 under the sanitizers broke the stack.
INSTANTIATE_TEST_SUITE_P(Levels, SceneNestingTest,
                         ::testing::Values(Nesting{256, true}, Nesting{257, false},
                                           Nesting{300, false}, Nesting{20000, false}),
                         [](const auto& param) { return std::to_string(param.param.levels); });

// Neither tree is too deep by itself, at 210 and 50 levels. What is tested is the sum of the
// parent's depth and the depth of the copy.
TEST_F(SceneLimitsTest, TheLimitCountsTheLevelsAboveATemplateCopyToo) {
    WriteAsset("Resources/Prefabs/Deep.json", Chain(210));
    WriteAsset("Scenes/Level 0.json", SceneOf(Chain(50)));
    ASSERT_TRUE(LoadLevel());
    GameObject* deep = Resources::Load<GameObject>("Prefabs/Deep");
    ASSERT_NE(deep, nullptr) << "210 levels alone are fine";
    // The objects 46 and 47 levels down the scene's chain.
    Transform* at46 = FindGameObject("Level 1")->transform();
    // Starts at level 1 and takes 45 steps down, ending at level 46. The scene chain has 50
    // levels, so a level 47 exists below it.
    for (int level = 1; level < 46; ++level) at46 = at46->GetChild(0);
    Transform* at47 = at46->GetChild(0);

    EXPECT_NE(Instantiate(deep, at46), nullptr) << "46 + 210 = 256 levels";
    EXPECT_EQ(Instantiate(deep, at47), nullptr) << "47 + 210 = 257 levels";
    EXPECT_TRUE(Logged("objects nest deeper than 256 levels"));
}

// This tree is built by SetParent, so no file reader has checked its depth; Instantiate has to
// measure it itself. The root and 2000 links make 2001 levels.
TEST_F(SceneLimitsTest, CopyingATreeThatCodeNestedTooDeepIsRefused) {
    GameObject* root = GameObject::Create("Root");
    Transform* tip = root->transform();
    for (int i = 0; i < 2000; ++i) {
        GameObject* next = GameObject::Create("Link");
        next->transform()->SetParent(tip, false);
        tip = next->transform();
    }
    EXPECT_EQ(Instantiate(root), nullptr);
    EXPECT_TRUE(Logged("objects nest deeper than 256 levels"));
}

}  // namespace
