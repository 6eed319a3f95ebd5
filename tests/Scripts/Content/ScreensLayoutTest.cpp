// Root canvases lay out only what changed. Every screen of the shipped main scene is opened by
// taps in turn while, each frame and for each root canvas, the incremental result is set against
// a full layout of the same tree from the same start: every rect's anchored values, local
// position, rect and world corners must match exactly. Most frames must lay nothing out, or the
// comparison would prove little.
#include <gtest/gtest.h>

#include <string>

#include "Components/SimplePopUp.h"
#include "Controller/Controller.h"
#include "Controller/CurrencyController.h"
#include "Controller/GameController.h"
#include "Controller/UIController.h"
#include "Services/AdService/AdService.h"
#include "Services/Navigation.h"
#include "platform/Camera/Screen.h"
#include "platform/Prefs/PlayerPrefs.h"
#include "platform/Scene/SceneManager.h"
#include "platform/UI/Layout.h"
#include "support/RewardedVideo.h"
#include "support/ShippedSceneTest.h"

namespace {

using test_support::kPlayFrame;

class ScreensLayoutTest : public ShippedSceneTest {
protected:
    void SetUp() override {
        ShippedSceneTest::SetUp();
        LayoutRecord::check() = {};
        LayoutRecord::check().enabled = true;
    }
    void TearDown() override {
        LayoutRecord::check() = {};
        ShippedSceneTest::TearDown();
    }
    GameObject* Find(const std::string& path) { return FindInScene(path); }
    GameObject* Under(GameObject* root, const std::string& path) {
        Transform* t = root ? root->transform()->Find(path) : nullptr;
        return t ? t->gameObject() : nullptr;
    }
    // Taps a shown element, then lets the screen settle.
    void Press(GameObject* button, int frames) {
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->activeInHierarchy()) << button->name();
        Tap(button);
        Step(frames, kPlayFrame);
    }
    UIController& ui() { return *Controller::self->uiController; }
    // No difference so far, and the incremental path skipped most layouts.
    void ExpectSameAsFull(const std::string& where) {
        const LayoutRecord::Check& c = LayoutRecord::check();
        for (const std::string& d : c.differences) ADD_FAILURE() << where << ": " << d;
        EXPECT_GT(c.layouts, 0) << where;
        EXPECT_GT(c.skipped, c.layouts / 2) << where << ": most frames lay nothing out";
    }
};

