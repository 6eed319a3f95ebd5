/*
 * Plays the part of an ad SDK on the desktop: loads end after a timer, ads are drawn as test
 * screens, and outcomes go to the game through the event delegates. A request changes the record
 * of its ad unit or of the banner, and Later reports the result afterwards, so handlers run
 * outside the request that caused them. A full-screen unit goes from Loading to Ready or Failed,
 * and showing it takes it back to NotLoaded. Tick runs before each update and moves the showing
 * ad, the banner refresh and the debugger along. The addresses of showing_, banner_ and debugger_
 * serve as owner tokens for pointer capture, and those of showing_ and debugger_ also for the game
 * pause.
 */
#include "platform/Services/DesktopAdMediation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/Core/Application.h"
#include "platform/Core/FrameSystems.h"
#include "platform/Core/GamePause.h"
#include "platform/Core/Log.h"
#include "platform/Core/SceneObjects.h"
#include "platform/Core/Time.h"
#include "platform/Input/Input.h"
#include "platform/Services/SdkCallLog.h"
#include "platform/Services/SdkTimers.h"
#include "platform/Services/ServiceSettings.h"
#include "platform/Services/StandInScreen.h"
#include "platform/UI/Graphic.h"
#include "platform/UI/RectTransform.h"

namespace {

constexpr const char* kSdk = "ad_mediation";
constexpr const char* kNetwork = "Desktop test network";

// Defaults of the stand-in's behaviour (seconds, and a fill rate 0..1).
constexpr double kInitDelay = 0.3;
constexpr double kLoadDelay = 0.5;
constexpr double kFillRate = 1.0;
constexpr double kCloseButtonAfter = 2.0;
// Counted from the moment the interstitial is displayed, and used in batch mode only.
constexpr double kHeadlessCloseAfter = 3.0;
constexpr double kRewardedDuration = 5.0;
constexpr double kRewardedHeadlessCloseAfter = 1.0;  // after the reward
constexpr double kBannerRefreshInterval = 30.0;

// Error codes of the stand-in's reports.
constexpr int kNotInitialised = 1;
constexpr int kForcedLoadFailure = 2;
constexpr int kAnotherAdShowing = 3;
constexpr int kNotReady = 4;
constexpr int kForcedDisplayFailure = 5;
constexpr int kNoFill = 204;

// The instance that Tick is called on: the one constructed last, or null when that one is gone.
DesktopAdMediation* active = nullptr;

// Registers one frame callback for the whole process during static initialisation. It looks active
// up on each frame, so a later instance needs no registration of its own.
const bool registered = [] {
    platform::RegisterFrameSystem(FramePhase::BeforeUpdate, [] {
        if (active) active->Tick();
    });
    return true;
}();

// The result is a part of the settings paths as well as of the log lines, so a changed spelling
// here would no longer find the existing settings.
const char* KeyOf(DesktopAdMediation::Format f) {
    switch (f) {
        case DesktopAdMediation::Format::Interstitial:
            return "interstitial";
        case DesktopAdMediation::Format::Rewarded:
            return "rewarded";
        case DesktopAdMediation::Format::Banner:
            return "banner";
    }
    return "";
}

const char* TitleOf(DesktopAdMediation::Format f) {
    switch (f) {
        case DesktopAdMediation::Format::Interstitial:
            return "Interstitial";
        case DesktopAdMediation::Format::Rewarded:
            return "Rewarded video";
        case DesktopAdMediation::Format::Banner:
            return "Banner";
    }
    return "";
}

// The format texts are the three that AdInfo::adFormat lists; they differ from the keys used for
// settings and logs.
AdInfo InfoOf(const std::string& unitId, DesktopAdMediation::Format f) {
    const char* format = f == DesktopAdMediation::Format::Interstitial ? "INTER"
                         : f == DesktopAdMediation::Format::Rewarded   ? "REWARDED"
                                                                       : "BANNER";
    return {unitId, format, kNetwork};
}

double Seconds(const std::string& path, double fallback) {
    return ServiceSettings::Seconds("standIns.adMediation." + path, fallback);
}

// For example, Rewarded with the name "duration" reads standIns.adMediation.rewarded.duration and
// gives the fallback to ServiceSettings.
double FormatSeconds(DesktopAdMediation::Format f, const char* name, double fallback) {
    return Seconds(std::string(KeyOf(f)) + "." + name, fallback);
}

// The fallback is false, so a forced failure has to be switched on in the settings.
bool FormatFlag(DesktopAdMediation::Format f, const char* name) {
    return ServiceSettings::Flag(std::string("standIns.adMediation.") + KeyOf(f) + "." + name,
                                 false);
}

double FillRate(DesktopAdMediation::Format f) {
    const double r = ServiceSettings::Number(
        std::string("standIns.adMediation.") + KeyOf(f) + ".fillRate", kFillRate);
    // The finite test comes first because clamp would let a NaN through. A rate of 1.5 becomes 1,
    // and a negative one becomes 0.
    return std::isfinite(r) ? std::clamp(r, 0.0, 1.0) : kFillRate;
}

// Whether load number n (from 0) fills at rate r: the fills spread evenly, the first one first.
bool Fills(long long n, double r) {
    // The number of fills among the first n loads is n * r rounded up, and a load fills when it
    // raises that number. At r = 0.5 the numbers after 1, 2 and 3 loads are 1, 1 and 2, so loads 0
    // and 2 fill and load 1 does not. The epsilon absorbs rounding: 0.07 * 100 comes out just
    // above 7 and would otherwise round up to 8.
    const double eps = 1e-9;
    return std::ceil(static_cast<double>(n + 1) * r - eps) >
           std::ceil(static_cast<double>(n) * r - eps);
}

const char* StateText(DesktopAdMediation::LoadState s) {
    switch (s) {
        case DesktopAdMediation::LoadState::NotLoaded:
            return "Not loaded";
        case DesktopAdMediation::LoadState::Loading:
            return "Loading";
        case DesktopAdMediation::LoadState::Ready:
            return "Ready";
        case DesktopAdMediation::LoadState::Failed:
            return "Failed";
    }
    return "";
}

// "#rrggbbaa".
std::string ColorText(Color c) {
    const Color32 bytes = c;
    // Ten characters hold the hash, eight hex digits and the terminating zero.
    char text[10];
    std::snprintf(text, sizeof text, "#%02x%02x%02x%02x", bytes.r, bytes.g, bytes.b, bytes.a);
    return text;
}

// The line of the call log for a report the game is handed, so an ad's whole life reads there.
SdkRecord ReportParams(const std::string& unitId, const AdErrorInfo* error = nullptr) {
    SdkRecord params{{"adUnitId", unitId}};
    // Without an error the two error fields are left out altogether, so a success line carries the
    // unit id alone.
    if (error) {
        params.Set("errorCode", static_cast<long long>(error->code));
        params.Set("errorMessage", error->message);
    }
    return params;
}

// The prefix ends in a dot, ready for ReportName to append the event: "Rewarded." and
// "OnAdHiddenEvent" give "Rewarded.OnAdHiddenEvent".
const char* EventsName(DesktopAdMediation::Format f) {
    switch (f) {
        case DesktopAdMediation::Format::Interstitial:
            return "Interstitial.";
        case DesktopAdMediation::Format::Rewarded:
            return "Rewarded.";
        case DesktopAdMediation::Format::Banner:
            return "Banner.";
    }
    return "";
}

std::string ReportName(DesktopAdMediation::Format f, const char* event) {
    return std::string(EventsName(f)) + event;
}

}  // namespace

