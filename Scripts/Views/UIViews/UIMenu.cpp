/*
 * Picks the level header in Start, then drives a boss or challenge level's countdown from Update.
 * The static flags of LevelController choose the branch in both, while the time and move budgets
 * live on the level controller, so Update writes timeLeft and failReason there and keeps just the
 * fraction of a second itself. A budget that reaches zero hands control to the game controller as
 * a lost game.
 */
#include "Views/UIViews/UIMenu.h"

#include <algorithm>

#include "Controller/Controller.h"
#include "Controller/GameController.h"
#include "Controller/LevelController.h"
#include "Global/GlobalData.h"
#include "Services/Helper.h"
#include "Views/LevelView.h"
#include "platform/Core/Time.h"
#include "platform/Presentation/Animation.h"
#include "platform/Scene/TypeRegistry.h"
#include "platform/UI/Graphic.h"

namespace {
constexpr int kSecondsPerMinute = 60;
// Seconds of game time a tick gathers.
constexpr float kTickSeconds = 1.0f;

const RegisterComponent<UIMenu> registration("UIMenu", 111, [](auto& t) {
    t.Field("upgradeMenuShowHide", &UIMenu::upgradeMenuShowHide);
    t.Field("normalLevelInfo", &UIMenu::normalLevelInfo);
    t.Field("bossLevelInfo", &UIMenu::bossLevelInfo);
    t.Field("bossLevelText", &UIMenu::bossLevelText);
    t.Field("bossMoves", &UIMenu::bossMoves);
    t.Field("bossTime", &UIMenu::bossTime);
    t.Field("bossTimeObject", &UIMenu::bossTimeObject);
    t.Field("cancel", &UIMenu::cancel);
    t.Field("restart", &UIMenu::restart);
    t.Method("ShowUpgradeMenu", &UIMenu::ShowUpgradeMenu);
    t.Method("HideUpgradeMenu", &UIMenu::HideUpgradeMenu);
});

}  // namespace

void UIMenu::Awake() {
    Instance.Claim(this);
}

std::string UIMenu::FormatTime(int seconds) {
    // Clamped before the division, since % keeps the sign in C++: -5 would otherwise end in "0-5"
    // seconds.
    seconds = std::max(0, seconds);
    const int s = seconds % kSecondsPerMinute;
    return std::to_string(seconds / kSecondsPerMinute) + (s < 10 ? ":0" : ":") + std::to_string(s);
}

void UIMenu::Start() {
    // Both buttons go off first, so whatever state the scene was saved in, the branch below leaves
    // exactly one of them on.
    Helper::SetActive(restart, false);
    Helper::SetActive(cancel, false);
    if (LevelController::isBossLevel || LevelController::isChallengeLevel) {
        Helper::SetActive(cancel, true);
        Helper::SetActive(normalLevelInfo, false);
        Helper::SetActive(bossLevelInfo, true);
        std::string title;
        if (LevelController::isBossLevel) {
            LevelController* level = Controller::Level();
            title =
                "BOSS LEVEL " + Helper::CountFromOne(level ? level->GetCurrentBossLevelIndex() : 0);
        } else {
            title = "Challenge " + Helper::CountFromOne(LevelController::challengeLevelIndex);
        }
        if (bossLevelText) bossLevelText->text = title;
    } else {
        Helper::SetActive(restart, true);
        Helper::SetActive(normalLevelInfo, true);
        Helper::SetActive(bossLevelInfo, false);
    }
}

void UIMenu::Update() {
    if (GlobalData::isGameOver) return;
    if (!LevelController::isBossLevel && !LevelController::isChallengeLevel) return;
    LevelController* level = Controller::Level();
    LevelView* view = level ? level->currentLevelView.TryGet() : nullptr;
    if (!view) return;
    // The clock holds until the level view's own time has reached 1; the moves text below is not
    // held back by this.
    if (view->time >= 1) {
        if (dtTime < kTickSeconds) {
            // With frames of 0.4 s, dtTime goes 0.4, 0.8, 1.2 and the fourth frame takes the tick
            // without adding its own time.
            dtTime += Time::deltaTime();
        } else {
            level->timeLeft -= 1;
            dtTime = 0;
            if (bossTime) bossTime->text = FormatTime(level->timeLeft);
            if (bossTimeObject && !bossTimeObject->activeSelf()) bossTimeObject->SetActive(true);
        }
        // Tested outside the tick, so a budget that is already 0 loses at once instead of after
        // another second.
        if (level->timeLeft <= 0) {
            // Set before DoGameOver so the reason is in place when the game-over code runs.
            level->failReason = LevelFailReason::Timeout;
            if (Controller::self->gameController)
                Controller::self->gameController->DoGameOver(false, false);
        }
    }
    // A negative count leaves the text as it was.
    if (level->movesLeft >= 0 && bossMoves)
        bossMoves->text = std::to_string(level->movesLeft) + " MOVES";
}

void UIMenu::ShowUpgradeMenu() {
    if (upgradeMenuShowHide) upgradeMenuShowHide->Play("Show");
}

void UIMenu::HideUpgradeMenu() {
    if (upgradeMenuShowHide) upgradeMenuShowHide->Play("Hide");
}
