/*
 * Decides whether the rating prompt is due, plays its opening and closing, and reports the outcome
 * to analytics. IsToShowDailyRating leaves a mark in isLevelRateShowing, which Rate and Close
 * later turn into the reason they report. Showing the prompt restarts the daily interval, and
 * rating stores a flag that stops later checks from answering true. Both buttons end in IE_Close,
 * which hides the canvas only after the box has zoomed away.
 */
#include "RateService.h"

#include "Components/Helper/Actions.h"
#include "Controller/Controller.h"
#include "Controller/LevelController.h"
#include "Services/AdService/AdService.h"
#include "Services/AnalyticsService.h"
#include "Services/Incentive/Timestamp.h"
#include "platform/Core/Application.h"
#include "platform/Core/Log.h"
#include "platform/Core/Transform.h"
#include "platform/Prefs/PlayerPrefs.h"
#include "platform/Scene/TypeRegistry.h"
#include "platform/Services/ServiceSettings.h"
#include "platform/UI/Canvas.h"
#include "platform/UI/Graphic.h"

namespace {

const RegisterComponent<RateService> registration("RateService", 0, [](auto& t) {
    t.Field("canvas", &RateService::canvas)
        .Field("panel", &RateService::panel)
        .Field("popUpBox", &RateService::popUpBox)
        .Field("debug", &RateService::debug)
        .Field("afterNumOFLevelShowRateUs", &RateService::afterNumOFLevelShowRateUs);
    t.Method("ShowRatingPopUp", &RateService::ShowRatingPopUp);
    t.Method("Rate", &RateService::Rate);
    t.Method("Close", &RateService::Close);
    t.Method("RequestReview", &RateService::RequestReview);
});

const RunStatics resets{RateService::RATE_SHOW_COUNT};

constexpr const char* kLevelReason = "4th level finished";
constexpr const char* kDailyReason = "daily rate";
// What the rating record gets for a rating and for a close.
constexpr int kRated = 5;
constexpr int kClosed = 0;

// The prompt's animation: 0.2 s steps of game time, the box overshooting to 1.1.
constexpr float kStep = 0.2f;
const Vector3 kOvershoot{1.1f, 1.1f, 0};
const Vector3 kShown{1, 1, 0};
const Vector3 kHidden{0, 0, 0};

}  // namespace

void RateService::Awake() {
    Instance.Claim(this);
}

bool RateService::IsAlreadyRated() const {
    return PlayerPrefs::GetInt(ALREADY_RATED) != 0;
}

void RateService::SaveCurrentTime(const std::string& key) {
    Timestamp::Store(key);
}

std::optional<DateTime> RateService::GetTime(const std::string& timeString) const {
    return Timestamp::Parse(timeString);
}

bool RateService::IsToShowDailyRating() {
    // Counted before the tests, so calls that end in false count too.
    ++RATE_SHOW_COUNT;
    if (IsAlreadyRated()) return false;
    // Read before SinceStored runs, so the warning below can quote the text as it was found.
    const std::string stored = PlayerPrefs::GetString(DAILY_RATE_TIME);

    // The level rule needs the level flow; without a hub it cannot be met.
    if (Controller::self && Controller::self->levelController &&
        Controller::self->levelController->GetCurrentLevelIndex() - 1 ==
            afterNumOFLevelShowRateUs) {
        // An index of 4 with afterNumOFLevelShowRateUs at 3 gets here, since 4 - 1 = 3. The match
        // is exact: index 5 goes on to the daily rule.
        isLevelRateShowing = true;
        return true;
    }

    // Nothing stored, or a text that reads as no moment: counting starts from now.
    const std::optional<TimeSpan> since = Timestamp::SinceStored(DAILY_RATE_TIME);
    if (!since) {
        // An empty text just means that no time has been stored and stays quiet; only a text that
        // could not be read is logged.
        if (!stored.empty())
            Debug::LogWarning(std::string("RateService: ") + DAILY_RATE_TIME + " \"" + stored +
                              "\" is not a time; counting from now");
        return false;
    }
    // With debug the limit of 259200 counts seconds, which makes 3 days.
    const double elapsed = debug ? since->TotalSeconds() : since->TotalHours();
    return elapsed >= MAX_HOURS_TO_SHOW_DAILY_RATE;
}

void RateService::ShowRatingPopUp() {
    // Stamped on opening, so the interval restarts even when the player only closes the prompt.
    SaveCurrentTime(DAILY_RATE_TIME);
    StartCoroutine(Open());
}

Routine RateService::Open() {
    popUpBox->SetActive(true);
    canvas->gameObject()->SetActive(true);
    FadePanel(1);
    // Must come before ZoomTo, which takes its start from the scale it finds.
    popUpBox->transform()->localScale = kHidden;
    co_await Actions::ZoomTo(popUpBox, kOvershoot, kStep);
    // Not awaited, so isOpen is set while the box is still settling from 1.1 to 1.
    StartCoroutine(Actions::ZoomTo(popUpBox, kShown, kStep));
    isOpen = true;
}

void RateService::FadePanel(float alpha) {
    // FadeTo starts from the current alpha, so a fade to full first clears it; a panel already at
    // 1 would show no change.
    if (alpha == 1) {
        Color c = panel->color;
        c.a = 0;
        panel->color = c;
    }
    StartCoroutine(Actions::FadeTo(panel, alpha, kStep));
}

std::string RateService::Reason() const {
    return isLevelRateShowing ? kLevelReason : kDailyReason;
}

void RateService::Rate() {
    AnalyticsService::RateUs(Reason(), kRated);
    // Set on the press itself, whatever the player then does in the store.
    SetFlagToRate();
    StartCoroutine(IE_Close());
    RateAction();
}

void RateService::Close() {
    // Without an advertising service there is nobody to ask.
    if (AdService::Instance) AdService::Instance->CheckToShowInterstitialAd({});
    AnalyticsService::RateUs(Reason(), kClosed);
    StartCoroutine(IE_Close());
}

Routine RateService::IE_Close() {
    // Runs beside the zooms: one step of 0.2 s against two awaited ones, so it is done before the
    // canvas is hidden.
    StartCoroutine(Actions::FadeTo(panel, 0, kStep));
    co_await Actions::ZoomTo(popUpBox, kOvershoot, kStep);
    co_await Actions::ZoomTo(popUpBox, kHidden, kStep);
    canvas->gameObject()->SetActive(false);
    isOpen = false;
}

void RateService::SetFlagToRate() {
    PlayerPrefs::SetInt(ALREADY_RATED, 1);
}

void RateService::RateAction() {
    Application::OpenURL(GetURL());
}

std::string RateService::GetURL() {
    const std::string prefix = ServiceSettings::Text("store.linkPrefix");
    if (prefix.empty()) Debug::LogWarning("RateService: the setting store.linkPrefix is not set");
    return prefix + Application::identifier();
}

void RateService::RequestReview() {}