DesktopAdMediation::DesktopAdMediation() {
    active = this;
}

DesktopAdMediation::~DesktopAdMediation() {
    // A replacement can be constructed before this instance is destroyed and has then taken over
    // active already. Clearing it without the test would stop the frames of the new one.
    if (active == this) active = nullptr;
    // Replaced by Install while a screen is up: the game must not stay paused or blocked.
    for (const void* owner :
         {static_cast<const void*>(&showing_), static_cast<const void*>(&debugger_)}) {
        PointerCapture::Release(owner);
        GamePause::Release(owner);
    }
}

void DesktopAdMediation::Later(double seconds, std::function<void()> call) {
    // A stand-in replaced by Install while its calls are pending never gets them.
    SdkTimers::After(seconds, [life = std::weak_ptr<char>(life_), call = std::move(call)] {
        // The callbacks capture this, so the token has to be tested before the call. Once life_
        // has gone with its owner, the timer may still fire but does nothing.
        if (!life.expired()) call();
    });
}

void DesktopAdMediation::ResetRun() {
    // The base class drops the registered handlers; the lines after it clear what this class
    // keeps.
    AdMediation::ResetRun();
    initialised_ = false;
    // units_ and unitOrder_ are cleared together, since the debugger looks up each id of
    // unitOrder_ in units_ and expects to find it.
    units_.clear();
    unitOrder_.clear();
    showing_ = Showing{};
    banner_ = BannerSlot{};
    debugger_ = Debugger{};
}

// ---- initialisation ---------------------------------------------------------------------------

void DesktopAdMediation::SetSdkKey(const std::string& sdkKey) {
    // Only the length of the key is logged, so its text does not reach the call log. The key is
    // neither stored nor checked.
    SdkCallLog::Append(kSdk, "SetSdkKey", {},
                       {{"keyLength", static_cast<long long>(sdkKey.size())}});
}

void DesktopAdMediation::InitializeSdk() {
    SdkCallLog::Append(kSdk, "InitializeSdk");
    Later(Seconds("initDelay", kInitDelay), [this] {
        // The flag is set before the event goes out, so a handler that asks for an ad at once
        // works with an initialised SDK.
        initialised_ = true;
        Debug::Log("ad_mediation: initialised (desktop test mode)");
        SdkCallLog::Append(kSdk, "OnSdkInitializedEvent", {},
                           {{"isSuccessfullyInitialized", true}});
        OnSdkInitializedEvent.Invoke(SdkConfiguration{true});
    });
}

// ---- loading ----------------------------------------------------------------------------------

void DesktopAdMediation::LoadInterstitial(const std::string& adUnitId) {
    Load(adUnitId, Format::Interstitial);
}
void DesktopAdMediation::LoadRewardedAd(const std::string& adUnitId) {
    Load(adUnitId, Format::Rewarded);
}

