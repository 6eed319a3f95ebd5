// The scene singleton: found on first use and kept, searched again (and logged) while missing,
// never created, and found anew in the next scene once the old one is unloaded.
#include <gtest/gtest.h>

#include "Components/Helper/Singleton.h"
#include "platform/Scene/SceneManager.h"
#include "platform/Scene/TypeRegistry.h"
#include "support/EngineTest.h"

namespace {

class Compass : public Singleton<Compass> {
public:
    int heading = 0;
};
const RegisterComponent<Compass> registration("SingletonTestCompass", 0, [](auto& t) {
    t.Field("heading", &Compass::heading);
});

constexpr const char* kMissing =
    "An instance of (anonymous namespace)::Compass is needed in the scene, but there is none.";

class SingletonTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        UseTempAssets();
        for (const char* scene : {"A", "B"})
            WriteAsset(std::string("Scenes/") + scene + ".json",
                       std::string(R"({"objects": [{"name": "Compass )") + scene +
                           R"(", "components": [{"type": "SingletonTestCompass", "heading": )" +
                           (scene[0] == 'A' ? "1" : "2") + "}]}]}");
        WriteAsset("build.json", R"({"scenes": ["Assets/Scenes/A.json", "Assets/Scenes/B.json"]})");
        Restart();
    }
};

TEST_F(SingletonTest, FoundOnFirstUseAndKeptWithoutALogLine) {
    ASSERT_TRUE(Engine::LoadFirstScene());
    LogCapture::Clear();
    Compass* found = Compass::Instance();
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->heading, 1);

    // A second one made later does not take the slot; nor does the first leaving the search
    // (its object switched off) while it is alive.
    GameObject::Create("Second")->AddComponent<Compass>()->heading = 9;
    found->gameObject()->SetActive(false);
    EXPECT_EQ(Compass::Instance(), found);
    EXPECT_TRUE(LogCapture::Lines().empty());
}

TEST_F(SingletonTest, MissingMeansNullptrAndALogLineOnEveryRead) {
    ASSERT_TRUE(Engine::LoadFirstScene());
    DestroyImmediate(FindGameObject("Compass A"));
    LogCapture::Clear();
    EXPECT_EQ(Compass::Instance(), nullptr);
    EXPECT_EQ(Compass::Instance(), nullptr);
    EXPECT_EQ(LoggedCount(kMissing), 2);
    EXPECT_EQ(FindObjectOfType<Compass>(true), nullptr) << "nothing was created";

    GameObject* off = GameObject::Create("Off");
    off->SetActive(false);
    off->AddComponent<Compass>();
    EXPECT_EQ(Compass::Instance(), nullptr) << "an inactive object does not count";

    Compass* late = GameObject::Create("Late")->AddComponent<Compass>();
    EXPECT_EQ(Compass::Instance(), late);
    EXPECT_EQ(LoggedCount(kMissing), 3);
}

TEST_F(SingletonTest, TheNextSceneBringsTheNextInstance) {
    ASSERT_TRUE(Engine::LoadFirstScene());
    ASSERT_EQ(Compass::Instance()->heading, 1);
    SceneManager::LoadScene(1);
    Step();
    ASSERT_NE(Compass::Instance(), nullptr);
    EXPECT_EQ(Compass::Instance()->heading, 2);

    Restart();
    EXPECT_EQ(Compass::Instance(), nullptr) << "a new run starts without an instance";
}

}  // namespace
