// UIGamePlayCurrency: the in-play coin label, in the shortened number format.
#pragma once

#include "platform/Core/Component.h"
#include "platform/Core/RunState.h"

class Text;

class UIGamePlayCurrency : public Component {
public:
    // Every new label takes the slot.
    static inline StaticInstance<UIGamePlayCurrency, InstanceClaim::NewestWins> Instance;

    Ref<Text> currencyText;

    // currencyText = CurrencyController::NumberFormat(balance); nothing without a live label.
    static void UpdateCurrency(int balance);

protected:
    void Awake() override;
};
