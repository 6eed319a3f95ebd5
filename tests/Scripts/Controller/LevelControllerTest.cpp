// Level choice, additive loading, the counters and the level-kind statics, in a tiny build.
#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <nlohmann/json.hpp>

#include "Controller/EnvironmentController.h"
#include "Controller/EventController.h"
#include "Controller/GameController.h"
#include "Controller/LevelController.h"
#include "Controller/RopeController.h"
#include "Global/GlobalData.h"
#include "Scripts/Controller/LevelScenario.h"
#include "Services/AnalyticsService.h"
#include "Views/LevelView.h"
#include "Views/RopeView.h"
#include "Views/UIViews/UIMenu.h"
#include "platform/Core/Clock.h"
#include "platform/Core/Random.h"
#include "platform/Prefs/PlayerPrefs.h"
#include "platform/UI/Graphic.h"

namespace {

// Drives LevelController through the tiny build of LevelScenario and checks which scene it loads
// and what a win, a loss or a reload does to the stored counters. Inputs go in through
// PlayerPrefs, the static level-kind flags, the random seed or the controller's own fields. What
// decides the level has to be set before the frame after LoadMain, because the choice is made
// there. A second frame starts the level root, so results are read after two steps, from the scene
// list, the log and PlayerPrefs.
class LevelControllerTest : public LevelScenario {};

TEST_F(LevelControllerTest, FirstRunLoadsLevelZeroAdditivelyAndNotRandom) {
    LoadMainAndLevel();
    EXPECT_EQ(LoadedLevel(), "Level 0");
    EXPECT_EQ(SceneManager::sceneCount(), 2) << "the main scene stays loaded";
    EXPECT_FALSE(levelController().isRandom);
    EXPECT_FALSE(Logged("Replacing Level"));
    for (const LogLine& line : LogCapture::Lines())
        EXPECT_EQ(line.level, LogLevel::Info) << line.text;
}

// Inputs and result of one choice. The stored level decides alone below maxLevel, and from
// maxLevel on prefabLevelIndex names the scene and the level counts as random.
struct RotationCase {
    const char* name;
    int level;
    int prefabLevelIndex;
    const char* expectedScene;
    bool expectedRandom;
};

class LevelControllerRotationTest : public LevelScenario,
                                    public ::testing::WithParamInterface<RotationCase> {};

// With maxLevel 2, level 1 loads "Level 1" although the rotating index is 0, while level 9 with
// index 1 loads "Level 1" by way of the index. Both give the same scene, so isRandom is what tells
// the two paths apart.
TEST_P(LevelControllerRotationTest, PicksTheNormalScene) {
    const RotationCase& c = GetParam();
    PlayerPrefs::SetInt("Level", c.level);
    PlayerPrefs::SetInt("PrefabLevelIndex", c.prefabLevelIndex);
    LoadMainAndLevel();
    EXPECT_EQ(LoadedLevel(), c.expectedScene);
    EXPECT_EQ(levelController().isRandom, c.expectedRandom);
}

// maxLevel is 2 in the scenario's main scene.
INSTANTIATE_TEST_SUITE_P(
    LevelController, LevelControllerRotationTest,
    ::testing::Values(RotationCase{"Authored0", 0, 1, "Level 0", false},
                      RotationCase{"Authored1", 1, 0, "Level 1", false},
                      RotationCase{"AtMaxUsesRotatingZero", 2, 0, "Level 0", true},
                      RotationCase{"PastMaxUsesRotatingOne", 9, 1, "Level 1", true}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(LevelControllerTest, MissingNormalSceneIsReplacedByARandomOneFromTenTo33) {
    // A seed whose first draw lands on a scene of this build (10..12), so the load is visible.
    uint32_t seed = 1;
    int expected = 0;
    // The upper bound 34 is exclusive, so a draw is one of 24 values, and three of them (10, 11,
    // 12) have a scene here. The loop has no limit of its own and ends at the first seed that
    // draws one of the three.
    for (;; ++seed) {
        Random::InitState(seed);
        expected = Random::Range(10, 34);
        if (expected <= 12) break;
    }
    // No "Level 7" ships in this build, which is what forces the replacement.
    PlayerPrefs::SetInt("Level", 7);
    LoadMain();
    // Raised after the scene is loaded but before the controller starts. With the scene's own
    // maxLevel of 2, level 7 would take the rotating index and the replacement path would not be
    // reached.
    levelController().maxLevel = 40;
    // Seeded again as late as possible, so that the controller's draw is the first one after the
    // seed and equals the expected value found above.
    Random::InitState(seed);
    Step(2);
    EXPECT_EQ(LoggedCount("Replacing Level "), 1);
    EXPECT_TRUE(Logged("Replacing Level 7 with level " + std::to_string(expected)));
    EXPECT_EQ(LoadedLevel(), "Level " + std::to_string(expected));
}

// Checks the bounds on the generator itself, with the same call the test above uses to predict the
// controller's draw: 10 can be returned and 34 cannot.
TEST_F(LevelControllerTest, ReplacementDrawsStayWithinTenTo33) {
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        Random::InitState(seed);
        const int r = Random::Range(10, 34);
        ASSERT_GE(r, 10);
        ASSERT_LE(r, 33);
    }
}

TEST_F(LevelControllerTest, BossWinsOverChallengeWhenBothFlagsAreSet) {
    LevelController::isBossLevel = true;
    LevelController::isChallengeLevel = true;
    LoadMainAndLevel();
    EXPECT_EQ(LoadedLevel(), "Level Boss 0");
}

// Boss counter 3 is past maxBossLevel 1, so the rotating index decides. It was never stored and
// reads as 0, hence "Level Boss 0" with isRandom set.
TEST_F(LevelControllerTest, BossScenesRotatePastTheAuthoredOnes) {
    LevelController::isBossLevel = true;
    PlayerPrefs::SetInt("BossLevel", 3);
    LoadMainAndLevel();
    EXPECT_EQ(LoadedLevel(), "Level Boss 0");
    EXPECT_TRUE(levelController().isRandom);
}

TEST_F(LevelControllerTest, ChallengeLoadsItsIndexAndIsRandomOnlyPastMaxBossLevel) {
    LevelController::isChallengeLevel = true;
    LevelController::challengeLevelIndex = 0;
    LoadMainAndLevel();
    EXPECT_EQ(LoadedLevel(), "Level Challenge 0");
    EXPECT_FALSE(levelController().isRandom);
}

// One boss or challenge request. The replaced field says whether the index had to be reduced,
// which the controller reports in a log line.
struct KindCase {
    const char* name;
    bool boss;
    int counter;  // "PrefabBossLevelIndex" past maxBossLevel, or the challenge index
    const char* expectedScene;
    bool replaced;
};

class LevelControllerKindTest : public LevelScenario,
                                public ::testing::WithParamInterface<KindCase> {};

// A boss counter or challenge index that names no shipped scene loads the one it names modulo
// the shipped count instead of failing the load; one that names a shipped scene loads it as is.
TEST_P(LevelControllerKindTest, LoadsAShippedSceneForEveryIndex) {
    const KindCase& c = GetParam();
    if (c.boss) {
        LevelController::isBossLevel = true;
        // Any value past maxBossLevel 1 would do: it makes the controller read the rotating index
        // below, which is the number under test.
        PlayerPrefs::SetInt("BossLevel", 3);
        // The remainder by 3 must come out non-negative: 500 gives 2, -4 gives 2 and INT_MIN gives
        // 1. INT_MIN is the hard case, since it has no positive counterpart in an int and cannot
        // simply be negated first.
        PlayerPrefs::SetInt("PrefabBossLevelIndex", c.counter);
    } else {
        LevelController::isChallengeLevel = true;
        // Challenge indexes follow the same rule: 7 leaves remainder 1, and -1 goes round to 2,
        // the last shipped scene.
        LevelController::challengeLevelIndex = c.counter;
    }
    LoadMainAndLevel();
    EXPECT_EQ(LoadedLevel(), c.expectedScene);
    // Fatal on purpose, as the next check dereferences the view.
    ASSERT_TRUE(levelController().currentLevelView) << "a level root started";
    EXPECT_EQ(levelController().currentLevelView->gameObject()->name(),
              std::string("Root ") + c.expectedScene);
    // The log names the scene as it was asked for, before the reduction, for example "Replacing
    // Level Boss 500 with Level Boss 2".
    const std::string asked =
        std::string(c.boss ? "Level Boss " : "Level Challenge ") + std::to_string(c.counter);
    EXPECT_EQ(Logged("Replacing " + asked + " with " + c.expectedScene), c.replaced);
    EXPECT_EQ(LoggedCount("Replacing "), c.replaced ? 1 : 0);
    EXPECT_FALSE(Logged("couldn't be loaded"));
}

// Three boss and three challenge scenes ship in the scenario.
INSTANTIATE_TEST_SUITE_P(
    LevelController, LevelControllerKindTest,
    ::testing::Values(KindCase{"BossRotatingIndexShipped", true, 1, "Level Boss 1", false},
                      KindCase{"BossCounterFarPast", true, 500, "Level Boss 2", true},
                      KindCase{"BossCounterNegative", true, -4, "Level Boss 2", true},
                      KindCase{"BossCounterLowest", true, INT_MIN, "Level Boss 1", true},
                      KindCase{"ChallengeShipped", false, 2, "Level Challenge 2", false},
                      KindCase{"ChallengeIndexPast", false, 7, "Level Challenge 1", true},
                      KindCase{"ChallengeIndexNegative", false, -1, "Level Challenge 2", true}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(LevelControllerTest, DebugLevelOverridesTheStoredLevel) {
    PlayerPrefs::SetInt("Level", 1);
    LoadMain();
    // Set between the load and the first frame, while the choice is still open. Level 11 is far
    // past maxLevel 2, yet it is loaded by its own number and does not count as random.
    levelController().debugLevel = 11;
    Step(2);
    EXPECT_EQ(LoadedLevel(), "Level 11");
    EXPECT_FALSE(levelController().isRandom);
}

TEST_F(LevelControllerTest, LevelRootHandsOverRopesPostsBudgetAndSlotSet) {
    LevelView* arrived = nullptr;
    int key = 0;
    EventController::OnLevelLoaded.Add(&key, [&](LevelView* v) { arrived = v; });
    LoadMain();
    // This frame makes the level choice; the level root starts in the next one. Moving the clock
    // between the two separates the arrival time from the start of the main scene, so
    // levelStartTime can match only one of them.
    Step(1);
    Clock::Advance(TimeSpan::FromSeconds(5));  // the level arrives later than the main scene
    const DateTime arrival = Clock::Now();
    Step(1);
    GameObject* root = FindGameObject("Root Level 0");
    ASSERT_NE(root, nullptr);
    LevelController& level = levelController();
    ASSERT_EQ(level.currentLevelView.TryGet(), root->GetComponent<LevelView>());
    EXPECT_EQ(arrived, root->GetComponent<LevelView>());
    // These numbers come from LevelScene: two ropes, one post, 12 moves and 90 seconds. They show
    // that the budget is taken from the level root and not from the main scene.
    EXPECT_EQ(level.currentLevelView->ropeViews.size(), 2u);
    EXPECT_EQ(level.currentLevelView->staticColliderViews.size(), 1u);
    EXPECT_EQ(level.movesLeft, 12);
    EXPECT_EQ(level.timeLeft, 90);
    EXPECT_EQ(level.levelStartTime, arrival);
    // The main scene holds all three slot sets as active objects. Once the level has named its
    // dimension, the other two can no longer be found.
    EXPECT_FALSE(FindGameObject("Set 4_6"));
    EXPECT_TRUE(FindGameObject("Set 6_7")) << "the level names D6_7";
    EXPECT_FALSE(FindGameObject("Set 6_8"));
    // The chosen set has two slots while the other two have one each, so the size tells which list
    // was taken.
    EXPECT_EQ(RopeController::instance->circlePointViews.size(), 2u);
}

TEST_F(LevelControllerTest, LastRopeGoneWinsAndOutOfMovesLoses) {
    LoadMainAndLevel();
    LevelController& level = levelController();
    level.CheckLevelComplete();
    EXPECT_FALSE(GlobalData::isGameOver) << "two ropes are left";
    // Emptying the list is enough to win, because the check goes by the ropes left in the view and
    // not by the objects in the scene.
    level.currentLevelView->ropeViews.clear();
    level.CheckLevelComplete();
    EXPECT_TRUE(GlobalData::isGameOver);
    EXPECT_TRUE(level.win);

    // After the win a move that runs out still marks the header and the reason, nothing else.
    level.movesLeft = 0;
    // The order matters here: the win is already recorded, so the check may update the header and
    // failReason but must leave win as it is.
    level.CheckOutOfMove();
    EXPECT_EQ(UIMenu::Instance->bossMoves->text, "0 MOVES");
    EXPECT_EQ(level.failReason, LevelFailReason::Outofmoves);
    EXPECT_TRUE(level.win) << "the second game over is ignored";
}

TEST_F(LevelControllerTest, OutOfMovesLosesOnlyAtZero) {
    LoadMainAndLevel();
    LevelController& level = levelController();
    level.movesLeft = 1;
    level.CheckOutOfMove();
    EXPECT_FALSE(GlobalData::isGameOver);
    level.movesLeft = 0;
    level.CheckOutOfMove();
    EXPECT_TRUE(GlobalData::isGameOver);
    EXPECT_FALSE(level.win);
    EXPECT_EQ(level.failReason, LevelFailReason::Outofmoves);
}

// State before and after one win. The bossOffer field says whether the offer object is active
// afterwards.
struct WinCase {
    const char* name;
    bool challenge;
    int levelBefore;
    int environmentBefore;
    int levelAfter;
    int environmentAfter;
    bool bossOffer;
};

class LevelControllerWinTest : public LevelScenario,
                               public ::testing::WithParamInterface<WinCase> {};

TEST_P(LevelControllerWinTest, CountersEnvironmentAndBossOffer) {
    const WinCase& c = GetParam();
    PlayerPrefs::SetInt("Level", c.levelBefore);
    PlayerPrefs::SetInt("Environment", c.environmentBefore);
    LoadMainAndLevel();
    // Set after the level is in, so that a normal level is loaded in all the cases and the flag
    // affects just the handling of the win.
    LevelController::isChallengeLevel = c.challenge;
    Controller::self->gameController->DoGameOver(true, false);
    EXPECT_EQ(PlayerPrefs::GetInt("Level"), c.levelAfter);
    // The environment moves on when a normal win brings the level to a multiple of five: 4 to 5
    // takes it from 0 to 1, and 14 to 15 takes it from 2 round to 0. Challenge wins leave both
    // counters alone.
    EXPECT_EQ(PlayerPrefs::GetInt("Environment"), c.environmentAfter);
    // The offer is inactive in the scene file, so finding it means the win switched it on. It
    // depends on the level after the win being a multiple of five, and 0 counts as one, as the
    // ChallengeAtZero case shows.
    EXPECT_EQ(FindGameObject("BossOffer") != nullptr, c.bossOffer);
}

// The environment has max 3.
INSTANTIATE_TEST_SUITE_P(
    LevelController, LevelControllerWinTest,
    ::testing::Values(WinCase{"NormalToFourNoChange", false, 3, 0, 4, 0, false},
                      WinCase{"NormalToFiveAdvances", false, 4, 0, 5, 1, true},
                      WinCase{"NormalToTenAdvances", false, 9, 1, 10, 2, true},
                      WinCase{"NormalToFifteenWraps", false, 14, 2, 15, 0, true},
                      WinCase{"ChallengeChangesNeither", true, 4, 1, 4, 1, false},
                      WinCase{"ChallengeAtFiveOffersBoss", true, 5, 1, 5, 1, true},
                      WinCase{"ChallengeAtZeroOffersBoss", true, 0, 0, 0, 0, true}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(LevelControllerTest, NormalWinsAdvanceTheRotatingIndexAndLossesNothing) {
    LoadMainAndLevel();
    LevelController& level = levelController();
    level.CheckToUnlockLevel(false);
    // HasKey tells "never written" from a stored 0, which GetInt alone could not.
    EXPECT_FALSE(PlayerPrefs::HasKey("Level"));
    level.CheckToUnlockLevel(true);
    EXPECT_EQ(PlayerPrefs::GetInt("PrefabLevelIndex"), 1);
    // The rotating index goes 0, 1, 0 while the stored level keeps rising, 0, 1, 2. The two drift
    // apart from here on, which is why they are separate keys.
    level.CheckToUnlockLevel(true);
    EXPECT_EQ(PlayerPrefs::GetInt("PrefabLevelIndex"), 0) << "maxLevel 2 wraps";
    EXPECT_EQ(PlayerPrefs::GetInt("Level"), 2);
}

TEST_F(LevelControllerTest, BossWinsAdvanceTheBossCountersOnly) {
    LevelController::isBossLevel = true;
    LoadMainAndLevel();
    levelController().CheckToUnlockLevel(true);
    EXPECT_EQ(PlayerPrefs::GetInt("BossLevel"), 1);
    // With a maximum of 1 the index is back at 0 after a single win, so BossLevel is the value
    // that shows the win was counted.
    EXPECT_EQ(PlayerPrefs::GetInt("PrefabBossLevelIndex"), 0) << "maxBossLevel 1 wraps";
    EXPECT_FALSE(PlayerPrefs::HasKey("Level"));
}

TEST_F(LevelControllerTest, LevelKindStaticsSurviveAReloadOfTheMainScene) {
    LevelController::isChallengeLevel = true;
    LevelController::challengeBossLevelCoinGetAmount = 120;
    LoadMainAndLevel();
    // Scene 0 is the main scene in the build list. Loading it replaces the controller object, so
    // per-object fields start over while the statics carry the level kind into the new choice.
    SceneManager::LoadScene(0);
    Step(3);
    EXPECT_TRUE(LevelController::isChallengeLevel);
    EXPECT_EQ(LevelController::challengeBossLevelCoinGetAmount, 120);
    EXPECT_EQ(LoadedLevel(), "Level Challenge 0");
    EXPECT_EQ(levelController().debugLevel, -1) << "a new controller starts from its defaults";
}

// A stored counter at the top of the int range (an edited or damaged file) stays there after a
// win instead of wrapping to the bottom, which is undefined behaviour besides.
TEST_F(LevelControllerTest, StoredCountersAtTheTopOfTheRangeNeverWrap) {
    const char* const counters[] = {"Level",     "PrefabLevelIndex",     "Environment",
                                    "BossLevel", "PrefabBossLevelIndex", "level_count"};
    nlohmann::json values = nlohmann::json::object();
    for (const char* key : counters) values[key] = {{"int", INT_MAX}};
    // Written straight to the file, in the layout the prefs are read from: a format number and,
    // per key, an object holding the typed value. Restart then loads it.
    std::ofstream(dataDir / "prefs.json") << nlohmann::json{{"format", 1}, {"values", values}};
    Restart();
    // Stops the test if the file was not understood, since the counters would then start from 0
    // and the later checks would say nothing about the upper limit.
    ASSERT_EQ(PlayerPrefs::GetInt("Level"), INT_MAX);
    LoadMainAndLevel();

    Controller::self->gameController->DoGameOver(true, false);  // a normal win
    // 2147483647 is not a multiple of five, so the win above gives the environment no reason to
    // move. It is advanced directly to cover its limit too.
    Controller::self->environmentController->Increase();
    // Switched on after the normal win, so one run covers both the normal and the boss counters.
    LevelController::isBossLevel = true;
    levelController().CheckToUnlockLevel(true);
    AnalyticsService::LevelStart("0", false);
    Step();
    Restart();  // what reached the file

    EXPECT_EQ(PlayerPrefs::GetInt("Level"), INT_MAX);
    EXPECT_EQ(PlayerPrefs::GetInt("BossLevel"), INT_MAX);
    EXPECT_EQ(PlayerPrefs::GetInt("level_count"), INT_MAX);
    // The rotating indexes go round as at any value past their maximum.
    EXPECT_EQ(PlayerPrefs::GetInt("PrefabLevelIndex"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("PrefabBossLevelIndex"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("Environment"), 0);
}

}  // namespace
