/*
 * Polls IncentiveService for the time left on every update and derives the whole button state from
 * that one value, so brightness, pressability and labels cannot disagree. Refreshing in OnEnable
 * as well sets the state as soon as the button is enabled.
 */
#include "Services/Incentive/FreeGiftOffer.h"

#include <algorithm>

#include "Services/Helper.h"
#include "Services/Incentive/IncentiveService.h"
#include "platform/Scene/TypeRegistry.h"
#include "platform/UI/Canvas.h"
#include "platform/UI/Graphic.h"

namespace {
const RegisterComponent<FreeGiftOffer> registration("FreeGiftOffer", 0, [](auto& t) {
    t.Field("group", &FreeGiftOffer::group);
    t.Field("readyLabel", &FreeGiftOffer::readyLabel);
    t.Field("timer", &FreeGiftOffer::timer);
    t.Field("timeLeftText", &FreeGiftOffer::timeLeftText);
});

std::string TwoDigits(int64_t n) {
    return (n < 10 ? "0" : "") + std::to_string(n);
}
}  // namespace

std::string FreeGiftOffer::FormatTimeLeft(TimeSpan left) {
    // Adding one tick less than a second rounds up: 21551.2 s becomes 21552, shown as 5:59:12.
    // Negative spans clamp to 0.
    const int64_t seconds = std::max<int64_t>(
        0, (left.Ticks() + TimeSpan::kTicksPerSecond - 1) / TimeSpan::kTicksPerSecond);
    return std::to_string(seconds / 3600) + ":" + TwoDigits(seconds / 60 % 60) + ":" +
           TwoDigits(seconds % 60);
}

void FreeGiftOffer::OnEnable() {
    Refresh();
}

void FreeGiftOffer::Update() {
    Refresh();
}

void FreeGiftOffer::Refresh() {
    const TimeSpan left = IncentiveService::FreeGiftTimeLeft();
    const bool due = left <= TimeSpan();
    if (group) {
        group->alpha = due ? 1.0f : kWaitingAlpha;
        group->interactable = due;
    }
    Helper::SetActive(readyLabel, due);
    Helper::SetActive(timer, !due);
    // The text is left stale once the gift is due, since the timer is hidden then.
    if (!due) Helper::SetText(timeLeftText, FormatTimeLeft(left));
}
