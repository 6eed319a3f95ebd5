/*
 * Decides whether offers are due and keeps the facts behind that in the preference store. Both
 * timed offers go through IsDue, which leaves reading and writing moments to Timestamp; the
 * one-off flags are integers, where a missing key reads 0.
 */
#include "Services/Incentive/IncentiveService.h"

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
    return Timestamp::Parse(timeString).value_or(DateTime::MinValue());
}

bool IncentiveService::IsDue(const std::string& key) {
    // An unreadable text (a damaged store) starts the interval afresh, as an absent one does.
    const std::optional<TimeSpan> since = Timestamp::SinceStored(key);
    // Exactly 6 hours is enough, 5 hours 59 minutes is not. A readable moment is left as it is, so
    // the answer stays true until SaveCurrentTime stores a new one.
    return since && since->TotalHours() >= MAX_HOURS_TO_SHOW_DAILY_OFFER;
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
    // A score of 0 passes too.
    return ScoreManager::score % 10 == 0;
}

Vector3 IncentiveService::GetInitPosition() {
    // The side is chosen before the flip: starting from false, successive calls give x = -400,
    // 400, -400.
    const Vector3 position = isLeft ? Vector3(400, 0, 0) : Vector3(-400, 0, 0);
    isLeft = !isLeft;
    return position;
}
