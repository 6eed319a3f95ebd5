// The game-over screen's layout for each kind of result, going on to the next level, and the
// buttons that take a rewarded video.
#include <gtest/gtest.h>

#include "Controller/Controller.h"
#include "Controller/GameController.h"
#include "Controller/LevelController.h"
#include "Controller/UIController.h"
#include "Global/GlobalData.h"
#include "Services/AdService/AdService.h"
#include "Views/UIViews/UIGameOver.h"
#include "platform/Platform.h"
#include "platform/Services/DesktopAdMediation.h"
#include "platform/UI/Graphic.h"
#include "support/EngineTest.h"
#include "support/ScreenTap.h"

namespace {

// One row of the table below: the first fields set up the level's outcome, and the last two are
// what the screen must show for it.
struct Layout {
    const char* name;
    bool boss, challenge, win;
    LevelFailReason reason;
    // Compared as a whole list, so names must stand in the order the test creates its parts:
    // "bossFail" before "bossAddMoveButton".
    std::vector<std::string> shown;  // the objects active afterwards
    const char* reasonText;
};

class UIGameOverTest : public EngineTest, public ::testing::WithParamInterface<Layout> {
protected:
    GameObject* Part(const char* name, bool active = true) {
        GameObject* g = GameObject::Create(name);
        g->SetActive(active);
        parts.push_back(g);
        return g;
    }
    std::vector<GameObject*> parts;
};

TEST_P(UIGameOverTest, LaysOutTheResult) {
    const Layout& c = GetParam();
    GameObject* hub = GameObject::Create("hub");
    auto* controller = hub->AddComponent<Controller>();
    auto* level = hub->AddComponent<LevelController>();
    // No scene is loaded here, so the hub is wired by hand, before the screen is activated.
    controller->levelController = level;
    level->win = c.win;
    level->failReason = c.reason;
    LevelController::isBossLevel = c.boss;
    LevelController::isChallengeLevel = c.challenge;
    LevelController::challengeBossLevelCoinGetAmount = 75;

    GameObject* screen = GameObject::Create("screen");
    // Held inactive while its fields are filled, so that its start-up runs only at
    // SetActive(true), when each part and the level result are in place.
    screen->SetActive(false);
    auto* view = screen->AddComponent<UIGameOver>();
    view->winLabel = Part("winLabel");
    view->failLabel = Part("failLabel");
    view->bossWin = Part("bossWin");
    view->bossFail = Part("bossFail");
    view->bossReviveButton = Part("bossReviveButton");
    view->bossAddMoveButton = Part("bossAddMoveButton");
    view->bossTimeOutButton = Part("bossTimeOutButton");
    // The two text holders are also made through Part and land in the same list, which is why the
    // loop below leaves them out by name.
    view->failReason = Part("reason")->AddComponent<Text>();
    view->bossChallengeLevelCoinGetText = Part("coins")->AddComponent<Text>();
    screen->SetActive(true);

    std::vector<std::string> shown;
    for (GameObject* g : parts)
        if (g->activeSelf() && g->name() != "reason" && g->name() != "coins")
            shown.push_back(g->name());
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(view->failReason->text, c.reasonText) << "written on every showing, wins included";
    EXPECT_EQ(LevelController::challengeCompleted, c.challenge);
    if (c.challenge) {
        EXPECT_EQ(view->bossChallengeLevelCoinGetText->text, "75");
    }
}

// The winning rows keep Trapped as their reason and still expect its text, since the label is
// filled whatever the result. The three losing rows differ in reason and level kind, which decide
// the button shown.
INSTANTIATE_TEST_SUITE_P(
    Results, UIGameOverTest,
    ::testing::Values(
        Layout{"NormalWon", false, false, true, LevelFailReason::Trapped, {"winLabel"}, "TRAPPED!"},
        Layout{
            "NormalLost", false, false, false, LevelFailReason::Trapped, {"failLabel"}, "TRAPPED!"},
        Layout{"BossOutOfMoves",
               true,
               false,
               false,
               LevelFailReason::Outofmoves,
               {"bossFail", "bossAddMoveButton"},
               "OUT OF MOVES!"},
        Layout{"ChallengeTimeOut",
               false,
               true,
               false,
               LevelFailReason::Timeout,
               {"bossFail", "bossTimeOutButton"},
               "TIME OUT!"},
        Layout{
            "ChallengeWon", false, true, true, LevelFailReason::Trapped, {"bossWin"}, "TRAPPED!"}),
    [](const auto& param) { return std::string(param.param.name); });

class UIGameOverNextTest : public EngineTest {};

// Both flags are raised together, so clearing just one of them fails the test.
TEST_F(UIGameOverNextTest, GoingOnClearsTheLevelKindBeforeTheReload) {
    ASSERT_TRUE(Engine::LoadFirstScene());
    Step(3);
    LevelController::isBossLevel = true;
    LevelController::isChallengeLevel = true;
    auto* screen = GameObject::Create("screen")->AddComponent<UIGameOver>();
    screen->NoThanks();
    EXPECT_FALSE(LevelController::isBossLevel);
    EXPECT_FALSE(LevelController::isChallengeLevel);
    Step(60);  // the fade, the reload, the next level's arrival
    ASSERT_TRUE(Controller::self);
    EXPECT_TRUE(Controller::self->levelController->currentLevelView);
    EXPECT_TRUE(Logged("ADS Check Called"));
}

}  // namespace

