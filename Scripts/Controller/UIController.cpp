/*
 * Switches the in-play and game-over screens and pays the level's pending coins into the currency
 * store. A game-over payout runs through a small state: StartCollect puts it in flight,
 * GrantCollectInFlight may pay it early, and OnReceivedCoins finishes it through CompleteCollect,
 * which pays only if that has not happened. The amount is read from the level controller's
 * currentCoinGet at the moment of payment. The daily offer and the contest bypass this state and
 * pay directly.
 */
#include "Controller/UIController.h"

#include "Components/SimplePopUp.h"
#include "Controller/Controller.h"
#include "Controller/LevelController.h"
#include "Services/Shop/StoreManager.h"
#include "Services/UI/UIGamePlayCurrency.h"
#include "Views/UIViews/UIGameOver.h"
#include "platform/Core/Transform.h"
#include "platform/Prefs/PlayerPrefs.h"
#include "platform/Presentation/Animation.h"
#include "platform/Presentation/ParticleSystem.h"
#include "platform/Scene/TypeRegistry.h"
#include "platform/UI/Canvas.h"
#include "platform/UI/EventSystem.h"
#include "platform/UI/Graphic.h"

namespace {
// The layer of the UI buttons that isPointerOverButtons asks about.
constexpr int kButtonsLayer = 12;

const RegisterComponent<UIController> registration("UIController", 0, [](auto& t) {
    t.Field("menu", &UIController::menu);
    t.Field("gamePlay", &UIController::gamePlay);
    t.Field("gameOver", &UIController::gameOver);
    t.Field("shop", &UIController::shop);
    t.Field("bossLevelOffer", &UIController::bossLevelOffer);
    t.Field("levelCompleteFailText", &UIController::levelCompleteFailText);
    t.Field("coinPoint", &UIController::coinPoint);
    t.Field("coinWorldPoint", &UIController::coinWorldPoint);
    t.Field("bossKillTutorial", &UIController::bossKillTutorial);
    t.Field("winParticle", &UIController::winParticle);
    t.Field("tutorial", &UIController::tutorial);
    t.Field("bossLevelUI", &UIController::bossLevelUI);
    t.Field("countDownView", &UIController::countDownView);
    t.Field("healthbarPrefab", &UIController::healthbarPrefab);
    t.Field("challengeUI", &UIController::challengeUI);
    t.Field("canvas", &UIController::canvas);
    t.Field("coinGetEffect", &UIController::coinGetEffect);
    t.Field("receivedCoinLocation", &UIController::receivedCoinLocation);
    t.Field("uiButtonsRaycaster", &UIController::uiButtonsRaycaster);
    t.Field("crosshair", &UIController::crosshair);
    t.Field("carInfoPrefab", &UIController::carInfoPrefab);
    t.Field("powerUpPopUp", &UIController::powerUpPopUp);
    t.Field("speedEffect", &UIController::speedEffect);
    t.Field("lapText", &UIController::lapText);
    t.Field("gotHit", &UIController::gotHit);
    t.Field("noAdsPopUp", &UIController::noAdsPopUp);
    t.Field("simplePopUp", &UIController::simplePopUp);
    t.Field("orbText", &UIController::orbText);
    t.Field("currentOrb", &UIController::currentOrb);
    t.Field("emojiPrefab", &UIController::emojiPrefab);
    t.Method("ShowGameOver", &UIController::ShowGameOver);
    t.Method("OnReceivedCoins", &UIController::OnReceivedCoins);
    t.Method("HideMenu", &UIController::HideMenu);
    t.Method("HideCrosshair", &UIController::HideCrosshair);
    t.Method("UpdateOrb", &UIController::UpdateOrb);
});

}  // namespace

void UIController::Start() {
    UIGamePlayCurrency::UpdateCurrency(PlayerPrefs::GetInt(StoreManager::DEFAULT_VIRTUAL_CURENCY));
    // The position is copied once; a later move of coinPoint is not followed here.
    if (coinWorldPoint && coinPoint) coinWorldPoint->SetPosition(coinPoint->position());
}