void DesktopAdMediation::Load(const std::string& adUnitId, Format format) {
    SdkCallLog::Append(kSdk, format == Format::Interstitial ? "LoadInterstitial" : "LoadRewardedAd",
                       {}, {{"adUnitId", adUnitId}});
    // An id that is already known keeps its record, including the count of loads on which the fill
    // pattern depends.
    auto [it, fresh] = units_.try_emplace(adUnitId);
    // Each id enters the order list once, at its first request; this gives the debugger its rows.
    if (fresh) unitOrder_.push_back(adUnitId);
    Unit& unit = it->second;
    // A request for a unit that is still loading is absorbed: the pending timer goes on and
    // reports once. A Ready unit is loaded anew and is not ready again until that load ends.
    if (unit.state == LoadState::Loading) return;
    unit.format = format;
    unit.state = LoadState::Loading;
    // The id is captured by value and looked up again when the timer ends, because the record may
    // be gone by then.
    Later(FormatSeconds(format, "loadDelay", kLoadDelay),
          [this, adUnitId] { FinishLoad(adUnitId); });
}

void DesktopAdMediation::FinishLoad(const std::string& adUnitId) {
    auto it = units_.find(adUnitId);
    // A run reset may have removed the unit, or its state may have moved on. The load then ends
    // without a state change or an event.
    if (it == units_.end() || it->second.state != LoadState::Loading) return;
    Unit& unit = it->second;
    // Copied, because a handler called further down may ask for another load and change the
    // record.
    const Format format = unit.format;
    AdErrorInfo error;
    // Tested when the load ends, not when it is requested. With the defaults, a load requested
    // together with InitializeSdk ends at 0.5 s, after initialisation at 0.3 s, and passes. With a
    // load delay of 0.2 s it would fail here.
    if (!initialised_) {
        error = {kNotInitialised, "The SDK is not initialised"};
    } else if (FormatFlag(format, "forceLoadFailure")) {
        error = {kForcedLoadFailure, "Load failure forced by the test settings"};
    } else if (!Fills(unit.loads++, FillRate(format))) {
        // The load count rises only when the fill test is reached, so uninitialised and forced
        // failures do not shift the pattern. At a fill rate of 0.5 the first counted load of a
        // unit succeeds and the second ends here.
        error = {kNoFill, "No fill"};
    }
    // Zero means no error, so the error constants must stay non-zero.
    const bool failed = error.code != 0;
    // The state is final before any event goes out. A handler that loads the unit again finds it
    // Ready or Failed; were it still Loading, Load would ignore the request.
    unit.state = failed ? LoadState::Failed : LoadState::Ready;
    Debug::Log(std::string("ad_mediation: ") + KeyOf(format) + " " + adUnitId +
               (failed ? " failed to load: " + error.description() : " loaded"));
    SdkCallLog::Append(kSdk, ReportName(format, failed ? "OnAdLoadFailedEvent" : "OnAdLoadedEvent"),
                       {}, ReportParams(adUnitId, failed ? &error : nullptr));
    if (format == Format::Banner) {
        // The banner may belong to another unit by now. The load is still reported, but what is on
        // screen stays as it is.
        if (banner_.unitId == adUnitId) {
            // Set on success and not cleared on failure, so a failed refresh leaves the earlier
            // creative in view.
            if (!failed) banner_.filled = true;
            // The refresh interval runs from the end of a load. With the defaults, successive
            // loads of a visible banner end about 30.5 s apart: 30 s of waiting and 0.5 s of
            // loading.
            banner_.loadedAt = Time::realtimeAsDouble();
            UpdateBanner();
        }
        // The handlers receive the address of a local variable, so they must copy what they want
        // to keep.
        if (failed)
            Banner.OnAdLoadFailedEvent.Invoke(adUnitId, &error);
        else
            Banner.OnAdLoadedEvent.Invoke(adUnitId, InfoOf(adUnitId, format));
        return;
    }
    if (failed)
        EventsOf(format).OnAdLoadFailedEvent.Invoke(adUnitId, &error);
    else
        EventsOf(format).OnAdLoadedEvent.Invoke(adUnitId, InfoOf(adUnitId, format));
}

bool DesktopAdMediation::Ready(const std::string& adUnitId, Format format) const {
    auto it = units_.find(adUnitId);
    // The format has to match too: an id loaded as an interstitial is not ready as a rewarded
    // video.
    return it != units_.end() && it->second.format == format &&
           it->second.state == LoadState::Ready;
}

bool DesktopAdMediation::IsInterstitialReady(const std::string& adUnitId) const {
    return Ready(adUnitId, Format::Interstitial);
}
bool DesktopAdMediation::IsRewardedAdReady(const std::string& adUnitId) const {
    return Ready(adUnitId, Format::Rewarded);
}

DesktopAdMediation::LoadState DesktopAdMediation::StateOf(const std::string& adUnitId) const {
    auto it = units_.find(adUnitId);
    // An unknown id reads the same as one whose ad has been used up.
    return it == units_.end() ? LoadState::NotLoaded : it->second.state;
}

FullscreenAdEvents& DesktopAdMediation::EventsOf(Format format) {
    if (format == Format::Rewarded) return Rewarded;
    // Every format but Rewarded ends up here, and banners have an event set of another type.
    // FinishLoad therefore deals with banners before it calls this.
    return Interstitial;
}

// ---- full-screen ads --------------------------------------------------------------------------

void DesktopAdMediation::ShowInterstitial(const std::string& adUnitId) {
    Show(adUnitId, Format::Interstitial);
}
void DesktopAdMediation::ShowRewardedAd(const std::string& adUnitId) {
    Show(adUnitId, Format::Rewarded);
}

