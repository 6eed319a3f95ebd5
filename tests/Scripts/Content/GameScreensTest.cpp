// The shipped game screens, played as a player plays them: levels won or lost with pointer drags,
// buttons pressed with the pointer, rewarded videos from the desktop ad stand-in (headless, they
// run their 5 s and reward).
#include <gtest/gtest.h>

#include <functional>

#include "Controller/Controller.h"
#include "Controller/GameController.h"
#include "Controller/LevelController.h"
#include "Controller/UIController.h"
#include "Global/GlobalData.h"
#include "Services/AdService/AdService.h"
#include "Services/Navigation.h"
#include "Services/PopUp.h"
#include "Services/Shop/StoreManager.h"
#include "Views/LevelInfoView.h"
#include "Views/LevelView.h"
#include "Views/MeterView.h"
#include "Views/UIViews/UIGameOver.h"
#include "Views/UIViews/UIMenu.h"
#include "platform/Platform.h"
#include "platform/Services/DesktopAdMediation.h"
#include "platform/UI/Canvas.h"
#include "platform/UI/Graphic.h"
#include "support/RewardedVideo.h"
#include "support/ShippedSceneTest.h"

namespace {

using test_support::kPlayFrame;

// Plays shipped levels to a win or a loss, presses the buttons that follow and tracks the coins
// from the level's pending amount into the stored balance. A test sets preferences and
// LevelController's static flags first, because they choose the level that Arrive brings up. Win
// plays a recorded solution, OnScreen finds the game-over screen's parts, and NextLevelArrives
// waits out the reload that follows. A reload replaces the scene's objects, so the controller is
// read anew through Controller::self after it, while preferences carry over.
int Balance() {
    return StoreManager::GetBalance(StoreManager::DEFAULT_VIRTUAL_CURENCY);
}

class GameScreensTest : public ShippedSceneTest {
protected:
    // The controller is tested first because this is polled frame by frame, also at moments when
    // no scene hub may exist.
    bool GameOverShown() {
        return Controller::self && Controller::self->uiController->gameOver->activeInHierarchy();
    }
    // Plays the shipped level's solution and waits for the game-over screen. Call as
    // ASSERT_NO_FATAL_FAILURE(Win(level)).
    void Win(const std::string& level) {
        // A solution fits one board, so a wrong level is reported here instead of as drags that
        // lead nowhere.
        ASSERT_EQ(LevelName(), level);
        const int drags = test_support::PlaySolution(level, stepper());
        ASSERT_TRUE(StepUntil([this] { return GameOverShown(); }, 200))
            << drags << " drags, "
            << Controller::self->levelController->currentLevelView->ropeViews.size()
            << " ropes left, over " << GlobalData::isGameOver;
        Step(20, kPlayFrame);  // the screen's opening
        // The same screen also follows a lost level, so its showing does not yet prove the win.
        ASSERT_TRUE(Controller::self->levelController->win);
    }
    // An object of the game-over screen by its path under the screen.
    GameObject* OnScreen(const std::string& path) {
        Transform* t = Controller::self->uiController->gameOver->transform()->Find(path);
        // EXPECT and not ASSERT, since a fatal assertion cannot be used in a function that returns
        // a value. A missing path is reported and gives null.
        EXPECT_NE(t, nullptr) << path;
        return t ? t->gameObject() : nullptr;
    }
    bool VideoReady() { return AdService::Instance && AdService::Instance->IsVideoAvailable(); }
    // The coins the finished level would pay. They are not part of Balance until they are granted.
    int Pending() { return Controller::self->levelController->currentCoinGet; }
};

TEST_F(GameScreensTest, ANormalWinIsCollectedAndTheBalanceRisesByThePendingCoins) {
    // A fatal failure inside a helper returns from that helper alone; the wrapper makes it end the
    // test as well.
    ASSERT_NO_FATAL_FAILURE(Arrive());
    ASSERT_NO_FATAL_FAILURE(Win("Level 0"));
    UIController& ui = *Controller::self->uiController;
    EXPECT_FALSE(ui.gamePlay->activeSelf()) << "the in-play HUD is hidden";
    EXPECT_TRUE(OnScreen("Win Label")->activeSelf());
    EXPECT_FALSE(OnScreen("Boss Win")->activeSelf());
    EXPECT_FALSE(ui.bossLevelOffer->activeSelf()) << "one level won: no boss offer";
    // Any amount from 15 to 25 is accepted, so the later checks compare with the value read here
    // and not with a fixed number.
    const int pending = Pending();
    EXPECT_GE(pending, 15);
    EXPECT_LE(pending, 25);
    EXPECT_EQ(OnScreen("Card/Meter/Collect/Amount")->GetComponent<Text>()->text,
              std::to_string(pending));

    Tap(OnScreen("Card/Meter/Collect"));
    EXPECT_TRUE(ui.coinGetEffect->activeSelf()) << "the coins fly";
    EXPECT_TRUE(UIGameOver::Instance->gotCoin);
    EXPECT_EQ(Balance(), 0) << "they count when they arrive";
    Text* label = OnScreen("Balance/Amount")->GetComponent<Text>();
    // The balance starts at 0, so the first rise marks the moment the flying coins are granted,
    // still before the next level loads.
    ASSERT_TRUE(StepUntil([] { return Balance() > 0; }, 200));
    EXPECT_EQ(label->text, std::to_string(pending)) << "the balance the coins flew to";
    ASSERT_TRUE(NextLevelArrives());
    // Checked again after the reload: the change of level must neither lose the coins nor grant
    // them twice.
    EXPECT_EQ(Balance(), pending);
    EXPECT_EQ(LevelName(), "Level 1");
    for (const auto& line : LogCapture::Lines())
        EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

TEST_F(GameScreensTest, TheMeterMultipliesTheCollectThroughARewardedVideo) {
    ASSERT_NO_FATAL_FAILURE(Arrive());
    // The video is waited for before the level is played, so that one is ready when GET X is
    // pressed.
    ASSERT_TRUE(StepUntil([this] { return VideoReady(); }, 600)) << "the stand-in loads a video";
    ASSERT_NO_FATAL_FAILURE(Win("Level 0"));
    const int pending = Pending();
    auto* meter = FindObjectOfType<MeterView>();
    ASSERT_NE(meter, nullptr);
    // Moves the needle off its starting point. The test takes whatever multiplier it then finds
    // instead of expecting a certain one.
    Step(7, kPlayFrame);  // somewhere on its swing
    const Vector2 button = test_support::ScreenCentre(OnScreen("Card/Meter/Get X"));
    // Press and release go into separate frames so that the multiplier can be read between them.
    // The frame that stops the meter must keep that reading and not swing on by one more step.
    InputQueue::PointerDown(0, button);
    Step(1, kPlayFrame);
    const int multiplier = meter->Multiplier();
    InputQueue::PointerUp(0, button);
    Step(1, kPlayFrame);
    ASSERT_TRUE(meter->stopped);
    EXPECT_EQ(meter->Multiplier(), multiplier) << "the reading of the last frame before the press";
    EXPECT_GE(multiplier, 2);
    EXPECT_EQ(OnScreen("Card/Meter/Get X/Label")->GetComponent<Text>()->text,
              "GET X" + std::to_string(multiplier));
    EXPECT_EQ(Pending(), pending) << "nothing before the reward";

    // 400 frames of 0.02 s are 8 s, which leaves room for the 5 s video.
    ASSERT_TRUE(StepUntil([] { return Logged("Ads: IE_GET"); }, 400)) << "the video rewarded";
    // The game stands still behind the video until the player closes it.
    Step(30, kPlayFrame);
    // The reward is logged but the coins still stand at the old amount, as the game applies it
    // once the video's view is closed.
    EXPECT_EQ(Pending(), pending);
    auto& sdk = dynamic_cast<DesktopAdMediation&>(AdMediation::Current());
    ASSERT_NE(sdk.fullscreenView(), nullptr);
    Tap(sdk.fullscreenView()->transform()->Find("Close")->gameObject());
    ASSERT_TRUE(StepUntil(
        [this] { return Controller::self->uiController->coinGetEffect->activeSelf(); }, 20));
    // With 20 pending coins and a multiplier of 3, this reads 60, and the balance below must be 60
    // too, so the factor is applied a single time.
    EXPECT_EQ(Pending(), pending * multiplier) << "multiplied before the coins fly";
    ASSERT_TRUE(NextLevelArrives());
    EXPECT_EQ(Balance(), pending * multiplier);
}

TEST_F(GameScreensTest, NoThanksWhileTheCoinsFlyGrantsThemOnce) {
    ASSERT_NO_FATAL_FAILURE(Arrive());
    ASSERT_NO_FATAL_FAILURE(Win("Level 0"));
    const int pending = Pending();
    Tap(OnScreen("Card/Meter/Collect"));
    // 0.2 s into the flight: the coins are under way but not yet granted.
    Step(10, kPlayFrame);
    ASSERT_TRUE(Controller::self->uiController->coinGetEffect->activeSelf()) << "still in flight";
    Tap(OnScreen("No Thanks"));
    EXPECT_EQ(Balance(), pending) << "granted as the player leaves";
    // A further COLLECT while the screen is being left must not start a second grant.
    Tap(OnScreen("Card/Meter/Collect"));
    ASSERT_TRUE(NextLevelArrives());
    // Two more seconds in the new level, so that a grant still waiting from the interrupted flight
    // would show up.
    Step(100, kPlayFrame);
    EXPECT_EQ(Balance(), pending) << "and never a second time";
    EXPECT_EQ(LevelName(), "Level 1");
}

TEST_F(GameScreensTest, NoThanksWithoutACollectLeavesTheCoins) {
    ASSERT_NO_FATAL_FAILURE(Arrive());
    ASSERT_NO_FATAL_FAILURE(Win("Level 0"));
    Tap(OnScreen("No Thanks"));
    ASSERT_TRUE(NextLevelArrives());
    // Leaving without COLLECT forfeits the pending coins, unlike in the test above, where the
    // collect had already begun.
    EXPECT_EQ(Balance(), 0);
    EXPECT_TRUE(Logged("ADS Check Called")) << "the interstitial question follows";
}

TEST_F(GameScreensTest, TheFifthWinOffersABossLevelWorthTwoHundred) {
    // "Level" counts the levels won and "PrefabLevelIndex" picks the board. Four wins are stored,
    // so this win is the fifth and brings the offer.
    PlayerPrefs::SetInt("Level", 4);
    PlayerPrefs::SetInt("PrefabLevelIndex", 4);
    ASSERT_NO_FATAL_FAILURE(Arrive());
    UIController& ui = *Controller::self->uiController;
    // Frames from the offer's showing, counted while the level is played.
    int shownFor = -1;
    // Stands in for the usual stepper so that frames are counted from inside the solution's
    // playback. The count goes from -1 to 0 on the frame where the offer is first seen, then rises
    // by one per frame.
    auto step = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            Step(1, kPlayFrame);
            if (shownFor >= 0 || ui.bossLevelOffer->activeSelf()) ++shownFor;
        }
    };
    // Win is not used here, because its own waiting frames would escape the count.
    test_support::PlaySolution("Level 4", step);
    ASSERT_GE(shownFor, 0) << "the win showed the offer";
    EXPECT_EQ(PlayerPrefs::GetInt("Level"), 5);
    GameObject* decline = ui.bossLevelOffer->transform()->Find("Box/No Thanks")->gameObject();
    // Steps only what is missing to 90 frames: if 30 have passed since the offer showed, 60 more
    // follow. At 0.02 s a frame that is 1.8 s, and the 15 after it make 2.1 s, one reading on
    // either side of the 2 s hold.
    step(90 - shownFor);
    EXPECT_FALSE(decline->activeSelf()) << "held back, still at 1.8 s";
    step(15);
    EXPECT_TRUE(decline->activeSelf()) << "there after 2 s";
    EXPECT_TRUE(ui.gameOver->activeSelf()) << "the game-over screen waits under the offer";

