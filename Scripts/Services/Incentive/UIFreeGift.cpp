#include "Services/Incentive/UIFreeGift.h"

#include "Components/Helper/Actions.h"
#include "Services/Helper.h"
#include "Services/Incentive/GiftPanel.h"
#include "Services/Incentive/IncentiveService.h"
#include "Services/ScoreManager.h"
#include "Services/Shop/StoreManager.h"
#include "Services/SoundManager.h"
#include "platform/Core/Random.h"
#include "platform/Core/Transform.h"
#include "platform/Presentation/Animator.h"
#include "platform/Presentation/ParticleSystem.h"
#include "platform/Scene/TypeRegistry.h"
#include "platform/UI/Graphic.h"

namespace {
const RegisterComponent<UIFreeGift> registration("UIFreeGift", 0, [](auto& t) {
    t.Field("backButton", &UIFreeGift::backButton);
    t.Field("tutorial", &UIFreeGift::tutorial);
    t.Field("UIGiftBox", &UIFreeGift::UIGiftBox);
    t.Field("UIGiftBoxHolder", &UIFreeGift::UIGiftBoxHolder);
    t.Field("UIGiftValue", &UIFreeGift::UIGiftValue);
    t.Field("coinParticleSystem", &UIFreeGift::coinParticleSystem);
    t.Field("UIGiftBoxAnimator", &UIFreeGift::UIGiftBoxAnimator);
    t.Field("UIGiftValueAnimator", &UIFreeGift::UIGiftValueAnimator);
    t.Field("giftvalues", &UIFreeGift::giftvalues);
    t.Method("OpenGiftBox", &UIFreeGift::OpenGiftBox);
    t.Method("OfferAsFreeGift", &UIFreeGift::OfferAsFreeGift);
    t.Method("Back", &UIFreeGift::Back);
});

}  // namespace

using gift_panel::ShowGems;

void UIFreeGift::OnEnable() {
    Instance.Claim(this);
    StartCoroutine(ShowGiftBox());
    // Paired with ShowGems(true) in OnDisable, so the two must change together.
    ShowGems(false);
}

void UIFreeGift::OnDisable() {
    Instance.Release(this);
    isFreeGift = false;
    ShowGems(true);
}

void UIFreeGift::OpenGiftBox() {
    if (isToClose) StartCoroutine(StartToOpen());
}

void UIFreeGift::OfferAsFreeGift() {
    isFreeGift = true;
}

void UIFreeGift::Back() {
    if (isToClose) SoundManager::Play(&SoundManager::button);
}

void UIFreeGift::GetRandomGiftValue() {
    if (giftvalues.empty()) return;
    // The index runs from 0 to size - 1; with the default {20, 20} it is 0 or 1, and 20 coins are
    // granted either way.
    const int amount =
        giftvalues[static_cast<size_t>(Random::Range(0, static_cast<int>(giftvalues.size())))];
    StoreManager::GiveProduct(StoreManager::DEFAULT_VIRTUAL_CURENCY, amount);
    if (UIGiftValue) UIGiftValue->text = std::to_string(amount);
}

Routine UIFreeGift::ShowGiftBox() {
    Helper::SetActive(UIGiftBox, true);
    // Hides the amount left by an earlier opening; StartToOpen shows it again once a new one is
    // written.
    if (UIGiftValue) UIGiftValue->gameObject()->SetActive(false);
    if (!UIGiftBoxHolder) co_return;
    UIGiftBoxHolder->transform()->localPosition = Vector3(0, kDropHeight, 0);
    StartCoroutine(Actions::Move(UIGiftBoxHolder, Vector3(0, 0, 0), kDropTime));
    // The wait is 0.03 s shorter than the 0.2 s drop, so the squash begins just before the box
    // comes to rest.
    co_await WaitForSeconds(kLandAfter);
    co_await Actions::ZoomTo(UIGiftBoxHolder, Vector3(1, 0.75f, 1), kSquashTime);
    co_await Actions::ZoomTo(UIGiftBoxHolder, Vector3(1, 1, 1), kSquashTime);
}

Routine UIFreeGift::StartToOpen() {
    if (isFreeGift) {
        IncentiveService::SaveCurrentTime(IncentiveService::DAILY_OFFER_TIME);
        IncentiveService::SetFlagToFirstTimeOffer();
    }
    isToClose = false;
    Helper::SetActive(tutorial, false);
    Helper::SetActive(backButton, false);
    if (UIGiftBoxAnimator) UIGiftBoxAnimator->SetTrigger("triggerToOpen");
    co_await WaitForSeconds(kOpenWait);
    SoundManager::Play(&SoundManager::celebrate);
    Helper::SetActive(UIGiftBox, false);
    GetRandomGiftValue();
    if (UIGiftValue) UIGiftValue->gameObject()->SetActive(true);
    if (coinParticleSystem) coinParticleSystem->Play();
    Helper::SetActive(backButton, true);
    isToClose = true;
}
