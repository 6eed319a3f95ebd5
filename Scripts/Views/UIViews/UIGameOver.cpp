/*
 * Shows how a level ended and carries out what the player chooses next. Each time the screen is
 * enabled it hides the result objects, then shows those that fit the level kind and the outcome
 * held by LevelController. A choice either revives in the same scene or goes through
 * GoToNextScene, which settles coins, clears the level kind and reloads. Choices that cost a video
 * pass through WithVideo, which runs their second half only on a reward.
 */
#include "Views/UIViews/UIGameOver.h"

#include "Controller/Controller.h"
#include "Controller/GameController.h"
#include "Controller/LevelController.h"
#include "Controller/UIController.h"
#include "Services/AdService/AdService.h"
#include "Services/Helper.h"
#include "Services/Navigation.h"
#include "Services/Shop/StoreManager.h"
#include "Services/SoundManager.h"
#include "Views/MeterView.h"
#include "platform/Scene/TypeRegistry.h"
#include "platform/UI/Graphic.h"

namespace {
// Seconds of game time the no-thanks button stays hidden.
constexpr float kNoThanksHiddenSeconds = 3.0f;

// ReviveNow and SkipNow are left out, so scene data can bind only the public methods that ask for
// the video first.
const RegisterComponent<UIGameOver> registration("UIGameOver", 0, [](auto& t) {
    t.Field("winLabel", &UIGameOver::winLabel);
    t.Field("bossWin", &UIGameOver::bossWin);
    t.Field("bossFail", &UIGameOver::bossFail);
    t.Field("failLabel", &UIGameOver::failLabel);
    t.Field("unlockScreenUI", &UIGameOver::unlockScreenUI);
    t.Field("noThanks", &UIGameOver::noThanks);
    t.Field("meterView", &UIGameOver::meterView);
    t.Field("failReason", &UIGameOver::failReason);
    t.Field("bossFailReason", &UIGameOver::bossFailReason);
    t.Field("bossReviveButton", &UIGameOver::bossReviveButton);
    t.Field("bossAddMoveButton", &UIGameOver::bossAddMoveButton);
    t.Field("bossTimeOutButton", &UIGameOver::bossTimeOutButton);
    t.Field("bossChallengeLevelCoinGetText", &UIGameOver::bossChallengeLevelCoinGetText);
    t.Method("AddBossButton", &UIGameOver::AddBossButton);
    t.Method("GoToNextScene", &UIGameOver::GoToNextScene);
    t.Method("NoThanks", &UIGameOver::NoThanks);
    t.Method("GetCoin", &UIGameOver::GetCoin);
    t.Method("OnReceivedCoins", &UIGameOver::OnReceivedCoins);
    t.Method("Revive", &UIGameOver::Revive);
    t.Method("Skip", &UIGameOver::Skip);
    t.Method("WatchAdAndRevive", &UIGameOver::WatchAdAndRevive);
});

// Shows a rewarded video and runs `then` on this screen only when it rewards and the screen is
// still there.
void WithVideo(UIGameOver* screen, void (UIGameOver::*then)()) {
    if (!AdService::Instance) return;
    // The result may come after a reload has destroyed the screen. The callback therefore keeps a
    // Ref and asks it again with TryGet, where a plain pointer would dangle.
    Ref<UIGameOver> self(screen);
    AdService::Instance->ShowVideoAd([self, then](bool rewarded) {
        if (UIGameOver* s = self.TryGet(); s && rewarded) (s->*then)();
    });
}

}  // namespace

void UIGameOver::Awake() {
    // UIButton::WatchAd tests this Instance to choose which analytics event it sends.
    Instance.Claim(this);
}

void UIGameOver::OnEnable() {
    // A revive hides this screen and a later failure can show it again, so the previous result
    // must be cleared first. Otherwise a Timeout button could remain beside the one for
    // Outofmoves.
    for (auto* o : {&bossWin, &bossFail, &bossReviveButton, &bossAddMoveButton, &bossTimeOutButton,
                    &winLabel, &failLabel})
        Helper::SetActive(*o, false);
    LevelController* level = Controller::Level();
    // A missing level controller counts as a loss: on a normal level failLabel shows, and the
    // reason text falls back to "TRAPPED!".
    const bool win = level && level->win;
    if (LevelController::isBossLevel || LevelController::isChallengeLevel) {
        if (win) {
            Helper::SetActive(bossWin, true);
        } else {
            AddBossButton();
            Helper::SetActive(bossFail, true);
        }
    } else {
        Helper::SetActive(winLabel, win);
        Helper::SetActive(failLabel, !win);
    }
    if (LevelController::isChallengeLevel) {
        if (bossChallengeLevelCoinGetText)
            bossChallengeLevelCoinGetText->text =
                std::to_string(LevelController::challengeBossLevelCoinGetAmount);
        // Set on a win and on a loss alike: it marks that the challenge has ended, not how.
        LevelController::challengeCompleted = true;
    }
    if (failReason) failReason->text = GetFailReasonName();
    if (bossFailReason) bossFailReason->text = GetFailReasonName();
}

