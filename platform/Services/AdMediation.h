// AdMediation: the ad-mediation SDK as the game sees it: initialisation with a key and a ready
// event, interstitials and rewarded videos (load, ready test, show) and one bottom banner, the
// mediation debugger, and the ad callbacks. Every event is raised on the engine thread, from the
// frame loop. The implementation is swappable: the desktop stand-in (DesktopAdMediation) unless
// a port installs its own.
#pragma once

#include <memory>
#include <string>

#include "platform/Core/Delegate.h"
#include "platform/Math/Color.h"

// What the SDK tells about an ad; handlers may ignore it.
struct AdInfo {
    std::string adUnitIdentifier;
    std::string adFormat;  // "INTER", "REWARDED" or "BANNER"
    std::string networkName;
};

// Why a load or a display failed.
struct AdErrorInfo {
    int code = 0;
    std::string message;
    // "<message> (code <code>)".
    std::string description() const;
};

struct AdReward {
    std::string label;
    int amount = 0;
};

struct SdkConfiguration {
    bool isSuccessfullyInitialized = false;
};

enum class BannerPosition { TopCenter, BottomCenter };

// Events of an interstitial or a rewarded video. Error records may be null (no record given).
struct FullscreenAdEvents {
    Delegate<const std::string&, const AdInfo&> OnAdLoadedEvent;
    Delegate<const std::string&, const AdErrorInfo*> OnAdLoadFailedEvent;
    Delegate<const std::string&, const AdInfo&> OnAdDisplayedEvent;
    Delegate<const std::string&, const AdErrorInfo*, const AdInfo&> OnAdDisplayFailedEvent;
    Delegate<const std::string&, const AdInfo&> OnAdClickedEvent;
    Delegate<const std::string&, const AdInfo&> OnAdHiddenEvent;
    void Clear();
};

struct RewardedAdEvents : FullscreenAdEvents {
    Delegate<const std::string&, const AdReward&, const AdInfo&> OnAdReceivedRewardEvent;
    void Clear();
};

struct BannerAdEvents {
    Delegate<const std::string&, const AdInfo&> OnAdLoadedEvent;
    Delegate<const std::string&, const AdErrorInfo*> OnAdLoadFailedEvent;
    Delegate<const std::string&, const AdInfo&> OnAdClickedEvent;
    void Clear();
};

class AdMediation {
public:
    virtual ~AdMediation() = default;

    // The installed SDK; created on first use (the desktop stand-in) unless Install ran.
    static AdMediation& Current();
    // Replaces the SDK for the rest of the process (a port, or a test double); best before
    // Engine::Init. Handlers registered with the old one are not carried over.
    static void Install(std::unique_ptr<AdMediation> sdk);

    virtual void SetSdkKey(const std::string& sdkKey) = 0;
    // Starts the SDK with no list of ad units; OnSdkInitializedEvent follows.
    virtual void InitializeSdk() = 0;
    virtual bool IsInitialized() const = 0;
    virtual void ShowMediationDebugger() = 0;

    virtual void LoadInterstitial(const std::string& adUnitId) = 0;
    virtual bool IsInterstitialReady(const std::string& adUnitId) const = 0;
    // No placement and no custom data.
    virtual void ShowInterstitial(const std::string& adUnitId) = 0;

    virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
    virtual bool IsRewardedAdReady(const std::string& adUnitId) const = 0;
    virtual void ShowRewardedAd(const std::string& adUnitId) = 0;

    virtual void CreateBanner(const std::string& adUnitId, BannerPosition position) = 0;
    virtual void SetBannerBackgroundColor(const std::string& adUnitId, Color color) = 0;
    virtual void ShowBanner(const std::string& adUnitId) = 0;
    virtual void HideBanner(const std::string& adUnitId) = 0;

    Delegate<const SdkConfiguration&> OnSdkInitializedEvent;
    FullscreenAdEvents Interstitial;
    RewardedAdEvents Rewarded;
    BannerAdEvents Banner;

protected:
    // A fresh application (every Engine::Init): handlers dropped, nothing loaded or shown.
    virtual void ResetRun();

private:
    friend struct AdMediationReset;
};
