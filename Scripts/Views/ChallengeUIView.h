// ChallengeUIView: the challenge screen; for now its cards and the badge refresh it is asked for.
#pragma once

#include <vector>

#include "platform/Core/Component.h"

class ChallengeItemView;

// The challenge-screen work gives it its hearts, pop-up and badge.
class ChallengeUIView : public Component {
public:
    // The cards, in screen order.
    std::vector<Ref<ChallengeItemView>> challengeItemViews;

    // Refreshes the new-challenge badge; does nothing yet.
    void CheckToShowNotification();
};