void DesktopAdMediation::Show(const std::string& adUnitId, Format format) {
    SdkCallLog::Append(kSdk, format == Format::Interstitial ? "ShowInterstitial" : "ShowRewardedAd",
                       {}, {{"adUnitId", adUnitId}});
    const AdInfo info = InfoOf(adUnitId, format);
    AdErrorInfo error;
    // The checks run from the screen to the unit. An ad refused because another one is up keeps
    // its Ready state and can be shown later without a new load.
    if (!showing_.unitId.empty()) {
        error = {kAnotherAdShowing, "Another ad is showing"};
    } else if (!Ready(adUnitId, format)) {
        error = {kNotReady, "No ad is ready for this unit"};
    } else if (FormatFlag(format, "forceDisplayFailure")) {
        // A forced display failure uses the ad up as a real display would, so the unit needs
        // another load before it can be shown.
        units_[adUnitId].state = LoadState::NotLoaded;
        error = {kForcedDisplayFailure, "Display failure forced by the test settings"};
    }
    if (error.code != 0) {
        Debug::Log(std::string("ad_mediation: ") + KeyOf(format) + " " + adUnitId +
                   " failed to display: " + error.description());
        // The error is captured by value because Show has returned by the time it is reported. The
        // pointer given to the handlers refers to the copy inside the callback.
        Later(0, [this, format, adUnitId, error, info] {
            SdkCallLog::Append(kSdk, ReportName(format, "OnAdDisplayFailedEvent"), {},
                               ReportParams(adUnitId, &error));
            EventsOf(format).OnAdDisplayFailedEvent.Invoke(adUnitId, &error, info);
        });
        return;
    }
    // Showing uses the ad up. The game may load the unit again while this ad is still on screen.
    units_[adUnitId].state = LoadState::NotLoaded;
    // Starts from an empty record so that no widget or reward time of an earlier ad carries over.
    showing_ = Showing{};
    showing_.unitId = adUnitId;
    showing_.format = format;
    // Taken before BuildFullscreen, which already works out the elapsed time from it for the first
    // texts.
    showing_.shownAt = Time::realtimeAsDouble();
    BuildFullscreen();
    // Held until EndFullscreen or the destructor releases it under the same address.
    PointerCapture::Acquire(&showing_);
    GamePause::Hold(&showing_);  // the game below stands still, as an app behind an ad
    Later(0, [this, format, adUnitId, info] {
        SdkCallLog::Append(kSdk, ReportName(format, "OnAdDisplayedEvent"), {},
                           ReportParams(adUnitId));
        EventsOf(format).OnAdDisplayedEvent.Invoke(adUnitId, info);
    });
}

void DesktopAdMediation::BuildFullscreen() {
    const bool rewarded = showing_.format == Format::Rewarded;
    GameObject* root =
        StandInScreen::Create(rewarded ? "Test Rewarded Video" : "Test Interstitial",
                              StandInScreen::kFullscreenAdOrder, StandInScreen::kSlate);
    auto* r = root->GetComponent<RectTransform>();
    // Has to be stored before the StepFullscreen call at the end, which shows nothing while there
    // is no view.
    showing_.view = root;

    RectTransform* badge =
        StandInScreen::Box(r, "Badge", {0, 1}, {0, 1}, {136, 44}, {88, -44}, StandInScreen::kTeal);
    StandInScreen::Label(badge, "Label", "Test Ad", 22, StandInScreen::kWhite, true);

    RectTransform* close = StandInScreen::Box(r, "Close", {1, 1}, {1, 1}, {76, 76}, {-56, -56},
                                              StandInScreen::kSlateLight);
    StandInScreen::Label(close, "Label", "\u00d7", 48, StandInScreen::kWhite, true);
    StandInScreen::MakeButton(close, [this] { CloseFullscreenAd(); });
    showing_.closeButton = close->gameObject();
    // An interstitial hides its close button and counts down in its place. A rewarded video can be
    // closed from the start; closing it early reports it hidden without a reward.
    if (!rewarded) {
        close->gameObject()->SetActive(false);
        showing_.closeTimer = StandInScreen::Label(r, "Close Timer", "", 24, StandInScreen::kMuted,
                                                   false, TextAnchor::UpperRight, {-24, -40});
    }

    StandInScreen::Label(r, "Title", "TEST AD", 76, StandInScreen::kWhite, true,
                         TextAnchor::MiddleCenter, {0, 200});
    StandInScreen::Label(r, "Format", TitleOf(showing_.format), 32, StandInScreen::kTeal, false,
                         TextAnchor::MiddleCenter, {0, 126});
    StandInScreen::Label(r, "Unit", showing_.unitId, 22, StandInScreen::kMuted, false,
                         TextAnchor::MiddleCenter, {0, 84});

    if (!rewarded) {
        RectTransform* creative =
            StandInScreen::Box(r, "Creative", {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 220}, {0, -90},
                               StandInScreen::kSlateLight);
        StandInScreen::Box(creative, "Accent", {0, 1}, {1, 1}, {0, 8}, {0, -4},
                           StandInScreen::kTeal);
        StandInScreen::Label(creative, "Title", "Sample creative", 30, StandInScreen::kWhite, true,
                             TextAnchor::MiddleCenter, {0, 18});
        StandInScreen::Label(creative, "Hint", "LEARN MORE reports a click", 20,
                             StandInScreen::kMuted, false, TextAnchor::MiddleCenter, {0, -26});
    }
    if (rewarded) {
        RectTransform* dial = StandInScreen::Box(r, "Countdown", {0.5f, 0.5f}, {0.5f, 0.5f},
                                                 {180, 180}, {0, -60}, StandInScreen::kSlateLight);
        showing_.countdown =
            StandInScreen::Label(dial, "Seconds", "", 96, StandInScreen::kTeal, true);
        showing_.hint =
            StandInScreen::Label(r, "Hint", "Reward when the video ends", 24, StandInScreen::kMuted,
                                 false, TextAnchor::MiddleCenter, {0, -186});
        RectTransform* track = StandInScreen::Box(r, "Progress", {0.5f, 0.5f}, {0.5f, 0.5f},
                                                  {400, 16}, {0, -232}, StandInScreen::kSlateLight);
        RectTransform* fill =
            StandInScreen::Box(track, "Fill", {0, 0}, {1, 1}, {0, 0}, {0, 0}, StandInScreen::kTeal);
        auto* bar = fill->GetComponent<Image>();
        // The bar grows through fillAmount, from 0 to 1, which StepFullscreen sets from the
        // elapsed part of the duration.
        bar->type = Image::Type::Filled;
        bar->fillMethod = Image::FillMethod::Horizontal;
        bar->fillOrigin = 0;
        bar->fillAmount = 0;
        showing_.progress = bar;
    }

    RectTransform* learn = StandInScreen::Box(r, "Learn More", {0.5f, 0}, {0.5f, 0}, {320, 88},
                                              {0, 170}, StandInScreen::kTeal);
    StandInScreen::Label(learn, "Label", "LEARN MORE", 32, StandInScreen::kWhite, true);
    StandInScreen::MakeButton(learn, [this] { ClickFullscreenAd(); });
    RectTransform* footer =
        StandInScreen::Box(r, "Footer", {0, 0}, {1, 0}, {0, 60}, {0, 60}, Color::clear);
    StandInScreen::Label(footer, "Label", "Desktop test ad: no advertiser is paid", 18,
                         StandInScreen::kMuted, false);
    // Called with false so that the ad cannot end while it is being built. With a headless close
    // delay of 0, an interstitial in batch mode would otherwise close here, and Show would then
    // take the pointer and the pause for an ad that is gone.
    StepFullscreen(false);  // the countdown texts from the first frame on
}

