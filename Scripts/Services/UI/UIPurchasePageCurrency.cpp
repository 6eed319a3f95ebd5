/*
 * Drives the shop page's coin label and its short-of-coins animation through static calls on the
 * claimed instance. Calls made before Awake has run have no effect.
 */
#include "Services/UI/UIPurchasePageCurrency.h"

#include <string>

#include "platform/Presentation/Animator.h"
#include "platform/Scene/TypeRegistry.h"
#include "platform/UI/Graphic.h"

namespace {
const RegisterComponent<UIPurchasePageCurrency> registration(
    "UIPurchasePageCurrency", 0, [](auto& t) {
        t.Field("currencyText", &UIPurchasePageCurrency::currencyText);
        t.Field("anim", &UIPurchasePageCurrency::anim);
    });
}  // namespace

void UIPurchasePageCurrency::Awake() {
    Instance.Claim(this);
}

void UIPurchasePageCurrency::UpdateCurrency(int balance) {
    if (!Instance || !Instance->currencyText) return;
    Instance->currencyText->text = std::to_string(balance);
}

void UIPurchasePageCurrency::NotEnoughCurrency() {
    // Needs only the animator, so it works without a currencyText.
    if (Instance && Instance->anim) Instance->anim->SetTrigger("triggerNotEnoughRuby");
}
