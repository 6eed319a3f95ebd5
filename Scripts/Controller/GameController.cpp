#include "Controller/GameController.h"

#include <string>

#include "Controller/Controller.h"
#include "Controller/EventController.h"
#include "Controller/LevelController.h"
#include "Controller/UIController.h"
#include "Global/GlobalData.h"
#include "Views/ChallengeItemView.h"
#include "Views/ChallengeUIView.h"
#include "platform/Core/Log.h"
#include "platform/Core/Random.h"
#include "platform/Prefs/PlayerPrefs.h"
#include "platform/Scene/TypeRegistry.h"

namespace {
const RegisterComponent<GameController> registration("GameController", 0, [](auto& t) {
    t.Field("debugUnits", &GameController::debugUnits);
    t.Method("DoReset", &GameController::DoReset);
});
}  // namespace

void GameController::Start() {
    if (LevelController::challengeCompleted) {
        Controller::self->uiController->challengeUI->SetActive(true);
        LevelController::challengeCompleted = false;
    }
    DoReset();
}

void GameController::DoReset() {
    GlobalData::isInPreGame = false;
    GlobalData::isInGamePlay = false;
    GlobalData::isGameOver = false;
}

void GameController::DoGameOver(bool win, bool ignoreGOCheck) {
    if (GlobalData::isGameOver && !ignoreGOCheck) return;
    LevelController* level = Controller::self->levelController.get();
    UIController* ui = Controller::self->uiController.get();

    level->currentCoinGet = Random::Range(15, 26);
    if (LevelController::isBossLevel || LevelController::isChallengeLevel)
        level->currentCoinGet = LevelController::challengeBossLevelCoinGetAmount;

    GlobalData::isInGamePlay = false;
    GlobalData::isGameOver = true;
    level->win = win;

    level->CheckToUnlockLevel(win);

    if (win) {
        if (!LevelController::isBossLevel && level->GetCurrentLevelIndex() % 5 == 0)
            ui->bossLevelOffer->SetActive(true);
        if (LevelController::isChallengeLevel) StoreChallengeResult();
        // The delayed game-over screen and the haptic come with the game-flow work.
    }
    // So do the fail screen routine and the interstitial check.

    EventController::OnGameFinished.Invoke(win);
}

void GameController::StoreChallengeResult() {
    LevelController* level = Controller::self->levelController.get();
    auto* screen = Controller::self->uiController->challengeUI->GetComponent<ChallengeUIView>();
    const int position = LevelController::challengeLevelIndex;
    if (!screen || position < 0 ||
        position >= static_cast<int>(screen->challengeItemViews.size()) ||
        !screen->challengeItemViews[static_cast<std::size_t>(position)]) {
        Debug::LogError("No challenge card at position " + std::to_string(position) +
                        "; the result is not stored");
        return;
    }
    const std::string i =
        std::to_string(screen->challengeItemViews[static_cast<std::size_t>(position)]->index);
    PlayerPrefs::SetInt("challengeResultInfo" + i, level->movesLeft);
    PlayerPrefs::SetInt("challengeInfo" + i, 1);
}