    const int pending = Pending();
    GameObject* play = ui.bossLevelOffer->transform()->Find("Box/Play")->gameObject();
    Tap(play);
    EXPECT_TRUE(LevelController::isBossLevel);
    // PLAY grants the won level's coins at once, without a COLLECT, since the boss level is about
    // to replace the pending amount with its own.
    EXPECT_EQ(Balance(), pending) << "the won level's coins, before the boss level";
    Tap(play);  // again, during the fade
    EXPECT_EQ(Balance(), pending) << "once";
    ASSERT_TRUE(NextLevelArrives());
    EXPECT_EQ(Balance(), pending);
    EXPECT_EQ(LevelName(), "Level Boss 0");
    UIMenu& header = *UIMenu::Instance;
    EXPECT_TRUE(header.bossLevelInfo->activeInHierarchy());
    EXPECT_TRUE(header.cancel->activeInHierarchy());
    EXPECT_FALSE(header.restart->activeInHierarchy());
    // The header shows the stored boss counter plus one, so a counter of 0 reads as level 1.
    EXPECT_EQ(header.bossLevelText->text, "BOSS LEVEL 1");
    const int moves = Controller::self->levelController->movesLeft;
    EXPECT_EQ(header.bossMoves->text, std::to_string(moves) + " MOVES");

