/*
 * Passes a gem balance from a static call to the label that claimed the slot. Nothing is
 * remembered, so the caller must call again after a new label wakes.
 */
#include "Services/UI/UIGameplayGemsCurrency.h"

#include <string>

#include "platform/Scene/TypeRegistry.h"
#include "platform/UI/Graphic.h"

namespace {
const RegisterComponent<UIGameplayGemsCurrency> registration(
    "UIGameplayGemsCurrency", 0,
    [](auto& t) { t.Field("currencyText", &UIGameplayGemsCurrency::currencyText); });
}  // namespace

void UIGameplayGemsCurrency::Awake() {
    Instance.Claim(this);
}

void UIGameplayGemsCurrency::UpdateCurrency(int balance) {
    if (!Instance || !Instance->currencyText) return;
    Instance->currencyText->text = std::to_string(balance);
}
