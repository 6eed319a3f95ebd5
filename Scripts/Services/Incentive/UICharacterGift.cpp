/*
 * Runs the character gift panel as two coroutines: enabling it shows the box and moves the car in,
 * and opening it sends the car away, plays the opening and celebrates. OpenGiftBox and Back both
 * test isToClose, which stays false during the opening, so neither acts in the middle of it. The
 * gem counter is hidden on enable and shown again by Back.
 */
#include "Services/Incentive/UICharacterGift.h"

#include "Components/Helper/Actions.h"
#include "Services/Helper.h"
#include "Services/Incentive/GiftPanel.h"
#include "Services/ScoreManager.h"
#include "Services/Shop/ItemInfo.h"
#include "Services/Shop/PurchaseManager.h"
#include "Services/SoundManager.h"
#include "platform/Core/Transform.h"
#include "platform/Presentation/Animator.h"
#include "platform/Presentation/ParticleSystem.h"
#include "platform/Scene/TypeRegistry.h"

namespace {
const RegisterComponent<UICharacterGift> registration("UICharacterGift", 0, [](auto& t) {
    t.Field("UIBackButton", &UICharacterGift::UIBackButton);
    t.Field("UIUseCoinButton", &UICharacterGift::UIUseCoinButton);
    t.Field("UICharacterShowCase", &UICharacterGift::UICharacterShowCase);
    t.Field("UICharacterMeshParent", &UICharacterGift::UICharacterMeshParent);
    t.Field("UICar", &UICharacterGift::UICar);
    t.Field("UIGiftBox", &UICharacterGift::UIGiftBox);
    t.Field("UIGiftBoxHolder", &UICharacterGift::UIGiftBoxHolder);
    t.Field("UIGiftBoxAnimator", &UICharacterGift::UIGiftBoxAnimator);
    t.Field("particle", &UICharacterGift::particle);
    t.Field("info", &UICharacterGift::info);
    t.Method("OpenGiftBox", &UICharacterGift::OpenGiftBox);
    t.Method("Back", &UICharacterGift::Back);
});

}  // namespace

using gift_panel::ShowGems;

void UICharacterGift::OnEnable() {
    Instance.Claim(this);
    StartCoroutine(ShowGiftBox());
    ShowGems(false);
}

void UICharacterGift::OnDisable() {
    Instance.Release(this);
}

void UICharacterGift::OpenGiftBox() {
    if (!isToClose) return;
    // Cleared before the routine starts, so a second press returns at once; StartToOpen sets it
    // again as it ends.
    isToClose = false;
    StartCoroutine(StartToOpen());
}

void UICharacterGift::Back() {
    if (!isToClose) return;
    SoundManager::Play(&SoundManager::button);
    // The selection needs both an item and a purchase manager; the gem counter returns either way.
    if (info && PurchaseManager::Instance) PurchaseManager::Instance->Select(info.get(), true);
    ShowGems(true);
}

Routine UICharacterGift::ShowGiftBox() {
    Helper::SetActive(UIGiftBox, true);
    if (!UICar) co_return;
    // Started, not awaited, so the squash below is timed by kLandAfter and not by the end of the
    // move.
    StartCoroutine(Actions::Move(UICar, Vector3(0, 0, 0), kMoveTime));
    co_await WaitForSeconds(kLandAfter);
    // Narrows the car to 0.9 of its width, then the next step restores it.
    co_await Actions::ZoomTo(UICar, Vector3(0.9f, 1, 1), kSquashTime);
    co_await Actions::ZoomTo(UICar, Vector3(1, 1, 1), kSquashTime);
}

Routine UICharacterGift::StartToOpen() {
    Helper::SetActive(UIBackButton, false);
    Helper::SetActive(UIUseCoinButton, false);
    // Done before the car moves: as a child of this panel, the box is not carried along by the
    // car.
    if (UIGiftBox) UIGiftBox->transform()->SetParent(transform(), true);
    // Awaited, so the box and its holder start only once this move is over; they then run
    // alongside the car's exit.
    if (UICar) co_await Actions::Move(UICar, Vector3(20, 0, 0), kMoveTime);
    if (UIGiftBox) StartCoroutine(Actions::Move(UIGiftBox, Vector3(0, 0, 0), kMoveTime));
    if (UIGiftBoxHolder)
        StartCoroutine(Actions::ZoomTo(UIGiftBoxHolder, Vector3(1.5f, 1.5f, 1), kMoveTime));
    // This move lasts kMoveTime like the two started above, so the trigger comes as they end.
    // Without a car it fires at once.
    if (UICar) co_await Actions::Move(UICar, Vector3(kCarExitX, 0, 0), kMoveTime);
    if (UIGiftBoxAnimator) UIGiftBoxAnimator->SetTrigger("triggerToOpen");
    // Leaves the opening animation kOpenWait seconds on screen before the box is hidden.
    co_await WaitForSeconds(kOpenWait);
    SoundManager::Play(&SoundManager::celebrate);
    if (particle) particle->Play();
    Helper::SetActive(UIGiftBox, false);
    // Only the back button returns; UIUseCoinButton stays off after an opening.
    Helper::SetActive(UIBackButton, true);
    isToClose = true;
    isFinished = true;
}
