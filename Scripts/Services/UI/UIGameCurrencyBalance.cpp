/*
 * Shows the stored coin balance in a label and shakes it when a purchase falls short. The events
 * only say that something happened; the handler reads the balance from StoreManager itself, so a
 * refresh is right whenever it runs. OnEnable and OnDisable must add and remove the same handlers.
 */
#include "Services/UI/UIGameCurrencyBalance.h"

#include <string>

#include "Services/Shop/PurchaseManager.h"
#include "Services/Shop/StoreManager.h"
#include "platform/Presentation/Animation.h"
#include "platform/Scene/TypeRegistry.h"
#include "platform/UI/Graphic.h"

namespace {
const RegisterComponent<UIGameCurrencyBalance> registration(
    "UIGameCurrencyBalance", 0, [](auto& t) {
        t.Field("currencyText", &UIGameCurrencyBalance::currencyText);
        t.Field("animator", &UIGameCurrencyBalance::animator);
        t.Method("ManualUpdateCurrency", &UIGameCurrencyBalance::ManualUpdateCurrency);
    });
}  // namespace

void UIGameCurrencyBalance::OnEnable() {
    PurchaseManager::OnCurrencyBalanceChanged.Add(this, &UIGameCurrencyBalance::UpdateCurrency);
    PurchaseManager::OnNotEnoughCurrencyBalance.Add(this, &UIGameCurrencyBalance::ShakeCurrency);
    // Balance changes made while the label was disabled were not heard, so it catches up here. If
    // StoreManager does not exist yet at the first enable, Start fills the label.
    if (StoreManager::instance) UpdateCurrency();
}

void UIGameCurrencyBalance::Start() {
    UpdateCurrency();
}

void UIGameCurrencyBalance::OnDisable() {
    PurchaseManager::OnCurrencyBalanceChanged.Remove(this, &UIGameCurrencyBalance::UpdateCurrency);
    PurchaseManager::OnNotEnoughCurrencyBalance.Remove(this, &UIGameCurrencyBalance::ShakeCurrency);
}

void UIGameCurrencyBalance::UpdateCurrency() {
    if (currencyText)
        currencyText->text =
            std::to_string(StoreManager::GetBalance(StoreManager::DEFAULT_VIRTUAL_CURENCY));
}

void UIGameCurrencyBalance::ManualUpdateCurrency() {
    UpdateCurrency();
}

void UIGameCurrencyBalance::ShakeCurrency() {
    if (animator) animator->Play();
}
