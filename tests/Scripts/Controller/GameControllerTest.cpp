// The game over as far as it touches the level controller, the flags and the challenge results.
#include <gtest/gtest.h>

#include "Controller/EventController.h"
#include "Controller/GameController.h"
#include "Global/GlobalData.h"
#include "Scripts/Controller/LevelScenario.h"
#include "platform/Core/Random.h"
#include "platform/Prefs/PlayerPrefs.h"

namespace {

// Calls DoGameOver directly, without playing the level first, and reads the effects straight after
// the call with no frames in between. The first argument says whether the level was won; the
// second lets a call through although the level has already ended. Static flags on LevelController
// tell normal, boss and challenge levels apart, so most tests load the scene, set the flags and
// then end the level.
class GameControllerTest : public LevelScenario {
protected:
    GameController& game() { return *Controller::self->gameController; }
};

TEST_F(GameControllerTest, NormalRewardIsFifteenToTwentyFiveAndCoversTheRange) {
    LoadMainAndLevel();
    bool seen15 = false, seen25 = false;
    // Each seed makes its draw repeatable. The second argument has to be true here: after the
    // first pass the game is already over, and later calls would be dropped without drawing a new
    // reward.
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        Random::InitState(seed);
        game().DoGameOver(false, true);
        const int coins = levelController().currentCoinGet;
        ASSERT_GE(coins, 15);
        ASSERT_LE(coins, 25);
        // Both ends belong to the range. If the upper bound were exclusive, 25 would never turn up
        // and the range checks alone would not notice.
        seen15 |= coins == 15;
        seen25 |= coins == 25;
    }
    EXPECT_TRUE(seen15 && seen25) << "both ends are reachable";
}

struct RewardCase {
    const char* name;
    bool boss;
    bool win;
    int amount;
};

class GameControllerRewardTest : public GameControllerTest,
                                 public ::testing::WithParamInterface<RewardCase> {};

TEST_P(GameControllerRewardTest, BossAndChallengePayTheirAmountWonOrLost) {
    const RewardCase& c = GetParam();
    LoadMainAndLevel();
    // Exactly one of the two flags is set in each case, so the level is either a boss or a
    // challenge.
    LevelController::isBossLevel = c.boss;
    LevelController::isChallengeLevel = !c.boss;
    // 200 and 75 both lie outside 15 to 25, so a normal reward cannot be mistaken for the set
    // amount.
    LevelController::challengeBossLevelCoinGetAmount = c.amount;
    game().DoGameOver(c.win, false);
    EXPECT_EQ(levelController().currentCoinGet, c.amount);
}

INSTANTIATE_TEST_SUITE_P(GameController, GameControllerRewardTest,
                         ::testing::Values(RewardCase{"BossWon", true, true, 200},
                                           RewardCase{"BossLost", true, false, 200},
                                           RewardCase{"ChallengeWon", false, true, 75},
                                           RewardCase{"ChallengeLost", false, false, 75}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(GameControllerTest, OnlyTheFirstEndOfALevelCounts) {
    LoadMainAndLevel();
    std::vector<bool> results;
    int key = 0;
    // The address of key only identifies the handler; its value is not used.
    EventController::OnGameFinished.Add(&key, [&](bool win) { results.push_back(win); });
    GlobalData::isInGamePlay = true;
    game().DoGameOver(true, false);
    EXPECT_FALSE(GlobalData::isInGamePlay);
    EXPECT_TRUE(GlobalData::isGameOver);
    // Dropped as a whole: no second result is raised, the win stays, and the level counter goes
    // from 0 to 1 only once.
    game().DoGameOver(false, false);
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_TRUE(levelController().win);
    EXPECT_EQ(PlayerPrefs::GetInt("Level"), 1) << "the counter advanced once";
    game().DoGameOver(false, true);
    EXPECT_EQ(results, (std::vector<bool>{true, false})) << "ignoreGOCheck passes the guard";
}

TEST_F(GameControllerTest, ChallengeWinStoresTheResultUnderTheCardsIndex) {
    LoadMainAndLevel();
    LevelController::isChallengeLevel = true;
    LevelController::challengeLevelIndex = 1;
    // The moves left become the stored result. With index 1 the win mark 1 goes to challengeInfo1
    // and the 3 to challengeResultInfo1.
    levelController().movesLeft = 3;
    game().DoGameOver(true, false);
    EXPECT_EQ(PlayerPrefs::GetInt("challengeInfo1"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("challengeResultInfo1"), 3);
}

TEST_F(GameControllerTest, ChallengeLossStoresOnlyTheFailureMark) {
    LoadMainAndLevel();
    // The index is left at its starting value, so the mark lands under 0. No result is written,
    // since a loss has no moves to record.
    LevelController::isChallengeLevel = true;
    game().DoGameOver(false, false);
    EXPECT_EQ(PlayerPrefs::GetInt("challengeInfo0"), -1);
    EXPECT_FALSE(PlayerPrefs::HasKey("challengeResultInfo0"));
}

TEST_F(GameControllerTest, ChallengeWinWithoutItsCardIsReportedNotCrashed) {
    LoadMainAndLevel();
    LevelController::isChallengeLevel = true;
    // No card in the scene has this index. The gap ends up in the log, and the game over is still
    // carried through.
    LevelController::challengeLevelIndex = 5;
    game().DoGameOver(true, false);
    EXPECT_TRUE(Logged("No challenge card at position 5"));
    EXPECT_TRUE(GlobalData::isGameOver);
}

TEST_F(GameControllerTest, LoadingTheMainSceneClearsThreeFlagsAndReopensAChallengeScreen) {
    // The flags are raised before the load so that the checks can tell the three it clears from
    // the two it leaves as they were.
    GlobalData::isInPreGame = GlobalData::isInGamePlay = GlobalData::isGameOver = true;
    GlobalData::isReviveTaken = GlobalData::isInPurchasePage = true;
    // Acts as a request for one opening: the load shows the challenge screen and clears the flag
    // again.
    LevelController::challengeCompleted = true;
    LoadMainAndLevel();
    EXPECT_FALSE(GlobalData::isInPreGame);
    EXPECT_FALSE(GlobalData::isInGamePlay);
    EXPECT_FALSE(GlobalData::isGameOver);
    EXPECT_TRUE(GlobalData::isReviveTaken);
    EXPECT_TRUE(GlobalData::isInPurchasePage);
    EXPECT_FALSE(LevelController::challengeCompleted);
    EXPECT_NE(FindGameObject("Challenges"), nullptr);
}

}  // namespace