// Menu, its pop-ups and the sound switch, the shop with both gift panels, the challenge screen
// and its hearts pop-up, a turn of the phone to another screen size, play, the won game-over
// screen under the boss offer, and the coins flying to the counter; 540x960, then 720x1600.
TEST_F(ScreensLayoutTest, EveryScreenOfAWinLaysOutAsAFullLayoutWould) {
    PlayerPrefs::SetInt("Level", 4);
    PlayerPrefs::SetInt("PrefabLevelIndex", 4);
    PlayerPrefs::SetInt(CurrencyController::HEARTS, 2);
    Screen::SetResolution(540, 960);
    ASSERT_NO_FATAL_FAILURE(ArriveUncovered());
    Step(20, kPlayFrame);
    ExpectSameAsFull("menu");

    ASSERT_NO_FATAL_FAILURE(Press(Under(ui().menu.get(), "Shop"), 20));
    ASSERT_NO_FATAL_FAILURE(Press(Find("Screens/Shop/Free Gift"), 30));
    ASSERT_NO_FATAL_FAILURE(Press(Find("Free Gift/Box/Holder/Gift Box"), 80));
    ASSERT_NO_FATAL_FAILURE(Press(Find("Free Gift/Box/Back"), 20));
    ASSERT_NO_FATAL_FAILURE(Press(Find("Screens/Shop/Mystery Rope"), 30));
    ASSERT_NO_FATAL_FAILURE(Press(Find("Character Gift/Box/Open"), 90));
    ASSERT_NO_FATAL_FAILURE(Press(Find("Character Gift/Box/Back"), 20));
    ASSERT_NO_FATAL_FAILURE(Press(Find("Screens/Shop/Close"), 0));  // reloads the main scene
    ASSERT_TRUE(NextLevelArrives());
    ASSERT_TRUE(test_support::FadeCoverGoes(stepper()));
    ExpectSameAsFull("shop and gifts");

    ASSERT_NO_FATAL_FAILURE(
        Press(Under(ui().menu.get(), "Free Gift"), 60));  // the box saying when the next comes
    Navigation::Back();
    Step(30, kPlayFrame);
    ASSERT_NO_FATAL_FAILURE(Press(Under(ui().menu.get(), "Back"), 30));  // the exit question
    Navigation::Back();
    Step(30, kPlayFrame);
    ASSERT_NO_FATAL_FAILURE(Press(Under(ui().menu.get(), "Sound"), 10));
    ExpectSameAsFull("menu pop-ups");

    ASSERT_TRUE(StepUntil(
        [] { return AdService::Instance && AdService::Instance->IsVideoAvailable(); }, 600));
    ASSERT_NO_FATAL_FAILURE(Press(Under(ui().menu.get(), "Challenges"), 30));
    ASSERT_TRUE(ui().challengeUI->activeSelf());
    ASSERT_NO_FATAL_FAILURE(Press(Under(ui().challengeUI.get(), "Hearts/More"), 30));
    ASSERT_NO_FATAL_FAILURE(Press(Under(ui().challengeUI.get(), "Hearts Pop Up/Box/Video"), 0));
    ASSERT_TRUE(test_support::WatchRewardedVideo(stepper()));
    ASSERT_EQ(PlayerPrefs::GetInt(CurrencyController::HEARTS), 3);
    Step(60, kPlayFrame);  // the box that says so
    ASSERT_NO_FATAL_FAILURE(Press(Under(ui().simplePopUp->gameObject(), "Box/OK"), 30));
    ASSERT_NO_FATAL_FAILURE(Press(Under(ui().challengeUI.get(), "Close"), 30));
    ASSERT_TRUE(StepUntil([this] { return !ui().challengeUI->activeSelf(); }, 120));
    ExpectSameAsFull("challenge screen and hearts pop-up");

    Screen::SetResolution(720, 1600);
    Step(10, kPlayFrame);
    ASSERT_NO_FATAL_FAILURE(Press(Under(ui().menu.get(), "Play"), 30));
    ASSERT_TRUE(ui().gamePlay->activeSelf());
    ExpectSameAsFull("in play at 720x1600");

    test_support::PlaySolution("Level 4", stepper());
    ASSERT_TRUE(StepUntil([this] { return ui().gameOver->activeSelf(); }, 200));
    ASSERT_TRUE(StepUntil([this] { return ui().bossLevelOffer->activeSelf(); }, 100));
    Step(110, kPlayFrame);  // the offer's decline shows after two seconds
    ASSERT_NO_FATAL_FAILURE(Press(Under(ui().bossLevelOffer.get(), "Box/No Thanks"), 30));
    ASSERT_NO_FATAL_FAILURE(Press(Under(ui().gameOver.get(), "Card/Meter/Collect"), 40));
    ExpectSameAsFull("won game over, boss offer and coins");
    ASSERT_TRUE(NextLevelArrives());
    Step(20, kPlayFrame);
    ExpectSameAsFull("the next level");
}

// A lost level's game-over screen, over play.
TEST_F(ScreensLayoutTest, TheLostGameOverScreenLaysOutAsAFullLayoutWould) {
    ASSERT_NO_FATAL_FAILURE(ArriveUncovered());
    ASSERT_NO_FATAL_FAILURE(Press(Under(ui().menu.get(), "Play"), 30));
    Controller::self->gameController->DoGameOver(false, false);
    ASSERT_TRUE(StepUntil([this] { return ui().gameOver->activeSelf(); }, 200));
    Step(150, kPlayFrame);
    ExpectSameAsFull("lost game over");
}

}  // namespace
