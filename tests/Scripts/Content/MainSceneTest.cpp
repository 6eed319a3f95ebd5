// Level choice and arrival with the shipped scenes: the main scene, its hub and the levels.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Controller/Controller.h"
#include "Controller/EnvironmentController.h"
#include "Controller/GameController.h"
#include "Controller/LevelController.h"
#include "Controller/RopeController.h"
#include "Views/LevelView.h"
#include "Views/RopeView.h"
#include "Views/StaticColliderView.h"
#include "platform/Platform.h"
#include "platform/Rope/Rope.h"
#include "platform/Rope/RopeSolver.h"
#include "support/EngineTest.h"

namespace {

class MainSceneTest : public EngineTest {
protected:
    // Loads the main scene and steps until the level scene has arrived.
    LevelView* Arrive() {
        EXPECT_TRUE(Engine::LoadFirstScene());
        Step(5, 0.02f);
        if (!Controller::self) return nullptr;
        return Controller::self->levelController->currentLevelView.TryGet();
    }
    static LevelController& Level() { return *Controller::self->levelController; }
};

TEST_F(MainSceneTest, TheFirstRunPlaysLevelZeroFromTheBuild) {
    LevelView* root = Arrive();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->gameObject()->name(), "Level 0");
    EXPECT_FALSE(Level().isRandom);
    EXPECT_EQ(Level().maxLevel, 40) << "the forty normal levels that ship";
    EXPECT_EQ(Level().maxBossLevel, 5);
    for (const auto& line : LogCapture::Lines())
        EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

struct Choice {
    const char* name;
    int level, prefabIndex, debugLevel;
    bool boss, challenge;
    const char* expected;
    bool random;
};

class MainSceneChoiceTest : public MainSceneTest, public ::testing::WithParamInterface<Choice> {};

TEST_P(MainSceneChoiceTest, PicksTheSceneTheCountersAndFlagsName) {
    const Choice& c = GetParam();
    PlayerPrefs::SetInt("Level", c.level);
    PlayerPrefs::SetInt("PrefabLevelIndex", c.prefabIndex);
    LevelController::isBossLevel = c.boss;
    LevelController::isChallengeLevel = c.challenge;
    ASSERT_TRUE(Engine::LoadFirstScene());
    Level().debugLevel = c.debugLevel;  // set before the controller's Start, as the editor would
    Step(5, 0.02f);
    LevelView* root = Level().currentLevelView.TryGet();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->gameObject()->name(), c.expected);
    EXPECT_EQ(Level().isRandom, c.random);
}