void UIGameOver::AddBossButton() {
    LevelController* level = Controller::Level();
    if (!level) return;
    // Activates at most one button and hides none, relying on OnEnable having switched all three
    // off.
    switch (level->failReason) {
        case LevelFailReason::Timeout:
            Helper::SetActive(bossTimeOutButton, true);
            break;
        case LevelFailReason::Outofmoves:
            Helper::SetActive(bossAddMoveButton, true);
            break;
        case LevelFailReason::Trapped:
            Helper::SetActive(bossReviveButton, true);
            break;
    }
}

std::string UIGameOver::GetFailReasonName() const {
    LevelController* level = Controller::Level();
    switch (level ? level->failReason : LevelFailReason::Trapped) {
        case LevelFailReason::Trapped:
            return "TRAPPED!";
        case LevelFailReason::Outofmoves:
            return "OUT OF MOVES!";
        case LevelFailReason::Timeout:
            return "TIME OUT!";
    }
    // Reached only by a value outside the three cases above.
    return "FAILED!";
}

Routine UIGameOver::IE_ShowNoThanksButton() {
    Helper::SetActive(noThanks, false);
    co_await WaitForSeconds(kNoThanksHiddenSeconds);
    Helper::SetActive(noThanks, true);
}

void UIGameOver::GoToNextScene() {
    // Must come before the load, which destroys the scene objects that the coin effect runs on.
    if (UIController* ui = Controller::Ui()) ui->GrantCollectInFlight();
    LevelController::isBossLevel = false;
    LevelController::isChallengeLevel = false;
    if (Navigation::Instance) Navigation::Instance->LoadScene(0, true, 0);
}

void UIGameOver::NoThanks() {
    // The reload is requested first, so leaving the screen does not depend on the ad service being
    // present.
    GoToNextScene();
    if (AdService::Instance) AdService::Instance->CheckToShowInterstitialAd(nullptr);
}

void UIGameOver::GetCoin() {
    if (gotCoin) return;
    // Set before the effect starts, so a second press cannot start another collect. This class
    // never resets it.
    gotCoin = true;
    if (UIController* ui = Controller::Ui()) ui->StartCollect();
    if (SoundManager* sounds = SoundManager::Instance.TryGet())
        sounds->PlaySound(sounds->coinCollected);
}

void UIGameOver::OnReceivedCoins() {
    if (UIController* ui = Controller::Ui()) {
        // Just one branch pays: the UI controller's pending collect, or the level's amount when
        // there is no such controller. GoToNextScene then asks the controller to grant anything in
        // flight, so CompleteCollect must leave nothing pending or the coins would be paid twice.
        ui->CompleteCollect();
    } else if (LevelController* level = Controller::Level()) {
        StoreManager::GiveProduct(StoreManager::DEFAULT_VIRTUAL_CURENCY, level->currentCoinGet);
    }
    GoToNextScene();
}

void UIGameOver::Revive() {
    WithVideo(this, &UIGameOver::ReviveNow);
}

void UIGameOver::ReviveNow() {
    // Hidden before play resumes, so that the next failure enables the screen afresh and OnEnable
    // lays it out again.
    gameObject()->SetActive(false);
    if (GameController* game = Controller::Game()) game->DoRevive();
}

void UIGameOver::Skip() {
    WithVideo(this, &UIGameOver::SkipNow);
}

void UIGameOver::SkipNow() {
    // A boss level skipped is not a normal level won: "Level" stays for the level still to play.
    if (LevelController::isBossLevel) {
        NoThanks();
        return;
    }
    // Counted before the load is requested, so the reloaded scene starts from the new count.
    if (LevelController* level = Controller::Level()) level->IncreaseLevel();
    GoToNextScene();
}

void UIGameOver::WatchAdAndRevive() {
    WithVideo(this, &UIGameOver::GoToNextScene);
}