void DesktopAdMediation::EndFullscreen() {
    // The view may have been destroyed from outside already; the pointer and the pause are
    // released either way.
    if (GameObject* view = showing_.view.TryGet()) DestroyImmediate(view);
    PointerCapture::Release(&showing_);
    GamePause::Release(&showing_);
    // An empty unitId is the mark of no ad showing, which lets the next Show through.
    showing_ = Showing{};
}

void DesktopAdMediation::CloseFullscreenAd() {
    // Makes a repeated close harmless: the second call finds no ad and reports nothing.
    if (showing_.unitId.empty()) return;
    // Copied first, because EndFullscreen empties showing_ and the report still needs both values.
    const std::string unitId = showing_.unitId;
    const Format format = showing_.format;
    Debug::Log(std::string("ad_mediation: ") + KeyOf(format) + " " + unitId + " closed");
    // The screen is gone before OnAdHiddenEvent is raised, so a handler can show the next ad
    // straight away.
    EndFullscreen();
    Later(0, [this, format, unitId] {
        SdkCallLog::Append(kSdk, ReportName(format, "OnAdHiddenEvent"), {}, ReportParams(unitId));
        EventsOf(format).OnAdHiddenEvent.Invoke(unitId, InfoOf(unitId, format));
    });
}

void DesktopAdMediation::ClickFullscreenAd() {
    if (showing_.unitId.empty()) return;
    // A click only reports itself. The ad stays up, its clock runs on, and each further click is
    // reported again.
    const std::string unitId = showing_.unitId;
    const Format format = showing_.format;
    Debug::Log(std::string("ad_mediation: ") + KeyOf(format) + " " + unitId + " clicked");
    Later(0, [this, format, unitId] {
        SdkCallLog::Append(kSdk, ReportName(format, "OnAdClickedEvent"), {}, ReportParams(unitId));
        EventsOf(format).OnAdClickedEvent.Invoke(unitId, InfoOf(unitId, format));
    });
}

// ---- banner -----------------------------------------------------------------------------------

void DesktopAdMediation::CreateBanner(const std::string& adUnitId, BannerPosition position) {
    SdkCallLog::Append(
        kSdk, "CreateBanner", {},
        {{"adUnitId", adUnitId},
         {"position", position == BannerPosition::BottomCenter ? "bottom_center" : "top_center"}});
    // There is one banner slot, so a new banner replaces the old one whatever its unit was.
    if (GameObject* old = banner_.view.TryGet()) DestroyImmediate(old);
    PointerCapture::Release(&banner_);
    banner_ = BannerSlot{};
    // Set before BuildBanner, which writes the id into the label.
    banner_.unitId = adUnitId;
    BuildBanner();
    auto [it, fresh] = units_.try_emplace(adUnitId);
    if (fresh) unitOrder_.push_back(adUnitId);
    it->second.format = Format::Banner;
    // Creating a banner also starts its first load; the game does not ask for one. ShowBanner may
    // come before or after that load ends.
    it->second.state = LoadState::Loading;
    Later(FormatSeconds(Format::Banner, "loadDelay", kLoadDelay),
          [this, adUnitId] { FinishLoad(adUnitId); });
}

