/*
 * Loads and shows banner, interstitial and rewarded ads through the shared AdMediation object.
 * Awake must run before Init, which takes up the ids read there and starts the SDK; the ready
 * event, heard only while the component is enabled, then starts each kind of ad after its own
 * delay. From there the SDK's callbacks keep loading: a failed load is tried again after a wait,
 * and a closed full-screen ad asks for the next one. Update raises the static
 * timeCounterForInterstitial, interstitials and videos set it to 0, and CheckToShowInterstitialAd
 * compares it with the cooldown.
 */
#include "Services/AdService/AdService.h"

#include <charconv>
#include <cmath>

#include "Controller/Controller.h"
#include "Controller/LevelController.h"
#include "Services/Helper.h"
#include "platform/Core/Log.h"
#include "platform/Core/Time.h"
#include "platform/Runtime/Engine.h"
#include "platform/Scene/TypeRegistry.h"
#include "platform/Services/ServiceSettings.h"
#include "platform/UI/Graphic.h"

namespace {
const RegisterComponent<AdService> registration("AdService", 0, [](auto& t) {
    t.Field("enable", &AdService::enable)
        .Field("noAdsPopup", &AdService::noAdsPopup)
        .Field("debugCanvas", &AdService::debugCanvas)
        .Field("debugText", &AdService::debugText)
        .Field("showMediationDebugger", &AdService::showMediationDebugger)
        .Field("debug", &AdService::debug);
    t.Method("ShowNoAdsPopup", &AdService::ShowNoAdsPopup);
    t.Method("CloseNoAdsPopup", &AdService::CloseNoAdsPopup);
});

// The counter is a static, so it is shared by all AdService objects and outlasts each of them.
const RunStatics resets{AdService::timeCounterForInterstitial};

// The staged start after the SDK is ready, and the retry wait (seconds of game time).
constexpr float kBannerStage = 2;
constexpr float kInterstitialStage = 3;
constexpr float kRewardedStage = 5;
constexpr float kShowBannerStage = 6;
constexpr float kRetryDelay = 2;
// A banner load stamps the time only when the last stamp is further away than this (seconds).
constexpr double kBannerStampGap = 5;

const Color kBannerBackground{0, 0, 0, 1};

AdMediation& Sdk() {
    return AdMediation::Current();
}

const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}

// The shortest text that reads back as the same float ("12.5", "20").
std::string DefaultDecimal(float value) {
    // 32 characters hold any float in this form, so the error code is not tested. to_chars writes
    // no terminating zero; the length comes from result.ptr.
    char text[32];
    auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}
}  // namespace

void AdService::Awake() {
    Instance.Claim(this);
    SDK_Key = ServiceSettings::Text("advertising.sdkKey");
    androidInterstitialId = ServiceSettings::Text("advertising.android.interstitial");
    androidRewardedId = ServiceSettings::Text("advertising.android.rewarded");
    androidBannerId = ServiceSettings::Text("advertising.android.banner");
    iosInterstialId = ServiceSettings::Text("advertising.ios.interstitial");
    iosRewardedId = ServiceSettings::Text("advertising.ios.rewarded");
    iosBannerId = ServiceSettings::Text("advertising.ios.banner");
}

void AdService::OnEnable() {
    Sdk().OnSdkInitializedEvent.Add(this, &AdService::OnSdkInitializedEvent);
}

void AdService::OnDisable() {
    Sdk().OnSdkInitializedEvent.Remove(this, &AdService::OnSdkInitializedEvent);
}

void AdService::OnDestroy() {
    // Undoes Init's binding, so that no ad event stays bound to this object after it is gone. The
    // ready event is removed separately, in OnDisable.
    if (callbacksRegistered_) RegisterCallbacks(false);
}

void AdService::Init() {
    if (!enable) return;
    if (debugCanvas) debugCanvas->SetActive(debug);
    interstitialAdUnitId = androidInterstitialId;
    rewardedAdUnitId = androidRewardedId;
    bannerAdUnitId = androidBannerId;
    Sdk().SetSdkKey(SDK_Key);
    // The ready event comes back through OnEnable's subscription. Binding the ad callbacks after
    // this call is early enough, since the first load waits 2 s after that event.
    Sdk().InitializeSdk();
    // Once per component: a second Init must not make every ad report twice.
    if (!callbacksRegistered_) RegisterCallbacks(true);
    // The first interstitial therefore waits a full cooldown from Init.
    timeCounterForInterstitial = 0;
}

