// AnalyticsService: starts the social-network SDK when created and the analytics SDK and the
// advertising service when it starts (on iOS only once the player has answered the tracking
// request), and is the static facade through which the game reports what the player does.
//
// Only named app events leave the game, to the social network (Report, ReportToSocialNetwork),
// and only once that SDK is up: an event asked for earlier is dropped, not queued. Level starts
// and finishes are log lines; level starts are counted in the preference store under
// "level_count" (missing reads 0). Keeps no instance: the operations other code calls are
// static.
#pragma once

#include <string>

#include "platform/Core/Component.h"
#include "platform/Services/AnalyticsSdk.h"
#include "platform/Services/SdkRecord.h"

class AnalyticsService : public Component, public ITrackingConsentListener {
public:
    // The attribution SDK's developer key and the game's app-store id, from the service
    // settings (analytics.attributionDevKey, analytics.appStoreId); read by nothing.
    static std::string ATTRIBUTION_DEV_KEY();
    static std::string APPSSTORE_ID();

    // App-event and record names.
    static constexpr const char* MENU_SCENE = "menu_scene";
    static constexpr const char* GAME_OVER_SCENE = "game_over_scene";
    static constexpr const char* GAME_PLAY_SCENE = "game_play_scene";
    static constexpr const char* PAUSE_SCENE = "pause_scene";
    static constexpr const char* REVIVIAL_SCENE = "revival_scene";
    static constexpr const char* PURCHASE_SCENE = "purchase_scene";
    static constexpr const char* RATE_OFFERED = "rate_offered";
    static constexpr const char* CHARACTER_UNLOCK_OFFERED = "character_unlock_offered";
    static constexpr const char* CHARACTER_UNLOCK_OFFER_TAKEN = "character_unlocked";
    static constexpr const char* FREE_GIFT_OFFERED = "free_gift_offered";
    static constexpr const char* FREE_GIFT_TAKEN = "free_gift_taken";
    static constexpr const char* COIN_VIDEO_OFFERED_FROM_GAMEOVER =
        "coin_video_offered_from_gameover";
    static constexpr const char* COIN_VIDEO_TAKEN_FROM_GAMEOVER = "coin_video_taken_from_gameover";
    static constexpr const char* RATE_CLICKED = "rate_clicked";
    static constexpr const char* CHARACTED_PURCHASED = "character_purchased";
    static constexpr const char* SHARE_BUTTON_CLICKED = "share_button_clicked";
    static constexpr const char* COIN_VIDEO_OFFERED_FROM_PURCHASE_PAGE =
        "coin_video_offered_from_purchase_page";
    static constexpr const char* COIN_VIDEO_TAKEN_FROM_PURCHASE_PAGE =
        "coin_video_taken_from_purchase_page";
    static constexpr const char* FB_LIKE_OFFERED = "fb_like_offered";
    static constexpr const char* FB_LIKE_CLICKED = "fb_like_clicked";
    static constexpr const char* BANNER_SHOWN = "banner_shown";
    static constexpr const char* LEVEL_ACHIEVED = "level_finish";
    static constexpr const char* LEVEL_STARTED = "level_start";
    static constexpr const char* GAME_START = "game_start";
    static constexpr const char* AD_SHOWN_INTERSTITIAL = "ad_shown_interstitial";
    static constexpr const char* OMC_SHOWN = "omc_shown";

    // Sends the named app event (through ReportToSocialNetwork).
    static void Report(const std::string& sceneName);
    // Logs the app event with the social network when it is initialised; otherwise drops it.
    static void ReportToSocialNetwork(const std::string& eventName);
    // Adds 1 to "level_count", then logs
    // "analytics_service: LevelStart: levelName: <name> level_random: <True|False> count <n>".
    static void LevelStart(const std::string& levelName, bool levelRandom);
    // Logs the finish line with the current "level_count", unchanged. time: whole seconds.
    static void LevelFinish(bool win, const std::string& levelName, int time, bool levelRandom);
    // Logs "analytics_service: rate_us". rateResult: 5 rated, 0 closed.
    static void RateUs(const std::string& reason, int rateResult);
    static void Technical(const std::string& stepName);
    // Each logs "analytics_service: video_ads_<available|started|watch> <type> <placement>
    // <result>"; called by nothing.
    static void VideoAdsAvailable(const std::string& adType, const std::string& placement,
                                  const std::string& result);
    static void VideoAdsStarted(const std::string& adType, const std::string& placement,
                                const std::string& result);
    static void VideoAdsWatched(const std::string& adType, const std::string& placement,
                                const std::string& result);
    // Logs "analytics_service: skin_unlock <ID>"; called by nothing.
    static void SkinUnlock(const std::string& ID);
    // Do nothing; called by nothing.
    static void ReportToAppAnalytics(const std::string& eventName);
    static void ReportToMetricsService(const std::string& eventName, const SdkRecord& param);
    static void LogAchievedLevelEvent(const std::string& level);
    static void LevelProgress(int levelIndex);

    // The tracking-consent answers: whatever the answer, the analytics SDK and advertising start.
    void TrackingConsentNotDetermined() override;
    void TrackingConsentRestricted() override;
    void TrackingConsentDenied() override;
    void TrackingConsentAuthorized() override;

    // Adds "eventName" = eventName to param and sends the design event to the analytics SDK,
    // not merged with its global fields. The only path to the analytics SDK's events; called by
    // nothing.
    void ReportToDesignEvents(const std::string& eventName, SdkRecord& param);
    // The social network's initialisation and hide callbacks; both do nothing.
    void InitCallback();
    void OnHideGame(bool isGameShown);

protected:
    void Awake() override;
    void Start() override;

private:
    // The analytics SDK, then the advertising service.
    static void StartAnalyticsAndAds();
};