void DesktopAdMediation::SetBannerBackgroundColor(const std::string& adUnitId, Color color) {
    SdkCallLog::Append(kSdk, "SetBannerBackgroundColor", {},
                       {{"adUnitId", adUnitId}, {"color", ColorText(color)}});
    // Calls for a unit that is not in the slot are logged and otherwise ignored, so a colour has
    // to be set after CreateBanner.
    if (adUnitId != banner_.unitId) return;
    banner_.background = color;
    UpdateBanner();
}

void DesktopAdMediation::ShowBanner(const std::string& adUnitId) {
    SdkCallLog::Append(kSdk, "ShowBanner", {}, {{"adUnitId", adUnitId}});
    if (adUnitId != banner_.unitId) return;
    // Only the wish is recorded here. It is independent of the load: if nothing has filled yet,
    // the bare strip appears first and the creative joins it when FinishLoad succeeds.
    banner_.shown = true;
    UpdateBanner();
}

void DesktopAdMediation::HideBanner(const std::string& adUnitId) {
    SdkCallLog::Append(kSdk, "HideBanner", {}, {{"adUnitId", adUnitId}});
    if (adUnitId != banner_.unitId) return;
    // The slot, its creative and its load state are kept, so ShowBanner can bring the same banner
    // back without a load.
    banner_.shown = false;
    UpdateBanner();
}

bool DesktopAdMediation::bannerVisible() const {
    GameObject* view = banner_.view.TryGet();
    // Tells whether the strip is on screen, which can be true before a creative has loaded.
    return view && view->activeSelf();
}

void DesktopAdMediation::BuildBanner() {
    GameObject* root =
        StandInScreen::Create("Test Banner", StandInScreen::kBannerOrder, Color::clear);
    auto* r = root->GetComponent<RectTransform>();
    RectTransform* strip =
        StandInScreen::Box(r, "Strip", {0, 0}, {1, 0}, {0, 64}, {0, 32}, banner_.background);
    RectTransform* creative = StandInScreen::Box(strip, "Creative", {0.5f, 0.5f}, {0.5f, 0.5f},
                                                 {360, 54}, {0, 0}, StandInScreen::kSlateLight);
    StandInScreen::Box(creative, "Accent", {0, 0}, {0, 1}, {8, 0}, {4, 0}, StandInScreen::kTeal);
    StandInScreen::Label(creative, "Title", "TEST BANNER", 20, StandInScreen::kWhite, true,
                         TextAnchor::MiddleCenter, {0, 11});
    StandInScreen::Label(creative, "Unit", banner_.unitId, 15, StandInScreen::kTeal, false,
                         TextAnchor::MiddleCenter, {0, -13});
    StandInScreen::MakeButton(strip, [this] { ClickBanner(); });
    banner_.view = root;
    banner_.strip = strip->GetComponent<Image>();
    banner_.creative = creative->gameObject();
    // Both start hidden: the creative waits for a successful load and the root for ShowBanner.
    creative->gameObject()->SetActive(false);
    root->SetActive(false);
}

void DesktopAdMediation::UpdateBanner() {
    GameObject* view = banner_.view.TryGet();
    // Carries the banner_ record over to the widgets, so callers change the record first and then
    // call this. Without a view there is nothing to bring up to date.
    if (!view) return;
    if (Image* strip = banner_.strip.TryGet()) strip->color = banner_.background;
    if (GameObject* creative = banner_.creative.TryGet()) creative->SetActive(banner_.filled);
    view->SetActive(banner_.shown);
    // Tick claims the strip's area while the banner is visible but does not give it back. Without
    // this release, a hidden banner would go on blocking the input beneath it.
    if (!banner_.shown) PointerCapture::Release(&banner_);
}

void DesktopAdMediation::RefreshBanner() {
    // As mediation does, a banner on screen is loaded anew every refresh interval (0: never),
    // keeping its creative meanwhile. Not while hidden, nor while the game behind is paused.
    if (!bannerVisible() || GamePause::active()) return;
    auto it = units_.find(banner_.unitId);
    // Only a Ready unit is refreshed, so no second load starts while one is under way.
    if (it == units_.end() || it->second.state != LoadState::Ready) return;
    const double interval =
        FormatSeconds(Format::Banner, "refreshInterval", kBannerRefreshInterval);
    // With loadedAt at 100 and an interval of 30, the refresh is due at 130. The small margin
    // keeps a rounding error from putting it off by a frame.
    if (interval <= 0 || Time::realtimeAsDouble() - banner_.loadedAt + 1e-9 < interval) return;
    Debug::Log("ad_mediation: banner " + banner_.unitId + " refreshing");
    // FinishLoad accepts a load only in this state, and sets the unit to Ready or Failed when it
    // ends.
    it->second.state = LoadState::Loading;
    // The id is copied because the slot may hold another banner when the timer ends.
    Later(FormatSeconds(Format::Banner, "loadDelay", kLoadDelay),
          [this, unitId = banner_.unitId] { FinishLoad(unitId); });
}

void DesktopAdMediation::ClickBanner() {
    // A click that arrives once the banner is hidden or destroyed is dropped.
    if (!bannerVisible()) return;
    const std::string unitId = banner_.unitId;
    Debug::Log("ad_mediation: banner " + unitId + " clicked");
    Later(0, [this, unitId] {
        SdkCallLog::Append(kSdk, ReportName(Format::Banner, "OnAdClickedEvent"), {},
                           ReportParams(unitId));
        Banner.OnAdClickedEvent.Invoke(unitId, InfoOf(unitId, Format::Banner));
    });
}