    ASSERT_NO_FATAL_FAILURE(Win("Level Boss 0"));
    EXPECT_EQ(Pending(), 200);
    EXPECT_TRUE(OnScreen("Boss Win")->activeSelf());
    EXPECT_FALSE(OnScreen("Win Label")->activeSelf());
    EXPECT_EQ(PlayerPrefs::GetInt("BossLevel"), 1);
    Tap(OnScreen("Card/Meter/Collect"));
    ASSERT_TRUE(NextLevelArrives());
    EXPECT_EQ(Balance(), pending + 200);
    // The boss win raised its own counter and left "Level" at 5, so the normal sequence continues
    // where it stood.
    EXPECT_EQ(LevelName(), "Level 5") << "then on with the normal levels";
}

// The shop opened from the game-over screen (ROPES) and left by its close button or the Back
// chain returns to that screen as it was: nothing granted, cleared or reloaded until the screen
// itself goes on.
TEST_F(GameScreensTest, TheShopOverTheGameOverScreenClosesBackToItAsItWas) {
    // One way through the shop and out again: how the level ended, how the shop is left, and what
    // the game-over screen must still be able to do afterwards.
    struct Case {
        const char* name;
        bool challenge;    // a challenge lost on time, else a normal level won
        bool closeButton;  // else Navigation::Back, the chain the on-screen Back buttons run
        const char* goOn;  // the game-over screen's button pressed afterwards
        const char* next;
        bool collected;
    };
    const Case cases[] = {
        {"WonLevelClosed", false, true, "Card/Meter/Collect", "Level 1", true},
        {"LostChallengeBack", true, false, "No Thanks", "Level 2", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        // The first case ends with collected coins in the stored balance, while the checks below
        // expect to start from 0.
        PlayerPrefs::SetInt(StoreManager::DEFAULT_VIRTUAL_CURENCY, 0);
        if (c.challenge) {
            PlayerPrefs::SetInt("Level", 2);
            PlayerPrefs::SetInt("PrefabLevelIndex", 2);
            LevelController::isChallengeLevel = true;  // as the first card's PLAY sets it
            LevelController::challengeLevelIndex = 0;
            LevelController::challengeBossLevelCoinGetAmount = 150;
        }
        ASSERT_NO_FATAL_FAILURE(Arrive());
        UIController& ui = *Controller::self->uiController;
        if (c.challenge) {
            // One second left, so the next tick of the countdown loses the level without playing
            // it.
            Controller::self->levelController->timeLeft = 1;
            ASSERT_TRUE(StepUntil([this] { return GameOverShown(); }, 300));
            Step(20, kPlayFrame);
        } else {
            ASSERT_NO_FATAL_FAILURE(Win("Level 0"));
        }
        const int pending = Pending();
        // Refers to the controller of this scene. If the shop's closing reloaded the scene, that
        // object would be gone and the check on hub below would fail.
        const Ref<Controller> hub = Controller::self;

        Tap(OnScreen("Ropes"));
        Step(3, kPlayFrame);
        ASSERT_TRUE(ui.shop->activeSelf());
        if (c.closeButton) {
            Tap(ui.shop->transform()->Find("Close")->gameObject());
        } else {
            Navigation::Back();
        }
        // 60 frames, 1.2 s, give an unwanted reload or a late grant time to happen before the
        // state is compared.
        Step(60, kPlayFrame);
        EXPECT_TRUE(hub) << "no reload";
        EXPECT_FALSE(ui.shop->activeSelf());
        ASSERT_TRUE(GameOverShown());
        EXPECT_EQ(Balance(), 0);
        EXPECT_EQ(Pending(), pending);
        // The flag must outlast the shop, because the revive and the way back to the challenge
        // screen depend on the level still being a challenge.
        EXPECT_EQ(LevelController::isChallengeLevel, c.challenge);
        EXPECT_TRUE(OnScreen("Card/Meter/Collect")->activeInHierarchy());
        EXPECT_TRUE(OnScreen("Card/Meter/Get X")->activeInHierarchy());
        if (c.challenge) {
            EXPECT_TRUE(OnScreen("Boss Fail/Add Time")->activeInHierarchy()) << "the revive";
            EXPECT_TRUE(OnScreen("Boss Fail/Skip")->activeInHierarchy());
        }

        // With the shop gone, Back on the game-over screen asks whether to quit again.
        Navigation::Back();
        Step(20, kPlayFrame);
        ASSERT_TRUE(PopUp::Instance);
        EXPECT_TRUE(PopUp::Instance->isOpen);
        // A second Back dismisses the quit question and leaves the game running with its game-over
        // screen.
        Navigation::Back();
        Step(40, kPlayFrame);
        EXPECT_FALSE(PopUp::Instance->isOpen);

        GameObject* goOn = OnScreen(c.goOn);
        // The button has to be active before it is pressed; up to 6 s are allowed for it to show.
        ASSERT_TRUE(StepUntil([goOn] { return goOn->activeInHierarchy(); }, 300));
        Tap(goOn);
        ASSERT_TRUE(NextLevelArrives());
        EXPECT_EQ(LevelName(), c.next);
        // COLLECT brings the pending coins into the balance, while NO THANKS after the lost
        // challenge leaves it at 0.
        EXPECT_EQ(Balance(), c.collected ? pending : 0);
        EXPECT_FALSE(LevelController::isChallengeLevel);
        EXPECT_EQ(Controller::self->uiController->challengeUI->activeSelf(), c.challenge)
            << "the challenge screen reopens after a challenge";
    }
}

// A boss level lost and skipped through its video counts no normal level: the next one is the
// normal level that was due, and the interstitial question follows as after NO THANKS.
TEST_F(GameScreensTest, ASkippedBossLevelLeavesTheLevelCounterAlone) {
    PlayerPrefs::SetInt("Level", 5);
    PlayerPrefs::SetInt("PrefabLevelIndex", 5);
    LevelController::isBossLevel = true;  // as the boss offer's PLAY sets it
    LevelController::challengeBossLevelCoinGetAmount = 200;
    ASSERT_NO_FATAL_FAILURE(Arrive());
    ASSERT_EQ(LevelName(), "Level Boss 0");
    // With one move left, the first move of the solution uses it up while the board is still
    // unsolved, which loses the level.
    Controller::self->levelController->movesLeft = 1;
    test_support::PlayMove(test_support::LevelSolutions()["Level Boss 0"][0], stepper());
    ASSERT_TRUE(StepUntil([this] { return GameOverShown(); }, 200));
    ASSERT_TRUE(StepUntil([this] { return VideoReady(); }, 600));
    // The log keeps growing through the run, so the count is taken before SKIP and one more is
    // expected afterwards.
    const int questions = LoggedCount("ADS Check Called");

    Tap(OnScreen("Boss Fail/Skip"));
    ASSERT_TRUE(test_support::WatchRewardedVideo(stepper()));
    // Leaving the level waits for the reward, so loading is the sign that the video paid off.
    ASSERT_TRUE(StepUntil([] { return Navigation::IsLoading(); }, 400)) << "the video rewarded";
    ASSERT_TRUE(NextLevelArrives());
    EXPECT_EQ(LevelName(), "Level 5");
    EXPECT_EQ(PlayerPrefs::GetInt("Level"), 5);
    EXPECT_EQ(PlayerPrefs::GetInt("PrefabLevelIndex"), 5);
    EXPECT_EQ(PlayerPrefs::GetInt("BossLevel"), 0) << "the lost boss level is still to win";
    EXPECT_FALSE(LevelController::isBossLevel);
    EXPECT_EQ(LoggedCount("ADS Check Called"), questions + 1);
}

// While the fade covers the screen its panel takes UI presses: the header's restart pressed under
// the cover does nothing, and once the cover is gone the same press replays the level.
TEST_F(GameScreensTest, TheFadeCoverTakesUIPressesWhileItIsShown) {
    // Loaded directly instead of through Arrive, because the 23 frames below have to count from
    // the load: 0.46 s lies after the header's slide and before the end of the fade.
    ASSERT_TRUE(Engine::LoadFirstScene());
    // The level is in, the header has slid in (0.4 s) and the cover is still fading out (0.6 s).
    Step(23, kPlayFrame);
    Navigation* navigation = Navigation::Instance.get();
    ASSERT_TRUE(navigation->canvas->gameObject()->activeInHierarchy()) << "still covered";
    GameObject* restart = UIMenu::Instance->restart.get();
    Tap(restart);
    EXPECT_FALSE(navigation->isLoading) << "the press under the cover reached the button";
    ASSERT_TRUE(test_support::FadeCoverGoes(stepper(), 60));
    // The same tap on the same button now works, which shows that the earlier one was stopped by
    // the cover and did not simply miss.
    Tap(restart);
    EXPECT_TRUE(navigation->isLoading) << "the replay starts";
}

// A stored boss counter far past the shipped boss levels (edited or damaged data) still brings a
// shipped boss board, which plays to a win like any other.
TEST_F(GameScreensTest, ABossCounterPastTheShippedBossLevelsStillPlaysABossLevel) {
    PlayerPrefs::SetInt("Level", 4);
    PlayerPrefs::SetInt("PrefabLevelIndex", 4);
    // The boss counter and the boss board's index are stored apart: 7 is the number of boss levels
    // won, 500 the board asked for. With five boards, 500 modulo 5 gives board 0.
    PlayerPrefs::SetInt("BossLevel", 7);
    PlayerPrefs::SetInt("PrefabBossLevelIndex", 500);
    ASSERT_NO_FATAL_FAILURE(Arrive());
    UIController& ui = *Controller::self->uiController;
    ASSERT_NO_FATAL_FAILURE(Win("Level 4"));
    ASSERT_TRUE(StepUntil([&ui] { return ui.bossLevelOffer->activeSelf(); }, 100));
    // 2.2 s, just past the 2 s for which the offer holds back its decline button.
    Step(110, kPlayFrame);  // until its buttons are there
    Tap(ui.bossLevelOffer->transform()->Find("Box/Play")->gameObject());
    ASSERT_TRUE(NextLevelArrives());
    EXPECT_EQ(LevelName(), "Level Boss 0") << "500 modulo the five shipped";
    EXPECT_TRUE(Logged("Replacing Level Boss 500 with Level Boss 0"));
    EXPECT_FALSE(Logged("couldn't be loaded"));
    EXPECT_GT(Controller::self->levelController->currentLevelView->ropeViews.size(), 0u);

    ASSERT_NO_FATAL_FAILURE(Win("Level Boss 0"));
    // The counter goes on from the stored 7, while the index returns to the shipped range instead
    // of moving to 501.
    EXPECT_EQ(PlayerPrefs::GetInt("BossLevel"), 8);
    EXPECT_EQ(PlayerPrefs::GetInt("PrefabBossLevelIndex"), 0) << "back on the shipped rotation";
}

// "Level" saturates at the 32-bit limit; the labels that show a counter plus one must not wrap.
TEST_F(GameScreensTest, TheLevelLabelReadsOneMoreThanTheCounterUpToThe32BitLimit) {
    // One below the largest 32-bit signed value. The label adds one and still fits; after the next
    // win it has to show 2147483648, which an int cannot hold.
    PlayerPrefs::SetInt("Level", 2147483646);
    // The board index is separate from the counter, so a shipped board loads although the counter
    // is huge.
    PlayerPrefs::SetInt("PrefabLevelIndex", 0);
    ASSERT_NO_FATAL_FAILURE(ArriveUncovered());
    const auto label = [] { return FindObjectOfType<LevelInfoView>()->levelText->text; };
    EXPECT_EQ(label(), "LEVEL 2147483647");
    // The first win brings the counter to its limit and the second must leave it there, so both
    // rounds expect the same label.
    for (int win = 1; win <= 2; ++win) {
        SCOPED_TRACE(win);
        // The board is whichever one came up, so its own name selects the solution to play.
        ASSERT_NO_FATAL_FAILURE(Win(LevelName()));
        EXPECT_EQ(PlayerPrefs::GetInt("Level"), 2147483647) << "saturated";
        Tap(OnScreen("No Thanks"));
        ASSERT_TRUE(NextLevelArrives());
        ASSERT_TRUE(test_support::FadeCoverGoes(stepper()));
        EXPECT_EQ(label(), "LEVEL 2147483648");
    }
}

TEST_F(GameScreensTest, TheBossHeaderReadsOneMoreThanTheBossCounterAtThe32BitLimit) {
    // The win raises this to 2147483645, which divides by five and brings the boss offer, while
    // the boss counter already stands at the limit.
    PlayerPrefs::SetInt("Level", 2147483644);
    PlayerPrefs::SetInt("PrefabLevelIndex", 4);
    PlayerPrefs::SetInt("BossLevel", 2147483647);
    ASSERT_NO_FATAL_FAILURE(Arrive());
    UIController& ui = *Controller::self->uiController;
    ASSERT_NO_FATAL_FAILURE(Win("Level 4"));
    ASSERT_TRUE(StepUntil([&ui] { return ui.bossLevelOffer->activeSelf(); }, 100))
        << "2147483645 levels won: a multiple of five";
    Step(110, kPlayFrame);  // until its buttons are there
    Tap(ui.bossLevelOffer->transform()->Find("Box/Play")->gameObject());
    ASSERT_TRUE(NextLevelArrives());
    ASSERT_TRUE(LevelController::isBossLevel);
    EXPECT_EQ(UIMenu::Instance->bossLevelText->text, "BOSS LEVEL 2147483648");
}

TEST_F(GameScreensTest, ABossLevelOutOfMovesOffersFiveMoreThroughAVideo) {
    // Set directly, as the offer's PLAY would, so the test starts on the boss level without
    // winning a normal one first.
    LevelController::isBossLevel = true;
    LevelController::challengeBossLevelCoinGetAmount = 200;
    ASSERT_NO_FATAL_FAILURE(Arrive());
    LevelController& level = *Controller::self->levelController;
    level.movesLeft = 1;
    test_support::PlayMove(test_support::LevelSolutions()["Level Boss 0"][0], stepper());
    ASSERT_TRUE(StepUntil([this] { return GameOverShown(); }, 200));
    Step(20, kPlayFrame);
    EXPECT_EQ(level.failReason, LevelFailReason::Outofmoves);
    EXPECT_EQ(UIMenu::Instance->bossMoves->text, "0 MOVES");
    EXPECT_TRUE(OnScreen("Boss Fail")->activeSelf());
    EXPECT_EQ(OnScreen("Boss Fail/Reason")->GetComponent<Text>()->text, "OUT OF MOVES!");
    // The help offered follows the reason for the loss: moves after running out of moves, and not
    // time or a plain revive.
    EXPECT_TRUE(OnScreen("Boss Fail/Add Moves")->activeSelf());
    EXPECT_FALSE(OnScreen("Boss Fail/Add Time")->activeSelf());
    EXPECT_FALSE(OnScreen("Boss Fail/Revive")->activeSelf());
    EXPECT_EQ(Pending(), 200) << "a boss level pays won or lost";

    ASSERT_TRUE(StepUntil([this] { return VideoReady(); }, 600));
    Tap(OnScreen("Boss Fail/Add Moves"));
    EXPECT_TRUE(GlobalData::isGameOver) << "nothing before the reward";
    ASSERT_TRUE(StepUntil([] { return !GlobalData::isGameOver; }, 400)) << "revived";
    // The count had reached 0, so the five new moves are all that is left.
    EXPECT_EQ(level.movesLeft, 5);
    EXPECT_FALSE(Controller::self->uiController->gameOver->activeSelf());
    // The header's label gets two frames to pick up the new count.
    Step(2, kPlayFrame);
    EXPECT_EQ(UIMenu::Instance->bossMoves->text, "5 MOVES");
    EXPECT_TRUE(UIMenu::Instance->bossLevelInfo->activeInHierarchy()) << "the header stays";
}

TEST_F(GameScreensTest, AChallengeRunsDownItsBudgetAndIsLostByTimeOut) {
    LevelController::isChallengeLevel = true;
    LevelController::challengeLevelIndex = 0;
    LevelController::challengeBossLevelCoinGetAmount = 75;
    ASSERT_NO_FATAL_FAILURE(Arrive());
    EXPECT_EQ(LevelName(), "Level Challenge 0");
    LevelController& level = *Controller::self->levelController;
    // The budget comes from the board itself, so the checks follow it instead of fixing a number
    // of seconds.
    const int budget = level.currentLevelView->time;
    ASSERT_GE(budget, 20);
    ASSERT_EQ(level.timeLeft, budget);
    UIMenu& header = *UIMenu::Instance;
    EXPECT_EQ(header.bossLevelText->text, "Challenge 1");
    // 60 frames are 1.2 s, long enough for one tick of the countdown and too short for a second.
    Step(60, kPlayFrame);
    EXPECT_EQ(level.timeLeft, budget - 1);
    const int left = budget - 1;
    EXPECT_EQ(header.bossTime->text, UIMenu::FormatTime(left));
    EXPECT_TRUE(header.bossTimeObject->activeInHierarchy());
    // 50 frames make a second; 51 leave one spare frame per tick. The limit therefore covers about
    // 125 ticks of the countdown.
    ASSERT_TRUE(StepUntil([] { return GlobalData::isGameOver; }, 125 * 51));
    EXPECT_EQ(level.failReason, LevelFailReason::Timeout);
    EXPECT_FALSE(level.win);
    EXPECT_EQ(header.bossTime->text, "0:00");
    ASSERT_TRUE(StepUntil([this] { return GameOverShown(); }, 100));
    EXPECT_TRUE(OnScreen("Boss Fail")->activeSelf());
    EXPECT_EQ(OnScreen("Boss Fail/Reason")->GetComponent<Text>()->text, "TIME OUT!");
    EXPECT_TRUE(OnScreen("Boss Fail/Add Time")->activeSelf());
    EXPECT_FALSE(OnScreen("Boss Fail/Add Moves")->activeSelf());
    // A challenge lost on time still offers its full amount for collecting, the 75 set at the
    // start.
    EXPECT_EQ(OnScreen("Card/Meter/Collect/Amount")->GetComponent<Text>()->text, "75");
    // Set by the end of the challenge even though it was lost, so the flag does not mean a win.
    EXPECT_TRUE(LevelController::challengeCompleted);
}

}  // namespace