// One list serves both directions, so that what Init adds is exactly what OnDestroy removes. The
// flag makes Init bind once, and lets OnDestroy skip the removal when nothing was bound.
void AdService::RegisterCallbacks(bool add) {
    callbacksRegistered_ = add;
    AdMediation& sdk = Sdk();
    // Generic, since the events carry different arguments.
    auto bind = [this, add](auto& event, auto method) {
        if (add)
            event.Add(this, method);
        else
            event.Remove(this, method);
    };
    bind(sdk.Interstitial.OnAdLoadedEvent, &AdService::OnInterstitialLoadedEvent);
    bind(sdk.Interstitial.OnAdLoadFailedEvent, &AdService::OnInterstitialAdFailedToLoad);
    bind(sdk.Interstitial.OnAdHiddenEvent, &AdService::OnInterstitialDismissedEvent);
    bind(sdk.Interstitial.OnAdDisplayedEvent, &AdService::OnInterstitialDisplayedEvent);
    bind(sdk.Interstitial.OnAdDisplayFailedEvent, &AdService::OnInterstitialAdFailedToDisplayEvent);
    bind(sdk.Interstitial.OnAdClickedEvent, &AdService::OnInterstitialClickedEvent);
    bind(sdk.Rewarded.OnAdLoadedEvent, &AdService::OnRewardedAdLoadedEvent);
    bind(sdk.Rewarded.OnAdLoadFailedEvent, &AdService::OnRewardedAdFailedToLoad);
    bind(sdk.Rewarded.OnAdDisplayFailedEvent, &AdService::OnRewardedAdFailedToDisplayEvent);
    bind(sdk.Rewarded.OnAdDisplayedEvent, &AdService::OnRewardedAdDisplayedEvent);
    bind(sdk.Rewarded.OnAdClickedEvent, &AdService::OnRewardedAdClickedEvent);
    bind(sdk.Rewarded.OnAdHiddenEvent, &AdService::OnRewardedAdDismissedEvent);
    bind(sdk.Rewarded.OnAdReceivedRewardEvent, &AdService::OnRewardedAdFinished);
    bind(sdk.Banner.OnAdLoadedEvent, &AdService::OnBannerAdLoaded);
    bind(sdk.Banner.OnAdLoadFailedEvent, &AdService::OnBannerAdFailedToLoad);
    bind(sdk.Banner.OnAdClickedEvent, &AdService::OnBannerAdClickedEvent);
}

// The four waits start together, so they end 2, 3, 5 and 6 s after this event, not one after
// another. The banner is thus created 4 s before it is due to be shown.
void AdService::OnSdkInitializedEvent(const SdkConfiguration& /*configuration*/) {
    if (showMediationDebugger) Sdk().ShowMediationDebugger();
    Helper::Wait(
        this, kBannerStage, [this] { InitBanner(); }, false);
    Helper::Wait(
        this, kInterstitialStage, [this] { InitInterstitial(); }, false);
    Helper::Wait(
        this, kRewardedStage, [this] { InitRewardedAd(); }, false);
    Helper::Wait(
        this, kShowBannerStage, [this] { ShowBanner(); }, false);
}

void AdService::Update() {
    timeCounterForInterstitial += Time::deltaTime();
    if (debug && debugText)
        debugText->text =
            "Time since last interstitial ad : " + DefaultDecimal(timeCounterForInterstitial) +
            "\n" + "Interstitial available : " + TrueFalse(IsInterstitialAvailable()) + "\n";
}

// ---- interstitial -----------------------------------------------------------------------------

void AdService::CheckToShowInterstitialAd(const std::function<void()>& action) {
    // Only the time test is logged; the other tests may still hold the ad back. All must pass: an
    // ad is ready, the counter is strictly above the cooldown, and the level index is at least
    // MinimumLevelForInterstitial. When one fails, action is not called.
    Debug::Log(std::string("ADS HasMinimalAdsShowTimePassed ") +
               TrueFalse(timeCounterForInterstitial > InterstitialAdCooldown));
    Debug::Log("ADS Check Called");
    if (!IsInterstitialAvailable()) return;
    if (!(timeCounterForInterstitial > InterstitialAdCooldown)) return;
    Controller* hub = Controller::self.TryGet();
    LevelController* level = hub ? hub->levelController.TryGet() : nullptr;
    if (!level || level->GetCurrentLevelIndex() < MinimumLevelForInterstitial) return;
    ShowInterstitialAd(action);
}

