// UIGameplayGemsCurrency: an in-play gem label in plain digits; nothing refreshes it yet.
#pragma once

#include "platform/Core/Component.h"
#include "platform/Core/RunState.h"

class Text;

class UIGameplayGemsCurrency : public Component {
public:
    // Every new label takes the slot.
    static inline StaticInstance<UIGameplayGemsCurrency, InstanceClaim::NewestWins> Instance;

    Ref<Text> currencyText;

    // currencyText = balance in plain digits; nothing without a live label.
    static void UpdateCurrency(int balance);

protected:
    void Awake() override;
};
