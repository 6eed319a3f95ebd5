/*
 * Decides when timed offers are due from moments and flags kept in the preference store.
 * SinceOffer is the common step: it reads the time elapsed since a stored moment, and both IsDue
 * and FreeGiftTimeLeft build on it. Asking can therefore write to the store, when the stored
 * moment lies in the future.
 */
#include "Services/Incentive/IncentiveService.h"

#include <algorithm>

#include "Services/Incentive/Timestamp.h"
#include "Services/ScoreManager.h"
#include "platform/Prefs/PlayerPrefs.h"
#include "platform/Scene/TypeRegistry.h"

namespace {
const RegisterComponent<IncentiveService> registration("IncentiveService", 0, [](auto& t) {
    t.Field("isLeft", &IncentiveService::isLeft);
});
}  // namespace

void IncentiveService::Awake() {
    Instance.Claim(this);
}

void IncentiveService::SaveCurrentTime(const std::string& key) {
    Timestamp::Store(key);
}

DateTime IncentiveService::GetTime(const std::string& timeString) {
    // Unreadable text yields the earliest date instead of an error.
    return Timestamp::Parse(timeString).value_or(DateTime::MinValue());
}

std::optional<TimeSpan> IncentiveService::SinceOffer(const std::string& key) {
    // An unreadable text (a damaged store) starts the interval afresh, as an absent one does;
    // so does a moment in the future, or a clock set back a week would hold the gift a week.
    const std::optional<TimeSpan> since = Timestamp::SinceStored(key);
    if (since && *since < TimeSpan()) {
        Timestamp::Store(key);
        return std::nullopt;
    }
    return since;
}

bool IncentiveService::IsDue(const std::string& key) {
    const std::optional<TimeSpan> since = SinceOffer(key);
    // With no usable moment the answer is false, so an offer whose time was never stored is not
    // due.
    return since && since->TotalHours() >= MAX_HOURS_TO_SHOW_DAILY_OFFER;
}

TimeSpan IncentiveService::FreeGiftTimeLeft() {
    // Until the first-time flag is set the gift is due at once, whatever moment is stored.
    if (PlayerPrefs::GetInt(FIRST_TIME_OFFER) == 0) return TimeSpan();
    const TimeSpan interval = TimeSpan::FromParts(0, MAX_HOURS_TO_SHOW_DAILY_OFFER, 0, 0);
    const std::optional<TimeSpan> since = SinceOffer(DAILY_OFFER_TIME);
    if (!since) return interval;
    // With a 6-hour interval, 2 hours elapsed leaves 4; 7 hours elapsed would give -1 and is
    // clamped to zero, which callers read as due.
    return std::max(TimeSpan(), interval - *since);
}

bool IncentiveService::IsToShowDailyOffer() {
    return IsDue(DAILY_OFFER_TIME);
}

bool IncentiveService::IsToShowRateOffer() {
    return IsDue(DAILY_RATE_TIME);
}

bool IncentiveService::IsToShowFirstTimeOffer() const {
    return PlayerPrefs::GetInt(FIRST_TIME_OFFER) == 0;
}

void IncentiveService::SetFlagToFirstTimeOffer() {
    PlayerPrefs::SetInt(FIRST_TIME_OFFER, 1);
}

bool IncentiveService::IsSocialPageLiked() {
    return PlayerPrefs::GetInt(IS_LIKED) == 1;
}

void IncentiveService::SetFlagToSocialPageLiked() {
    PlayerPrefs::SetInt(IS_LIKED, 1);
}

bool IncentiveService::IsToGiveStar() {
    // True for 0 as well as for 10 or 20.
    return ScoreManager::score % 10 == 0;
}

Vector3 IncentiveService::GetInitPosition() {
    const Vector3 position = isLeft ? Vector3(400, 0, 0) : Vector3(-400, 0, 0);
    // Flipping after the position is chosen makes successive calls alternate sides, starting from
    // the side the scene's isLeft selects.
    isLeft = !isLeft;
    return position;
}
