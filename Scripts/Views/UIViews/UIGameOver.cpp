#include "Views/UIViews/UIGameOver.h"

#include "Controller/Controller.h"
#include "Controller/LevelController.h"
#include "Services/AdService/AdService.h"
#include "Services/Navigation.h"
#include "platform/Runtime/Engine.h"
#include "platform/Scene/TypeRegistry.h"
#include "platform/UI/Graphic.h"

namespace {
// Seconds of game time the no-thanks button stays hidden.
constexpr float kNoThanksHiddenSeconds = 3.0f;

const RegisterComponent<UIGameOver> registration("UIGameOver", 0, [](auto& t) {
    t.Field("winLabel", &UIGameOver::winLabel);
    t.Field("bossWin", &UIGameOver::bossWin);
    t.Field("bossFail", &UIGameOver::bossFail);
    t.Field("failLabel", &UIGameOver::failLabel);
    t.Field("unlockScreenUI", &UIGameOver::unlockScreenUI);
    t.Field("noThanks", &UIGameOver::noThanks);
    t.Field("failReason", &UIGameOver::failReason);
    t.Field("bossFailReason", &UIGameOver::bossFailReason);
    t.Field("bossReviveButton", &UIGameOver::bossReviveButton);
    t.Field("bossAddMoveButton", &UIGameOver::bossAddMoveButton);
    t.Field("bossTimeOutButton", &UIGameOver::bossTimeOutButton);
    t.Field("bossChallengeLevelCoinGetText", &UIGameOver::bossChallengeLevelCoinGetText);
    t.Method("AddBossButton", &UIGameOver::AddBossButton);
    t.Method("GoToNextScene", &UIGameOver::GoToNextScene);
    t.Method("NoThanks", &UIGameOver::NoThanks);
});

void Show(const Ref<GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

LevelController* Level() {
    return Controller::self ? Controller::self->levelController.TryGet() : nullptr;
}

}  // namespace

void UIGameOver::Awake() {
    Instance.Claim(this);
}

void UIGameOver::OnEnable() {
    for (auto* o : {&bossWin, &bossFail, &bossReviveButton, &bossAddMoveButton, &bossTimeOutButton,
                    &winLabel, &failLabel})
        Show(*o, false);
    LevelController* level = Level();
    const bool win = level && level->win;
    if (LevelController::isBossLevel || LevelController::isChallengeLevel) {
        if (win) {
            Show(bossWin, true);
        } else {
            AddBossButton();
            Show(bossFail, true);
        }
    } else {
        Show(winLabel, win);
        Show(failLabel, !win);
    }
    if (LevelController::isChallengeLevel) {
        if (bossChallengeLevelCoinGetText)
            bossChallengeLevelCoinGetText->text =
                std::to_string(LevelController::challengeBossLevelCoinGetAmount);
        LevelController::challengeCompleted = true;
    }
    if (failReason) failReason->text = GetFailReasonName();
    if (bossFailReason) bossFailReason->text = GetFailReasonName();
}

void UIGameOver::AddBossButton() {
    LevelController* level = Level();
    if (!level) return;
    switch (level->failReason) {
        case LevelFailReason::Timeout:
            Show(bossTimeOutButton, true);
            break;
        case LevelFailReason::Outofmoves:
            Show(bossAddMoveButton, true);
            break;
        case LevelFailReason::Trapped:
            Show(bossReviveButton, true);
            break;
    }
}

std::string UIGameOver::GetFailReasonName() const {
    LevelController* level = Level();
    switch (level ? level->failReason : LevelFailReason::Trapped) {
        case LevelFailReason::Trapped:
            return "TRAPPED!";
        case LevelFailReason::Outofmoves:
            return "OUT OF MOVES!";
        case LevelFailReason::Timeout:
            return "TIME OUT!";
    }
    return "FAILED!";
}

Routine UIGameOver::IE_ShowNoThanksButton() {
    Show(noThanks, false);
    co_await WaitForSeconds(kNoThanksHiddenSeconds);
    Show(noThanks, true);
}

void UIGameOver::GoToNextScene() {
    LevelController::isBossLevel = false;
    LevelController::isChallengeLevel = false;
    if (Navigation::Instance) Navigation::Instance->LoadScene(0, true, 0);
}

void UIGameOver::NoThanks() {
    GoToNextScene();
    if (AdService::Instance) AdService::Instance->CheckToShowInterstitialAd(nullptr);
}