bool AdService::IsInterstitialAvailable() const {
    // The empty-id test stands before the SDK call, so the SDK is not asked about an empty id.
    return enable && !interstitialAdUnitId.empty() &&
           Sdk().IsInterstitialReady(interstitialAdUnitId);
}

void AdService::ShowInterstitialAd(const std::function<void()>& action) {
    if (!IsInterstitialAvailable()) return;
    // Set before the SDK call, so that a display event raised during that call already finds it.
    interstitialShown = true;
    timeCounterForInterstitial = 0;
    Sdk().ShowInterstitial(interstitialAdUnitId);
    // Runs as soon as the show request returns, not when the ad is closed.
    if (action) action();
}

void AdService::InitInterstitial() {
    if (!interstitialAdUnitId.empty()) Sdk().LoadInterstitial(interstitialAdUnitId);
}

void AdService::LoadInterstitialAdAgain() {
    Helper::Wait(
        this, kRetryDelay, [this] { InitInterstitial(); }, false);
}

void AdService::OnInterstitialLoadedEvent(const std::string&, const AdInfo&) {}

// Each failed load schedules another try 2 s later, with no limit on the number of tries.
void AdService::OnInterstitialAdFailedToLoad(const std::string&, const AdErrorInfo*) {
    LoadInterstitialAdAgain();
}

void AdService::OnInterstitialDismissedEvent(const std::string&, const AdInfo&) {
    interstitialShown = false;
    // Zeroed at the show and again here, so the cooldown counts from the closing of the ad and the
    // time spent on it is left out.
    timeCounterForInterstitial = 0;
    InitInterstitial();
}

void AdService::OnInterstitialDisplayedEvent(const std::string&, const AdInfo&) {
    // The flag lets one show record its result once; a display event with no show pending changes
    // nothing.
    if (!interstitialShown) return;
    interstitialShown = false;
    lastInterstitialAdResult = "watched";
}

void AdService::OnInterstitialAdFailedToDisplayEvent(const std::string&, const AdErrorInfo*,
                                                     const AdInfo&) {
    // The next load starts at once; the 2 s wait is for failed loads.
    InitInterstitial();
}

void AdService::OnInterstitialClickedEvent(const std::string&, const AdInfo&) {
    // Replaces the "watched" that the display event recorded for the same ad.
    lastInterstitialAdResult = "clicked";
    timeCounterForInterstitial = 0;
    InitInterstitial();
}

// ---- rewarded video ---------------------------------------------------------------------------

void AdService::ShowVideoAd(std::function<void(bool)> callback) {
    // Without a ready video the callback is neither stored nor called, so a caller that needs an
    // answer must test IsVideoAvailable first.
    if (!IsVideoAvailable()) return;
    isRewarded = std::move(callback);
    videoAdStarted = true;
    // A video restarts the interstitial cooldown too, here and again when the reward arrives.
    timeCounterForInterstitial = 0;
    Sdk().ShowRewardedAd(rewardedAdUnitId);
}

bool AdService::IsVideoAvailable() const {
    return enable && !rewardedAdUnitId.empty() && Sdk().IsRewardedAdReady(rewardedAdUnitId);
}

void AdService::InitRewardedAd() {
    if (!rewardedAdUnitId.empty()) Sdk().LoadRewardedAd(rewardedAdUnitId);
}

void AdService::LoadRewardedAdAgain() {
    Helper::Wait(
        this, kRetryDelay, [this] { InitRewardedAd(); }, false);
}

void AdService::OnRewardedAdLoadedEvent(const std::string&, const AdInfo&) {}

void AdService::OnRewardedAdFailedToLoad(const std::string&, const AdErrorInfo*) {
    LoadRewardedAdAgain();
}

