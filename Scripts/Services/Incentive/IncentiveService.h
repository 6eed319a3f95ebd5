// IncentiveService: the offer bookkeeping: when an offer was last taken (a Timestamp text in the
// preference store), whether the first free gift has been taken, whether the social page was
// liked, and the tests that tell whether an offer is due again.
#pragma once

#include <optional>
#include <string>

#include "platform/Core/Clock.h"
#include "platform/Core/Component.h"
#include "platform/Core/RunState.h"
#include "platform/Math/Vector3.h"

class IncentiveService : public Component {
public:
    static constexpr const char* DAILY_OFFER_TIME = "DAILY_OFFER_TIME";
    static constexpr const char* FIRST_TIME_OFFER = "FIRST_TIME_OFFER";
    // Hours from one offer to the next.
    static constexpr int MAX_HOURS_TO_SHOW_DAILY_OFFER = 6;
    static constexpr const char* DAILY_RATE_TIME = "DAILY_RATE_TIME";
    static constexpr int MAX_HOURS_TO_SHOW_DAILY_RATE = 24;  // read by nothing
    static constexpr const char* IS_LIKED = "incentive_is_liked";

    // The first live service; read by nothing.
    static inline StaticInstance<IncentiveService, InstanceClaim::FirstLiveWins> Instance;

    // The side of the next offer box, flipped by GetInitPosition.
    bool isLeft = false;

    // Stores the Timestamp text of the local time now under `key`.
    static void SaveCurrentTime(const std::string& key);
    // The moment of a Timestamp text; DateTime::MinValue() when the text is not one.
    static DateTime GetTime(const std::string& timeString);
    // Whether 6 hours have passed since the moment stored under "DAILY_OFFER_TIME" (or
    // "DAILY_RATE_TIME"). With no readable moment stored, stores now and answers false.
    bool IsToShowDailyOffer();
    bool IsToShowRateOffer();
    // Until the first free gift is taken.
    bool IsToShowFirstTimeOffer() const;
    // The free gift's wait: zero while a gift is due (the first one, then 6 hours after the
    // last one taken), else the time left. Both gift buttons and the gift handler ask it.
    // Starts the wait afresh (stores now) when the stored moment is missing, unreadable or
    // later than now (a clock set back), so a wait never exceeds 6 hours.
    static TimeSpan FreeGiftTimeLeft();
    static bool IsFreeGiftDue() { return FreeGiftTimeLeft() <= TimeSpan(); }
    // Stores 1 under "FIRST_TIME_OFFER".
    static void SetFlagToFirstTimeOffer();
    static bool IsSocialPageLiked();
    static void SetFlagToSocialPageLiked();
    // The running score is a multiple of 10.
    static bool IsToGiveStar();
    // (400, 0, 0) when isLeft, else (-400, 0, 0); then flips isLeft.
    Vector3 GetInitPosition();
    bool IsAllDisabled() const { return false; }
    void CheckOffer() {}
    void DisableOfferBoxes() {}
    void ShowCoinGetEffect() {}

protected:
    void Awake() override;

private:
    static bool IsDue(const std::string& key);
    // The time since the moment stored under `key`; nothing (now stored) when none can count.
    static std::optional<TimeSpan> SinceOffer(const std::string& key);
};