// ---- mediation debugger -----------------------------------------------------------------------

void DesktopAdMediation::ShowMediationDebugger() {
    SdkCallLog::Append(kSdk, "ShowMediationDebugger");
    // Asking again while the debugger is open changes nothing, so its pointer capture and pause
    // are taken once.
    if (debugger_.view) return;
    GameObject* root = StandInScreen::Create("Mediation Debugger", StandInScreen::kDebuggerOrder,
                                             StandInScreen::kSlate);
    auto* r = root->GetComponent<RectTransform>();
    RectTransform* header =
        StandInScreen::Box(r, "Header", {0, 1}, {1, 1}, {0, 110}, {0, -165}, Color::clear);
    StandInScreen::Label(header, "Title", "Mediation Debugger", 34, StandInScreen::kWhite, true,
                         TextAnchor::MiddleCenter, {0, 18});
    debugger_.status = StandInScreen::Label(header, "Status", "", 20, StandInScreen::kTeal, false,
                                            TextAnchor::MiddleCenter, {0, -26});
    RectTransform* close = StandInScreen::Box(r, "Close", {1, 1}, {1, 1}, {76, 76}, {-56, -56},
                                              StandInScreen::kSlateLight);
    StandInScreen::Label(close, "Label", "\u00d7", 48, StandInScreen::kWhite, true);
    StandInScreen::MakeButton(close, [this] { CloseMediationDebugger(); });
    debugger_.view = root;
    // The debugger holds both under its own address, apart from those of a showing ad. Closing one
    // of the two screens leaves the other's hold in place.
    PointerCapture::Acquire(&debugger_);
    GamePause::Hold(&debugger_);
    // Fills in the status and the rows at once instead of leaving them blank until the next Tick.
    UpdateDebugger();
}

void DesktopAdMediation::CloseMediationDebugger() {
    // Releases the holds even when the view has been destroyed from outside.
    if (GameObject* view = debugger_.view.TryGet()) DestroyImmediate(view);
    PointerCapture::Release(&debugger_);
    GamePause::Release(&debugger_);
    debugger_ = Debugger{};
}

void DesktopAdMediation::BuildDebuggerRows() {
    GameObject* view = debugger_.view.TryGet();
    if (!view) return;
    // The rows are built anew as a whole, so the old ones have to go first or the new ones would
    // lie on top of them.
    for (auto& row : debugger_.rows)
        if (GameObject* g = row.TryGet()) DestroyImmediate(g);
    debugger_.rows.clear();
    auto* r = view->GetComponent<RectTransform>();
    constexpr float kRowHeight = 92, kGap = 12, kTop = 240;
    if (unitOrder_.empty()) {
        RectTransform* row =
            StandInScreen::Box(r, "Empty", {0, 1}, {1, 1}, {-48, kRowHeight},
                               {0, -kTop - kRowHeight / 2}, StandInScreen::kSlateLight);
        StandInScreen::Label(row, "Label", "No ad unit asked for yet", 22, StandInScreen::kMuted,
                             false);
        debugger_.rows.emplace_back(row->gameObject());
        return;
    }
    for (size_t i = 0; i < unitOrder_.size(); ++i) {
        // Offsets run downwards from the top. The first row is at -240 - 46 = -286 and each
        // further row is 104 lower, so the second is at -390.
        const float y = -kTop - kRowHeight / 2 - static_cast<float>(i) * (kRowHeight + kGap);
        RectTransform* row =
            StandInScreen::Box(r, "Row " + std::to_string(i), {0, 1}, {1, 1}, {-48, kRowHeight},
                               {0, y}, StandInScreen::kSlateLight);
        // UpdateDebugger finds the texts by the names Inner, Format and State, so a renamed box or
        // label here would stay blank.
        RectTransform* inner =
            StandInScreen::Box(row, "Inner", {0, 0}, {1, 1}, {-40, -20}, {0, 0}, Color::clear);
        StandInScreen::Label(inner, "Format", "", 24, StandInScreen::kWhite, true,
                             TextAnchor::UpperLeft);
        StandInScreen::Label(inner, "Unit", unitOrder_[i], 18, StandInScreen::kMuted, false,
                             TextAnchor::LowerLeft);
        StandInScreen::Label(inner, "State", "", 22, StandInScreen::kTeal, true,
                             TextAnchor::MiddleRight);
        debugger_.rows.emplace_back(row->gameObject());
    }
}

void DesktopAdMediation::UpdateDebugger() {
    // Called on every frame, so it leaves at once while the debugger is closed.
    if (!debugger_.view) return;
    if (Text* status = debugger_.status.TryGet())
        status->text = std::string("Desktop test mode \u00b7 SDK ") +
                       (initialised_ ? "initialised" : "not initialised");
    // Comparing counts is enough, because within a run ids are only added to the list and never
    // removed or moved.
    if (debugger_.rowsFor != unitOrder_.size()) {
        BuildDebuggerRows();
        debugger_.rowsFor = unitOrder_.size();
    }
    if (unitOrder_.empty()) return;
    // Row i belongs to unitOrder_[i]; the second bound keeps the index inside the rows that were
    // built.
    for (size_t i = 0; i < unitOrder_.size() && i < debugger_.rows.size(); ++i) {
        GameObject* row = debugger_.rows[i].TryGet();
        Transform* inner = row ? row->transform()->Find("Inner") : nullptr;
        if (!inner) continue;
        // The lookup throws for an unknown id. That holds because Load and CreateBanner add an id
        // to both containers and ResetRun clears both.
        const Unit& unit = units_.at(unitOrder_[i]);
        if (Transform* t = inner->Find("Format"))
            if (auto* format = t->GetComponent<Text>()) format->text = TitleOf(unit.format);
        // A unit on screen has been set to NotLoaded, or may be loading its next ad, so the
        // showing ad is checked first and wins over the stored state.
        if (Transform* t = inner->Find("State"))
            if (auto* state = t->GetComponent<Text>())
                state->text = showing_.unitId == unitOrder_[i] ? "Showing" : StateText(unit.state);
    }
}

