// IncentiveService: the offer bookkeeping: when an offer was last taken (a Timestamp text in the
// preference store) and whether the first free gift has been taken.
#pragma once

#include <string>

#include "platform/Core/Component.h"

// The gift work adds the 6-hour tests, the liked flag and the offer-box side.
class IncentiveService : public Component {
public:
    static constexpr const char* DAILY_OFFER_TIME = "DAILY_OFFER_TIME";
    static constexpr const char* FIRST_TIME_OFFER = "FIRST_TIME_OFFER";

    // Stores the Timestamp text of the local time now under `key`.
    static void SaveCurrentTime(const std::string& key);
    // Stores 1 under "FIRST_TIME_OFFER".
    static void SetFlagToFirstTimeOffer();
};