namespace {

// The screen's rewarded-video buttons on the shipped main scene, with the ad stand-in.
class UIGameOverVideoTest : public EngineTest {
protected:
    // Plays the real route to the screen: 80 frames of 0.02 s give it 1.6 s to appear. The ASSERT
    // macros need a function returning void, so the screen is handed over through the field, which
    // must be fetched again after each load.
    void LoseANormalLevel() {
        ASSERT_TRUE(Engine::LoadFirstScene());
        Step(5, 0.02f);
        Controller::self->gameController->DoGameOver(false, false);
        Step(80, 0.02f);
        ASSERT_TRUE(Controller::self->uiController->gameOver->activeSelf());
        screen = UIGameOver::Instance.get();
    }
    // No ad service at all counts as no video ready.
    bool VideoReady() { return AdService::Instance && AdService::Instance->IsVideoAvailable(); }
    UIGameOver* screen = nullptr;
};

TEST_F(UIGameOverVideoTest, WithNoVideoReadyTheVideoButtonsDoNothing) {
    LoseANormalLevel();
    ASSERT_FALSE(VideoReady()) << "the stand-in has not loaded one yet";
    // The Ref turns false once its object is destroyed, so a hub still true after the 100 frames
    // (2 s) shows that no button reloaded the scene.
    Ref<Controller> hub = Controller::self;
    screen->Revive();
    screen->Skip();
    screen->WatchAdAndRevive();
    Step(100, 0.02f);
    EXPECT_TRUE(hub);
    EXPECT_TRUE(GlobalData::isGameOver);
    EXPECT_TRUE(screen->gameObject()->activeSelf());
    EXPECT_EQ(PlayerPrefs::GetInt("Level"), 0);
}

TEST_F(UIGameOverVideoTest, SkipCountsANormalLevelAndGoesOnWatchAdAndReviveOnlyGoesOn) {
    struct Case {
        const char* name;
        bool skip;  // else WatchAdAndRevive
        bool boss;
        int level;
    };
    // A boss level skipped leaves "Level" for the normal level still to play.
    const Case cases[] = {{"Skip", true, false, 1},
                          {"SkipBoss", true, true, 0},
                          {"WatchAdAndRevive", false, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts again from level 0, as the first one leaves 1 behind.
        PlayerPrefs::SetInt("Level", 0);
        LoseANormalLevel();
        Step(400, 0.02f);
        ASSERT_TRUE(VideoReady());
        Ref<Controller> hub = Controller::self;
        // Set after the loss, so the screen was laid out for a normal level and only the button's
        // handling meets the boss flag.
        LevelController::isBossLevel = c.boss;
        if (c.skip) {
            screen->Skip();
        } else {
            screen->WatchAdAndRevive();
        }
        // 300 frames make 6 s, a second more than the video, so the reward has been given while
        // its view is still open.
        Step(300, 0.02f);  // the 5 s of video
        EXPECT_FALSE(LevelController::isBossLevel) << "gone on to the next scene";
        EXPECT_EQ(PlayerPrefs::GetInt("Level"), c.level);
        Step(60, 0.02f);
        EXPECT_TRUE(hub) << "the reload waits behind the rewarded video until it is closed";
        // The cast to a reference throws if another mediation is in use, which fails the test here
        // and not at a later null.
        auto& sdk = dynamic_cast<DesktopAdMediation&>(AdMediation::Current());
        ASSERT_NE(sdk.fullscreenView(), nullptr);
        test_support::Tap(sdk.fullscreenView()->transform()->Find("Close")->gameObject(),
                          [this](int frames) { Step(frames, 0.02f); });
        Step(60, 0.02f);
        // The old hub is gone, and the check below wants a new one in its place.
        EXPECT_FALSE(hub) << "reloaded";
        ASSERT_TRUE(Controller::self);
        EXPECT_FALSE(GlobalData::isGameOver);
    }
}

}  // namespace