void AdService::OnRewardedAdFailedToDisplayEvent(const std::string&, const AdErrorInfo*,
                                                 const AdInfo&) {
    InitRewardedAd();
    // Taken out first: the callback may start another video.
    std::function<void(bool)> callback = std::move(isRewarded);
    // A moved-from std::function is left in an unspecified state; only the explicit null makes
    // later tests for a waiting callback reliable.
    isRewarded = nullptr;
    if (callback) callback(false);
}

void AdService::OnRewardedAdDisplayedEvent(const std::string&, const AdInfo&) {}

void AdService::OnRewardedAdClickedEvent(const std::string&, const AdInfo&) {}

// Leaves the stored callback alone, so a reward event that arrives after the dismissal still finds
// it.
void AdService::OnRewardedAdDismissedEvent(const std::string&, const AdInfo&) {
    InitRewardedAd();
}

// Answers each stored callback at most once: it is taken out before the call, so a repeated reward
// event finds nothing, and a video started inside the callback can store its own. The next load is
// left to the dismissal event.
void AdService::OnRewardedAdFinished(const std::string&, const AdReward&, const AdInfo&) {
    timeCounterForInterstitial = 0;
    std::function<void(bool)> callback = std::move(isRewarded);
    isRewarded = nullptr;
    if (callback) callback(true);
}

void AdService::OnRewardedAdClosed() {
    InitRewardedAd();
}

// ---- banner -----------------------------------------------------------------------------------

void AdService::InitBanner() {
    if (bannerAdUnitId.empty()) return;
    Sdk().CreateBanner(bannerAdUnitId, BannerPosition::BottomCenter);
    Sdk().SetBannerBackgroundColor(bannerAdUnitId, kBannerBackground);
}

void AdService::ShowBanner() {
    if (!enable || bannerAdUnitId.empty()) return;
    // Kept as the wanted state besides the SDK call: OnBannerAdLoaded reads it to decide whether a
    // newly loaded banner stays up.
    bannerShowing = true;
    Sdk().ShowBanner(bannerAdUnitId);
}

void AdService::HideBanner() {
    if (!enable || bannerAdUnitId.empty()) return;
    bannerShowing = false;
    Sdk().HideBanner(bannerAdUnitId);
}

// Retries through InitBanner, so the banner is created again and its background set again.
void AdService::RequestBannerAdAgain() {
    Helper::Wait(
        this, kRetryDelay, [this] { InitBanner(); }, false);
}

void AdService::OnBannerAdLoaded(const std::string&, const AdInfo&) {
    // A banner that loads while it is not wanted, as between its creation at 2 s and ShowBanner at
    // 6 s, is hidden at once.
    if (!bannerShowing) {
        HideBanner();
        return;
    }
    const DateTime now = Clock::Now();
    // With a stamp of 12:00:00, a load at 12:00:04 keeps it (4 is not above 5) and one at 12:00:06
    // moves it. The absolute value covers a clock set back: an hour back still counts as 3600 s
    // apart, and the stamp is renewed.
    if (std::abs((now - lastTimeBannerAdShownTime).TotalSeconds()) > kBannerStampGap)
        lastTimeBannerAdShownTime = now;
    ShowBanner();
}

void AdService::OnBannerAdFailedToLoad(const std::string&, const AdErrorInfo* errorInfo) {
    // errorInfo may be null; the log line then ends after its prefix.
    Debug::Log("banner error " + (errorInfo ? errorInfo->description() : std::string()));
    RequestBannerAdAgain();
}

void AdService::OnBannerAdClickedEvent(const std::string&, const AdInfo&) {}

// ---- read by nothing --------------------------------------------------------------------------

bool AdService::HasMinimalAdsShowTimePassed() const {
    // The same strict comparison that CheckToShowInterstitialAd writes out for itself; a change to
    // the rule belongs in both places.
    return timeCounterForInterstitial > InterstitialAdCooldown;
}

float AdService::GetLastTimeInterstitialAdShownDiff() const {
    // Counts from the last reset, which may also come from Init, a rewarded video or
    // ResetInterstitialTimeCount.
    return timeCounterForInterstitial;
}

void AdService::ResetInterstitialTimeCount() {
    timeCounterForInterstitial = 0;
}

// Empty, but registered by name above, so removing it means removing its registration too.
void AdService::ShowNoAdsPopup() {}

void AdService::CloseNoAdsPopup() {}
