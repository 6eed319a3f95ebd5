/*
 * Passes a coin balance from a static call to the label that claimed the slot. The balance is not
 * stored, so a label that wakes later keeps its own text until the next call.
 */
#include "Services/UI/UIGamePlayCurrency.h"

#include "Controller/CurrencyController.h"
#include "platform/Scene/TypeRegistry.h"
#include "platform/UI/Graphic.h"

namespace {
const RegisterComponent<UIGamePlayCurrency> registration("UIGamePlayCurrency", 0, [](auto& t) {
    t.Field("currencyText", &UIGamePlayCurrency::currencyText);
});
}  // namespace

void UIGamePlayCurrency::Awake() {
    Instance.Claim(this);
}

void UIGamePlayCurrency::UpdateCurrency(int balance) {
    if (!Instance || !Instance->currencyText) return;
    Instance->currencyText->text = CurrencyController::NumberFormat(balance);
}
