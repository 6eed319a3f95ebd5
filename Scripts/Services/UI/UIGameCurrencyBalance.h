// UIGameCurrencyBalance: a coin balance label that follows the purchase manager's events.
#pragma once

#include "platform/Core/Component.h"

class Animation;
class Text;

// Not a single instance: every enabled copy shows the stored balance in plain digits after each
// balance change and plays its shake when coins are short. Handlers are removed on disable, so
// no event reaches a disabled or destroyed label.
class UIGameCurrencyBalance : public Component {
public:
    Ref<Text> currencyText;
    Ref<Animation> animator;  // plays the shake

    // currencyText = the stored "VIRTUAL_CURRENCY" balance.
    void UpdateCurrency();
    void ManualUpdateCurrency();
    // Plays the animator's default clip.
    void ShakeCurrency();

protected:
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
};