INSTANTIATE_TEST_SUITE_P(
    Shipped, MainSceneChoiceTest,
    ::testing::Values(Choice{"Third", 3, 3, -1, false, false, "Level 3", false},
                      Choice{"PastTheLastRotates", 40, 0, -1, false, false, "Level 0", true},
                      Choice{"PastTheLastAtFour", 53, 4, -1, false, false, "Level 4", true},
                      Choice{"DebugLevel", 2, 2, 7, false, false, "Level 7", false},
                      Choice{"Boss", 5, 5, -1, true, false, "Level Boss 0", false},
                      Choice{"BossWinsOverChallenge", 5, 5, -1, true, true, "Level Boss 0", false},
                      Choice{"Challenge", 5, 5, -1, false, true, "Level Challenge 0", false}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(MainSceneTest, AMissingNormalSceneIsReplacedAndTheLogSaysSo) {
    Random::InitState(3);
    ASSERT_TRUE(Engine::LoadFirstScene());
    Level().debugLevel = 42;
    Step(5, 0.02f);
    EXPECT_TRUE(Logged("Replacing Level 42 with level "));
}

struct StoredCounters {
    const char* name;
    int level, prefabIndex;
};

class MainSceneStoredCountersTest : public MainSceneTest,
                                    public ::testing::WithParamInterface<StoredCounters> {};

// Counters the game never writes (an edited or damaged preference file) still bring a shipped
// board with ropes: the missing scene's replacement from 10 to 33 exists.
TEST_P(MainSceneStoredCountersTest, StillBringAShippedBoard) {
    const StoredCounters& c = GetParam();
    PlayerPrefs::SetInt("Level", c.level);
    PlayerPrefs::SetInt("PrefabLevelIndex", c.prefabIndex);
    LevelView* root = Arrive();
    ASSERT_NE(root, nullptr);
    EXPECT_GT(root->ropeViews.size(), 0u);
    EXPECT_TRUE(Logged("Replacing Level "));
    EXPECT_FALSE(Logged("couldn't be loaded"));
    const int shown = std::stoi(root->gameObject()->name().substr(6));
    EXPECT_GE(shown, 10);
    EXPECT_LE(shown, 33);
}

INSTANTIATE_TEST_SUITE_P(Shipped, MainSceneStoredCountersTest,
                         ::testing::Values(StoredCounters{"RotatingIndexFarPast", 45, 500},
                                           StoredCounters{"NegativeLevel", -1, 0}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(MainSceneTest, TheLevelRootHandsOverItsRopesPostsAndBudget) {
    PlayerPrefs::SetInt("Level", 9);
    LevelView* root = Arrive();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->ropeViews.size(), 6u);
    EXPECT_EQ(root->staticColliderViews.size(), 2u);
    EXPECT_EQ(Level().movesLeft, root->moves);
    EXPECT_EQ(Level().timeLeft, root->time);
    // Only the slot set the level names is shown.
    int shown = 0;
    for (const char* set : {"D4_6", "D6_7", "D6_8"})
        shown += FindGameObject("Slot Sets")->transform()->Find(set)->gameObject()->activeSelf();
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(FindGameObject("D6_8"));
}

TEST_F(MainSceneTest, AReloadBringsANewHubAndEveryFifthWinAnotherEnvironment) {
    PlayerPrefs::SetInt("Level", 4);
    ASSERT_NE(Arrive(), nullptr);
    Ref<Controller> first = Controller::self;
    const uint64_t firstId = first->GetInstanceID();
    Controller::self->gameController->DoGameOver(true, false);
    EXPECT_EQ(PlayerPrefs::GetInt("Level"), 5);
    EXPECT_EQ(Controller::self->environmentController->GetCurrentIndex(), 1);
    SceneManager::LoadScene(0);
    Step(5, 0.02f);
    EXPECT_FALSE(first);
    ASSERT_TRUE(Controller::self);
    // By id: the new hub may well take the freed one's address.
    EXPECT_NE(Controller::self->GetInstanceID(), firstId);
    EXPECT_EQ(Level().currentLevelView->gameObject()->name(), "Level 5");
}

// Every reload of the main scene brings the same level: nothing of the last one may stay alive
// (each rope and pin used to leave its material copy behind).
TEST_F(MainSceneTest, ReloadingTheMainSceneLeavesNoObjectBehind) {
    ASSERT_NE(Arrive(), nullptr);
    Step(400, 0.02f);  // past the advertising's staged start, whose banner is kept across loads
    std::vector<std::size_t> live;
    for (int reload = 0; reload < 4; ++reload) {
        SceneManager::LoadScene(0);
        Step(30, 0.02f);
        ASSERT_GT(Level().currentLevelView->ropeViews.size(), 0u);
        live.push_back(Object::liveCount());
    }
    // The first reload may still fill caches; from then on the count stays flat.
    EXPECT_EQ(live[1], live[2]);
    EXPECT_EQ(live[2], live[3]);
}

// A post of a shipped level holds a rope that comes within its radius in x-z, the radius itself
// included, and nothing beyond: one particle is put exactly on the boundary and then one float
// further out, every other particle far from everything.
TEST_F(MainSceneTest, APostOfAShippedLevelHoldsARopeUpToItsRadiusExactly) {
    PlayerPrefs::SetInt("Level", 5);
    LevelView* root = Arrive();
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->gameObject()->name(), "Level 5");
    ASSERT_FALSE(root->staticColliderViews.empty()) << "Level 5 ships with a post";
    const Vector3 post = root->staticColliderViews[0]->transform()->position();
    RopeView* probe = root->ropeViews.at(0).get();
    RopeSolverCore& core = probe->rope->solver()->core();
    for (size_t r = 0; r < root->ropeViews.size(); ++r)
        for (int32_t s : root->ropeViews[r]->solverIndexes)
            core.SetPosition(s, {1000.0f + 10.0f * static_cast<float>(r), 0.05f, 1000.0f});
    EXPECT_FALSE(RopeController::instance->IsTangled(*probe));

    // Moves the probe's first particle to x on the post's line and returns its x-z distance.
    const int32_t particle = probe->solverIndexes.at(0);
    auto place = [&](float x) {
        core.SetPosition(particle, {x, 0.05f, post.z});
        const Vector3 at = probe->rope->GetParticlePosition(particle);
        const float dx = at.x - post.x, dz = at.z - post.z;
        return std::sqrt(dx * dx + dz * dz);  // the rule's own arithmetic
    };
    float x = post.x + RopeView::kPostRadius;
    while (place(x) > RopeView::kPostRadius) x = std::nextafter(x, post.x);
    EXPECT_TRUE(RopeController::instance->IsTangled(*probe))
        << "at " << place(x) << " from the post";
    while (place(x) <= RopeView::kPostRadius)
        x = std::nextafter(x, std::numeric_limits<float>::infinity());
    EXPECT_FALSE(RopeController::instance->IsTangled(*probe))
        << "at " << place(x) << " from the post";
}

}  // namespace
