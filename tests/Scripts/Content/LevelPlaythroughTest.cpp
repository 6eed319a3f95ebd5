// Every shipped level, played headless from its first frame with scripted pointer drags through
// the touch camera, is tangled at the start and is won by its recorded solution; then, through
// the real screens, the boss offer (when the win brings one) is declined, the coins are collected
// and the next level arrives.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "Controller/CameraController.h"
#include "Controller/Controller.h"
#include "Controller/LevelController.h"
#include "Controller/UIController.h"
#include "Global/GlobalData.h"
#include "Services/Shop/StoreManager.h"
#include "Views/LevelView.h"
#include "Views/RopeView.h"
#include "platform/Camera/Camera.h"
#include "platform/Input/Input.h"
#include "platform/Platform.h"
#include "platform/Services/DesktopAdMediation.h"
#include "support/EngineTest.h"
#include "support/ScreenTap.h"
#include "support/ShippedLevels.h"

namespace {

using test_support::kPlayFrame;

class LevelPlaythroughTest : public EngineTest, public ::testing::WithParamInterface<std::string> {
protected:
    void Steps(int frames) { Step(frames, kPlayFrame); }
    void Tap(GameObject* button) {
        test_support::Tap(button, [this](int frames) { Steps(frames); });
    }
    bool StepUntil(const std::function<bool()>& done, int frames) {
        return EngineTest::StepUntil(done, frames, kPlayFrame);
    }
    // A level played for longer than the interstitial's cooldown brings one just after the
    // win, over the screens: closed as a player does, once its close button shows.
    void CloseAnInterstitial() {
        auto& sdk = dynamic_cast<DesktopAdMediation&>(AdMediation::Current());
        GameObject* ad = sdk.fullscreenView();
        if (!ad) return;
        GameObject* close = ad->transform()->Find("Close")->gameObject();
        ASSERT_TRUE(StepUntil([close] { return close->activeInHierarchy(); }, 150));
        Tap(close);
        EXPECT_TRUE(StepUntil([&sdk] { return sdk.fullscreenView() == nullptr; }, 10));
    }
    // After a win: the interstitial closed when one comes, the boss offer declined when it
    // shows, then the collect on the game-over screen, the coins' flight and the reload into
    // the next level. Returns that level's name.
    std::string CollectThroughTheScreens() {
        UIController* ui = Controller::self->uiController.get();
        EXPECT_TRUE(StepUntil([ui] { return ui->gameOver->activeInHierarchy(); }, 100));
        Steps(15);  // past the interstitial's question, asked a little after the screen
        CloseAnInterstitial();
        if (ui->bossLevelOffer->activeSelf()) {
            GameObject* decline =
                ui->bossLevelOffer->transform()->Find("Box/No Thanks")->gameObject();
            EXPECT_TRUE(StepUntil([decline] { return decline->activeInHierarchy(); }, 150));
            Tap(decline);
            EXPECT_TRUE(StepUntil([ui] { return !ui->bossLevelOffer->activeSelf(); }, 50));
        }
        Steps(15);
        const int pending = Controller::self->levelController->currentCoinGet;
        Tap(ui->gameOver->transform()->Find("Card/Meter/Collect")->gameObject());
        EXPECT_TRUE(test_support::NextLevelArrives([this](int frames) { Steps(frames); }));
        EXPECT_EQ(StoreManager::GetBalance(StoreManager::DEFAULT_VIRTUAL_CURENCY), pending);
        LevelView* next = Controller::self
                              ? Controller::self->levelController->currentLevelView.TryGet()
                              : nullptr;
        return next ? next->gameObject()->name() : "";
    }
};

TEST_P(LevelPlaythroughTest, IsTangledAtTheStartAndWonByItsSolution) {
    const std::string level = GetParam();
    test_support::ChooseLevel(level);
    ASSERT_TRUE(Engine::LoadFirstScene());
    Steps(5);
    ASSERT_TRUE(Controller::self);
    LevelView* root = Controller::self->levelController->currentLevelView.get();
    ASSERT_NE(root, nullptr) << "the level scene arrived";
    ASSERT_EQ(root->gameObject()->name(), level);
    const size_t ropes = root->ropeViews.size();
    ASSERT_GT(ropes, 0u);

    const int movesAtStart = Controller::self->levelController->movesLeft;
    const double arrival = Time::timeAsDouble();
    const bool countsMoves = LevelController::isBossLevel || LevelController::isChallengeLevel;

    // PLAY first on a normal level, as a player does: the menu's buttons lie over the board's
    // lower rows, and a press on a pin there would reach them too. Boss and challenge levels
    // arrive in play, without the menu.
    ASSERT_TRUE(test_support::FadeCoverGoes([this](int frames) { Steps(frames); }));
    if (countsMoves) {
        EXPECT_TRUE(GlobalData::isInGamePlay);
    } else {
        Tap(Controller::self->uiController->menu->transform()->Find("Play")->gameObject());
    }
    EXPECT_FALSE(Controller::self->uiController->menu->activeSelf());
    Steps(120);  // past the first timer passes: nothing is free at the start
    EXPECT_EQ(root->ropeViews.size(), ropes) << "every rope is tangled at the start";
    EXPECT_FALSE(GlobalData::isGameOver);

    const int drags = test_support::PlaySolution(level, [this](int frames) { Steps(frames); });
    // A key freed by the last drag opens its lock, and that lock's ropes go at the next timed
    // pass (every 2 s); a second lock in the chain takes as long again.
    StepUntil([] { return GlobalData::isGameOver; }, 400);
    const double played = Time::timeAsDouble() - arrival;
    EXPECT_TRUE(root->ropeViews.empty())
        << ropes << " ropes, " << root->ropeViews.size() << " left";
    EXPECT_TRUE(GlobalData::isGameOver);
    EXPECT_TRUE(Controller::self->levelController->win);
    EXPECT_EQ(Controller::self->levelController->movesLeft,
              countsMoves ? movesAtStart - drags : movesAtStart)
        << "boss and challenge levels count each drop into another slot, normal levels none";
    if (countsMoves) {
        EXPECT_GT(movesAtStart, 0);
    }
    if (LevelController::isBossLevel) {
        // The recorded solution is a shortest one: the budget leaves one or two drags to spare.
        EXPECT_GE(movesAtStart - drags, 1);
        EXPECT_LE(movesAtStart - drags, 2);
    }
    if (LevelController::isChallengeLevel) {
        EXPECT_GE(root->time, 3 * played) << "the countdown allows three times the solution";
    }

    const std::string next = CollectThroughTheScreens();
    EXPECT_GT(StoreManager::GetBalance(StoreManager::DEFAULT_VIRTUAL_CURENCY), 0);
    EXPECT_TRUE(
        next.rfind("Level ", 0) == 0 && std::isdigit(static_cast<unsigned char>(next.back())) &&
        next.find("Boss") == std::string::npos && next.find("Challenge") == std::string::npos)
        << "going on leads to a normal level, got '" << next << "'";
}

TEST_F(LevelPlaythroughTest, TheBossLevelIsLostWhenItsMovesRunOut) {
    LevelController::isBossLevel = true;
    ASSERT_TRUE(Engine::LoadFirstScene());
    Steps(5);
    LevelController* level = Controller::self->levelController.get();
    ASSERT_TRUE(level->currentLevelView);
    level->movesLeft = 1;
    const nlohmann::json solutions = test_support::LevelSolutions();
    ASSERT_GT(solutions["Level Boss 0"].size(), 1u) << "one move must not be enough";
    ASSERT_TRUE(test_support::PlayMove(solutions["Level Boss 0"].at(0),
                                       [this](int frames) { Steps(frames); }));
    Steps(100);
    EXPECT_TRUE(GlobalData::isGameOver);
    EXPECT_FALSE(level->win);
    EXPECT_EQ(level->failReason, LevelFailReason::Outofmoves);
    EXPECT_EQ(level->movesLeft, 0);
}

INSTANTIATE_TEST_SUITE_P(Shipped, LevelPlaythroughTest,
                         ::testing::ValuesIn(test_support::ShippedLevelNames()),
                         [](const auto& param) { return test_support::TestNameOf(param.param); });

}  // namespace