// ---- per frame --------------------------------------------------------------------------------

void DesktopAdMediation::StepFullscreen(bool mayEnd) {
    // Tick passes true; BuildFullscreen passes false, which updates the texts but neither closes
    // the ad nor grants the reward.
    if (showing_.unitId.empty()) return;
    if (!showing_.view) {
        // Destroyed from outside (a test, a scene reset): the ad counts as closed.
        if (mayEnd) CloseFullscreenAd();
        return;
    }
    const double elapsed = Time::realtimeAsDouble() - showing_.shownAt;
    if (showing_.format == Format::Interstitial) {
        const double closeAfter =
            FormatSeconds(Format::Interstitial, "closeButtonAfter", kCloseButtonAfter);
        const bool closable = elapsed + 1e-9 >= closeAfter;
        if (GameObject* close = showing_.closeButton.TryGet()) close->SetActive(closable);
        // Rounded up, so the text does not reach 0 while the wait lasts: with a wait of 2 s, 0.4 s
        // in reads "Close in 2" and 1.2 s in reads "Close in 1".
        if (Text* timer = showing_.closeTimer.TryGet())
            timer->text =
                closable ? ""
                         : "Close in " +
                               std::to_string(static_cast<int>(std::ceil(closeAfter - elapsed)));
        // In batch mode the interstitial closes itself. With the defaults, the button appears
        // after 2 s and the ad closes after 3 s.
        if (mayEnd && Application::isBatchMode() &&
            elapsed + 1e-9 >=
                FormatSeconds(Format::Interstitial, "headlessCloseAfter", kHeadlessCloseAfter))
            CloseFullscreenAd();
        return;
    }
    // rewardedAt is a flag as well as a time: a negative value means that the reward has not been
    // granted yet.
    if (showing_.rewardedAt >= 0) {
        // Rewarded and still up: the player closes it (headless, it closes itself).
        if (mayEnd && Application::isBatchMode() &&
            Time::realtimeAsDouble() - showing_.rewardedAt + 1e-9 >=
                FormatSeconds(Format::Rewarded, "headlessCloseAfter", kRewardedHeadlessCloseAfter))
            CloseFullscreenAd();
        return;
    }
    const double duration = FormatSeconds(Format::Rewarded, "duration", kRewardedDuration);
    const double left = std::max(0.0, duration - elapsed);
    // Rounded up in the same way: 4.2 s left reads 5. The margin is subtracted so that a hair over
    // 3 s reads 3 instead of 4.
    if (Text* countdown = showing_.countdown.TryGet())
        countdown->text = std::to_string(static_cast<int>(std::ceil(left - 1e-9)));
    // Two seconds into a five-second video the bar stands at 0.4. A duration of 0 or less shows it
    // full, which avoids the division.
    if (Image* bar = showing_.progress.TryGet())
        bar->fillAmount =
            duration > 0 ? static_cast<float>(std::min(1.0, elapsed / duration)) : 1.0f;
    if (!mayEnd || left > 1e-9) return;
    const std::string unitId = showing_.unitId;
    Debug::Log("ad_mediation: rewarded " + unitId + " finished: reward granted");
    // Set before the event is raised, so the next frame takes the branch above and the reward is
    // granted only once per display.
    showing_.rewardedAt = Time::realtimeAsDouble();
    if (Text* countdown = showing_.countdown.TryGet()) countdown->text = "\u2714";
    if (Text* hint = showing_.hint.TryGet()) hint->text = "Reward granted: close the video";
    const AdReward reward{"reward", 1};
    SdkCallLog::Append(kSdk, ReportName(Format::Rewarded, "OnAdReceivedRewardEvent"), {},
                       {{"adUnitId", unitId},
                        {"label", reward.label},
                        {"amount", static_cast<long long>(reward.amount)}});
    // Raised directly, as this point is reached only from Tick. It comes last because a handler
    // may change the showing ad, and it precedes OnAdHiddenEvent, since the hidden report of a
    // finished video follows its close.
    Rewarded.OnAdReceivedRewardEvent.Invoke(unitId, reward, InfoOf(unitId, Format::Rewarded));
}

void DesktopAdMediation::Tick() {
    // Runs first, so when an ad closes in this frame its pause hold is already released by the
    // time RefreshBanner checks for one.
    StepFullscreen(true);
    RefreshBanner();
    if (bannerVisible()) {
        if (Image* strip = banner_.strip.TryGet()) {
            // The area is measured anew each frame, so the claim follows the strip when the screen
            // changes. Only this rectangle is claimed; the game around the banner keeps its input.
            const Rect area = strip->rectTransform()->screenRect();
            PointerCapture::Acquire(&banner_, area.min(), area.max());
        }
    }
    // Comes last so that the rows show the states as this frame's steps have left them.
    UpdateDebugger();
}
