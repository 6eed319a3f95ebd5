// AdService: the game's advertising over the ad-mediation SDK: one interstitial kept loaded and
// shown when the pacing rule allows, one rewarded video kept loaded and shown on request with a
// result callback, and one bottom banner. Started by the analytics service's Init call; once the
// SDK is ready it creates the banner after 2 s, loads an interstitial after 3 s and a rewarded
// video after 5 s, and shows the banner after 6 s (game time). Every failed load is retried
// 2 s later, without limit.
//
// Rewarded-video result contract (every caller of ShowVideoAd relies on it):
//   - with advertising off, no rewarded unit or no video ready, ShowVideoAd does nothing and
//     never calls back (ask IsVideoAvailable first when that matters);
//   - otherwise the callback becomes the one pending callback (replacing an earlier one, which
//     is then never called), the pacing counter restarts at 0 and the video shows;
//   - reward: counter 0, then the pending callback gets true; display failure: a new video is
//     loaded, then the pending callback gets false; closed without reward: a new video is
//     loaded and the callback stays pending. Callers act only on true.
// Interstitial pacing: CheckToShowInterstitialAd shows one only when one is ready, the counter
// (game time since the last advertising start, interstitial shown, clicked or closed, rewarded
// video shown or rewarded) is above InterstitialAdCooldown and the "Level" count is 5 or more;
// it then calls the action right after asking the SDK to show.
#pragma once

#include <functional>
#include <string>

#include "platform/Core/Clock.h"
#include "platform/Core/Component.h"
#include "platform/Core/RunState.h"
#include "platform/Services/AdMediation.h"

class Text;

class AdService : public Component {
public:
    // The first live advertising service.
    static inline StaticInstance<AdService, InstanceClaim::FirstLiveWins> Instance;

    // The pacing threshold, seconds.
    static constexpr float InterstitialAdCooldown = 20.0f;
    // Whether an interstitial may follow: needs this many normal levels won.
    static constexpr int MinimumLevelForInterstitial = 5;

    // From the service settings (advertising.sdkKey, advertising.android.*, advertising.ios.*),
    // read when the component is created. An empty unit id turns that kind of ad off.
    std::string SDK_Key;
    std::string androidInterstitialId;
    std::string androidRewardedId;
    std::string androidBannerId;
    // Read by nothing: every platform uses the Android ids.
    std::string iosInterstialId;
    std::string iosRewardedId;
    std::string iosBannerId;

    // Scene settings.
    bool enable = true;          // master switch of all advertising
    Ref<GameObject> noAdsPopup;  // read by nothing
    Ref<GameObject> debugCanvas;
    Ref<Text> debugText;  // must be set when debug is on
    bool showMediationDebugger = false;
    bool debug = false;

    // State.
    bool bannerShowing = false;  // meant to be visible: set by ShowBanner, cleared by HideBanner
    bool interstitialShown = false;    // asked the SDK to show; cleared when displayed or hidden
    bool videoAdStarted = false;       // set when a video shows; read by nothing
    std::string interstitialAdUnitId;  // the ids in use, empty until Init
    std::string rewardedAdUnitId;
    std::string bannerAdUnitId;
    std::function<void(bool)> isRewarded;  // the pending rewarded-video callback
    // Game time since the last reset, seconds; lives for the whole run, never stored.
    static inline float timeCounterForInterstitial = 0;
    DateTime lastTimeBannerAdShownTime = DateTime::MinValue();
    std::string lastInterstitialAdResult;  // "watched" or "clicked"; read by nothing

    // Starts the SDK (nothing at all when enable is off) and restarts the pacing counter. The
    // ad callbacks are registered by the first call only and removed when the component is
    // destroyed.
    void Init();
    // The pacing question; `action` (may be empty) runs right after an interstitial is asked for.
    void CheckToShowInterstitialAd(const std::function<void()>& action);
    bool IsInterstitialAvailable() const;
    // See the rewarded-video result contract above.
    void ShowVideoAd(std::function<void(bool)> isRewarded);
    bool IsVideoAvailable() const;
    void ShowBanner();
    void HideBanner();
    // Do nothing; a scene button may be bound to them.
    void ShowNoAdsPopup();
    void CloseNoAdsPopup();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ShowInterstitialAd(const std::function<void()>& action);
    void InitBanner();
    void InitInterstitial();
    void InitRewardedAd();
    void RequestBannerAdAgain();
    void LoadInterstitialAdAgain();
    void LoadRewardedAdAgain();
    void OnSdkInitializedEvent(const SdkConfiguration& configuration);
    void RegisterCallbacks(bool add);

    // Read by nothing.
    bool HasMinimalAdsShowTimePassed() const;
    float GetLastTimeInterstitialAdShownDiff() const;
    void ResetInterstitialTimeCount();
    void OnRewardedAdClosed();

    void OnInterstitialLoadedEvent(const std::string& adUnitId, const AdInfo& adInfo);
    void OnInterstitialAdFailedToLoad(const std::string& adUnitId, const AdErrorInfo* errorInfo);
    void OnInterstitialDismissedEvent(const std::string& adUnitId, const AdInfo& adInfo);
    void OnInterstitialDisplayedEvent(const std::string& adUnitId, const AdInfo& adInfo);
    void OnInterstitialAdFailedToDisplayEvent(const std::string& adUnitId,
                                              const AdErrorInfo* errorInfo, const AdInfo& adInfo);
    void OnInterstitialClickedEvent(const std::string& adUnitId, const AdInfo& adInfo);
    void OnRewardedAdLoadedEvent(const std::string& adUnitId, const AdInfo& adInfo);
    void OnRewardedAdFailedToLoad(const std::string& adUnitId, const AdErrorInfo* errorInfo);
    void OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId, const AdErrorInfo* errorInfo,
                                          const AdInfo& adInfo);
    void OnRewardedAdDisplayedEvent(const std::string& adUnitId, const AdInfo& adInfo);
    void OnRewardedAdClickedEvent(const std::string& adUnitId, const AdInfo& adInfo);
    void OnRewardedAdDismissedEvent(const std::string& adUnitId, const AdInfo& adInfo);
    void OnRewardedAdFinished(const std::string& adUnitId, const AdReward& reward,
                              const AdInfo& adInfo);
    void OnBannerAdLoaded(const std::string& adUnitId, const AdInfo& adInfo);
    void OnBannerAdFailedToLoad(const std::string& adUnitId, const AdErrorInfo* errorInfo);
    void OnBannerAdClickedEvent(const std::string& adUnitId, const AdInfo& adInfo);

    bool callbacksRegistered_ = false;
};