void UIController::ShowGameOver() {
    if (gamePlay) gamePlay->SetActive(false);
    if (gameOver) gameOver->SetActive(true);
}

// What happens depends on receivedCoinLocation, which StartCollect sets to GameOver. Without a
// level controller the pending amount is 0.
void UIController::OnReceivedCoins() {
    LevelController* level = Controller::Level();
    const int pending = level ? level->currentCoinGet : 0;
    switch (receivedCoinLocation) {
        case ReceivedCoinLocation::GameOver:
            // The coins are granted before the next scene is requested, so the payout does not
            // depend on this scene living on.
            CompleteCollect();
            if (UIGameOver::Instance) UIGameOver::Instance->GoToNextScene();
            break;
        case ReceivedCoinLocation::DailyOffer:
            StoreManager::GiveProduct(StoreManager::DEFAULT_VIRTUAL_CURENCY, pending);
            // Clearing the amount after the grant makes a repeated call pay 0 until a new amount
            // is set.
            if (level) level->currentCoinGet = 0;
            break;
        case ReceivedCoinLocation::Contest:
            StoreManager::GiveProduct(StoreManager::DEFAULT_VIRTUAL_CURENCY, pending);
            if (level) level->currentCoinGet = kContestPendingCoins;
            break;
    }
}

// Only an idle collect goes in flight. Calling this again after an early grant keeps Granted, so
// the same collect does not become payable a second time.
void UIController::StartCollect() {
    receivedCoinLocation = ReceivedCoinLocation::GameOver;
    if (collect_ == Collect::None) collect_ = Collect::InFlight;
    if (coinGetEffect) coinGetEffect->SetActive(true);
}

void UIController::GrantCollectInFlight() {
    if (collect_ != Collect::InFlight) return;
    // The state changes before the payment, so a call arriving during GivePending stops at the
    // check above.
    collect_ = Collect::Granted;
    GivePending();
}

// Ends the collect and pays unless it was paid early. With 50 coins pending, StartCollect,
// GrantCollectInFlight and CompleteCollect give 50 in the second step and nothing in the third.
// The state returns to None either way, ready for another StartCollect.
void UIController::CompleteCollect() {
    const bool granted = collect_ == Collect::Granted;
    collect_ = Collect::None;
    if (granted) return;
    GivePending();
}

// A collect in flight is paid and marked Granted, so its later completion adds nothing. With no
// collect running, the coins are paid only if GivePending has not yet run on this controller.
void UIController::GrantPendingCoins() {
    if (collect_ == Collect::InFlight) {
        GrantCollectInFlight();
        return;
    }
    if (collect_ == Collect::Granted || pendingGranted_) return;
    GivePending();
}

// Leaves currentCoinGet unchanged, so the amount itself does not show that it was paid; callers
// must check the collect state first.
void UIController::GivePending() {
    pendingGranted_ = true;
    LevelController* level = Controller::Level();
    StoreManager::GiveProduct(StoreManager::DEFAULT_VIRTUAL_CURENCY,
                              level ? level->currentCoinGet : 0);
}

// Only turns the in-play screen on; the `menu` object is not touched here.
void UIController::HideMenu() {
    if (gamePlay) gamePlay->SetActive(true);
}

// Looks at the object the event system holds as selected, not at the pointer's position. With no
// event system or no selection the answer is false.
bool UIController::isPointerOverButtons() const {
    EventSystem* events = EventSystem::current();
    GameObject* selected = events ? events->currentSelectedGameObject.TryGet() : nullptr;
    return selected && selected->layer == kButtonsLayer;
}

// `value` is a change, not a total: from 3, UpdateOrb(2) shows 5. The count is kept even when
// there is no text to show it.
void UIController::UpdateOrb(int value) {
    currentOrb += value;
    if (orbText) orbText->text = std::to_string(currentOrb);
}

void UIController::ShowCrosshair(PlayerView*, Vector3) {}

void UIController::HideCrosshair() {
    if (crosshair) crosshair->gameObject()->SetActive(false);
}
