// The game-over screen's layout for each kind of result, and going on to the next level.
#include <gtest/gtest.h>

#include "Controller/Controller.h"
#include "Controller/LevelController.h"
#include "Views/UIViews/UIGameOver.h"
#include "platform/Platform.h"
#include "platform/UI/Graphic.h"
#include "support/EngineTest.h"

namespace {

struct Layout {
    const char* name;
    bool boss, challenge, win;
    LevelFailReason reason;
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
    controller->levelController = level;
    level->win = c.win;
    level->failReason = c.reason;
    LevelController::isBossLevel = c.boss;
    LevelController::isChallengeLevel = c.challenge;
    LevelController::challengeBossLevelCoinGetAmount = 75;

    GameObject* screen = GameObject::Create("screen");
    screen->SetActive(false);
    auto* view = screen->AddComponent<UIGameOver>();
    view->winLabel = Part("winLabel");
    view->failLabel = Part("failLabel");
    view->bossWin = Part("bossWin");
    view->bossFail = Part("bossFail");
    view->bossReviveButton = Part("bossReviveButton");
    view->bossAddMoveButton = Part("bossAddMoveButton");
    view->bossTimeOutButton = Part("bossTimeOutButton");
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
