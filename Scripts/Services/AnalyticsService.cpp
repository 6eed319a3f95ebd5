/*
 * Turns game happenings into log lines and, for named app events, into calls on the social-network
 * SDK. Awake brings up the social network; Start then brings up analytics and advertising, either
 * directly or through one of the tracking-consent answers, which all end in StartAnalyticsAndAds.
 * The static reporting methods need no live component. What they share is the level counter in the
 * preference store, which LevelStart raises and LevelFinish only reads.
 */
#include "Services/AnalyticsService.h"

#include <cctype>

#include "Services/AdService/AdService.h"
#include "platform/Core/Application.h"
#include "platform/Core/Log.h"
#include "platform/Math/SaturatingInt.h"
#include "platform/Prefs/PlayerPrefs.h"
#include "platform/Scene/TypeRegistry.h"
#include "platform/Services/ServiceSettings.h"
#include "platform/Services/SocialNetworkSdk.h"

namespace {
const RegisterComponent<AnalyticsService> registration("AnalyticsService", 0);

constexpr const char* kLevelCount = "level_count";
// The step the start reports as the attribution SDK's loading.
constexpr const char* kAttributionStep = "attribution_sdk_loading";

const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}

std::string Lower(std::string text) {
    // The cast to unsigned char is required: std::tolower is undefined for negative values other
    // than EOF, and a plain char can be negative for bytes above 127.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}
}  // namespace

std::string AnalyticsService::ATTRIBUTION_DEV_KEY() {
    return ServiceSettings::Text("analytics.attributionDevKey");
}

std::string AnalyticsService::APPSSTORE_ID() {
    return ServiceSettings::Text("analytics.appStoreId");
}

void AnalyticsService::Awake() {
    SocialNetworkSdk& social = SocialNetworkSdk::Current();
    // An SDK that is already up only gets the activation. Init and its callbacks are skipped, so a
    // later component does not initialise it a second time.
    if (social.IsInitialized()) {
        social.ActivateApp();
        return;
    }
    // The callbacks may come after this component is gone.
    Ref<AnalyticsService> self(this);
    social.Init(
        [self] {
            // Tested when the callback runs, not when it is registered, so a late call on a
            // destroyed component does nothing.
            if (self) self->InitCallback();
        },
        [self](bool isGameShown) {
            if (self) self->OnHideGame(isGameShown);
        });
}

void AnalyticsService::Start() {
    // On iOS this call only asks; the SDKs start later, from whichever TrackingConsent method
    // receives the answer. On other platforms they start before Start returns.
    if (Application::platform() == RuntimePlatform::IPhonePlayer) {
        AnalyticsSdk::Current().RequestTrackingAuthorization(this);
    } else {
        Debug::Log("Initialising " + Lower(AnalyticsSdk::Current().name()));
        StartAnalyticsAndAds();
    }
    // Reached on both branches without waiting for the consent answer, so on iOS nothing here may
    // rely on the analytics SDK being initialised.
    Technical(kAttributionStep);
}

void AnalyticsService::StartAnalyticsAndAds() {
    AnalyticsSdk::Current().Initialize();
    // Advertising is optional: without a live service the analytics SDK stays initialised and only
    // a warning is logged.
    if (AdService::Instance)
        AdService::Instance->Init();
    else
        Debug::LogWarning("AnalyticsService: no advertising service to start");
}

void AnalyticsService::TrackingConsentNotDetermined() {
    StartAnalyticsAndAds();
}
void AnalyticsService::TrackingConsentRestricted() {
    StartAnalyticsAndAds();
}
void AnalyticsService::TrackingConsentDenied() {
    StartAnalyticsAndAds();
}
void AnalyticsService::TrackingConsentAuthorized() {
    StartAnalyticsAndAds();
}

void AnalyticsService::InitCallback() {}

void AnalyticsService::OnHideGame(bool /*isGameShown*/) {}

void AnalyticsService::ReportToDesignEvents(const std::string& eventName, SdkRecord& param) {
    // The record is changed in place, so the caller's object still holds the added field after the
    // call.
    param.Set("eventName", eventName);
    AnalyticsSdk::Current().NewDesignEvent(eventName, param, false);
}

void AnalyticsService::Report(const std::string& sceneName) {
    ReportToSocialNetwork(sceneName);
}

void AnalyticsService::ReportToSocialNetwork(const std::string& eventName) {
    SocialNetworkSdk& social = SocialNetworkSdk::Current();
    if (!social.IsInitialized()) return;
    // The event goes out with no value and an empty record; its name is all the information sent.
    social.LogAppEvent(eventName, std::nullopt, SdkRecord{});
}

// The records these operations would assemble are handed to no SDK, so none is built.

void AnalyticsService::LevelStart(const std::string& levelName, bool levelRandom) {
    // SaturatingAdd holds the counter at the largest int instead of overflowing. On a fresh store
    // the read gives 0, so 1 is stored and the line ends in "count 1".
    const int count = SaturatingAdd(PlayerPrefs::GetInt(kLevelCount), 1);
    PlayerPrefs::SetInt(kLevelCount, count);
    Debug::Log("analytics_service: LevelStart: levelName: " + levelName +
               " level_random: " + TrueFalse(levelRandom) + " count " + std::to_string(count));
}

void AnalyticsService::LevelFinish(bool /*win*/, const std::string& levelName, int /*time*/,
                                   bool levelRandom) {
    // Reads the number left by the latest LevelStart, so a start and its finish log the same
    // count: after the third start this gives 3, however often it is called. The win flag and the
    // time do not reach the log.
    const int count = PlayerPrefs::GetInt(kLevelCount);
    Debug::Log("analytics_service: LevelFinish: levelName: " + levelName +
               " level_random: " + TrueFalse(levelRandom) + " count " + std::to_string(count));
}

void AnalyticsService::RateUs(const std::string& /*reason*/, int /*rateResult*/) {
    Debug::Log("analytics_service: rate_us");
}

// Empty, so the step name that Start passes goes nowhere.
void AnalyticsService::Technical(const std::string& /*stepName*/) {}

void AnalyticsService::VideoAdsAvailable(const std::string& adType, const std::string& placement,
                                         const std::string& result) {
    Debug::Log("analytics_service: video_ads_available " + adType + " " + placement + " " + result);
}

void AnalyticsService::VideoAdsStarted(const std::string& adType, const std::string& placement,
                                       const std::string& result) {
    Debug::Log("analytics_service: video_ads_started " + adType + " " + placement + " " + result);
}

void AnalyticsService::VideoAdsWatched(const std::string& adType, const std::string& placement,
                                       const std::string& result) {
    Debug::Log("analytics_service: video_ads_watch " + adType + " " + placement + " " + result);
}

void AnalyticsService::SkinUnlock(const std::string& ID) {
    Debug::Log("analytics_service: skin_unlock " + ID);
}

void AnalyticsService::ReportToAppAnalytics(const std::string&) {}
void AnalyticsService::ReportToMetricsService(const std::string&, const SdkRecord&) {}
void AnalyticsService::LogAchievedLevelEvent(const std::string&) {}
void AnalyticsService::LevelProgress(int) {}
