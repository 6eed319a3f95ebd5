// UIPurchasePageCurrency: the shop page's coin label in plain digits; nothing refreshes it yet.
#pragma once

#include "platform/Core/Component.h"
#include "platform/Core/RunState.h"

class Animator;
class Text;

class UIPurchasePageCurrency : public Component {
public:
    // The first live label.
    static inline StaticInstance<UIPurchasePageCurrency, InstanceClaim::FirstLiveWins> Instance;

    Ref<Text> currencyText;
    Ref<Animator> anim;

    // currencyText = balance in plain digits; nothing without a live label.
    static void UpdateCurrency(int balance);
    // Sets the trigger "triggerNotEnoughRuby" on anim.
    static void NotEnoughCurrency();

protected:
    void Awake() override;
};
