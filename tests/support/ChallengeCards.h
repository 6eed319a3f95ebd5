// What a challenge card shows, read off its state objects.
#pragma once

#include <string>

#include "Views/ChallengeItemView.h"

namespace test_support {

// The names of the card's shown state objects joined by "+"; "" when none is shown.
inline std::string CardState(const ChallengeItemView& card) {
    std::string shown;
    for (auto* state :
         {&card.unlocked, &card.locked, &card.retry, &card.success, &card.readyUnlock})
        if ((*state)->activeSelf()) shown += (shown.empty() ? "" : "+") + (*state)->name();
    return shown;
}

}  // namespace test_support
