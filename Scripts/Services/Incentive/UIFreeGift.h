// UIFreeGift: the free gift panel: a gift box drops in, opens on a tap and grants one of its
// gift values in coins. The panel's closing is wired in the scene; Back only plays the click.
// Opened as the free gift (OfferAsFreeGift after the opening), its opening starts the free
// gift's 6-hour wait; opened as a reward paid otherwise (a watched video) it leaves the wait alone.
#pragma once

#include <vector>

#include "platform/Core/Component.h"
#include "platform/Core/Routine.h"
#include "platform/Core/RunState.h"

class Animator;
class ParticleSystem;
class Text;

class UIFreeGift : public Component {
public:
    // Seconds of game time of the show.
    static constexpr float kDropTime = 0.2f;
    static constexpr float kLandAfter = 0.17f;
    static constexpr float kSquashTime = 0.1f;
    static constexpr float kOpenWait = 1.0f;
    // Where the box starts, above the panel.
    static constexpr float kDropHeight = 530;

    // Held only while the panel is enabled.
    static inline StaticInstance<UIFreeGift, InstanceClaim::WhileEnabled> Instance;

    Ref<GameObject> backButton;
    Ref<GameObject> tutorial;
    Ref<GameObject> UIGiftBox;
    Ref<GameObject> UIGiftBoxHolder;
    Ref<Text> UIGiftValue;
    Ref<ParticleSystem> coinParticleSystem;
    Ref<Animator> UIGiftBoxAnimator;
    Ref<Animator> UIGiftValueAnimator;  // read by nothing
    // No opening is under way: the box may be opened and Back acts.
    bool isToClose = true;
    // Coins, one picked at random per opening; at least one.
    std::vector<int> giftvalues{20, 20};
    // Set by OfferAsFreeGift for the current showing.
    bool isFreeGift = false;

    // Opens the box unless an opening is under way.
    void OpenGiftBox();
    // This showing of the panel is the free gift: its opening takes it (stores the moment and
    // the first-time flag). Bound after the call that shows the panel; cleared when it hides.
    void OfferAsFreeGift();
    // The click, unless an opening is under way.
    void Back();
    // Grants one of giftvalues in coins and shows it.
    void GetRandomGiftValue();

    Routine ShowGiftBox();
    Routine StartToOpen();

protected:
    void OnEnable() override;
    void OnDisable() override;
};
