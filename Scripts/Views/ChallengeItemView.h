// ChallengeItemView: one card of the challenge screen; for now only its index and reward.
#pragma once

#include "platform/Core/Component.h"

// The challenge-screen work gives it its buttons, price and state.
class ChallengeItemView : public Component {
public:
    // The challenge this card plays; the card at position i of the screen's list has index i.
    int index = 0;
    // Coins the challenge pays at its end.
    int reward = 0;
};
