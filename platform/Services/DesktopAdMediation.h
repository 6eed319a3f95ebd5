// DesktopAdMediation: the ad-mediation SDK's desktop stand-in, behaving like a test mode.
//
// - InitializeSdk reports OnSdkInitializedEvent initDelay seconds later (default 0.3).
// - A load completes loadDelay seconds after it is asked for (default 0.5): loaded, or failed
//   when the SDK is not initialised yet, when the settings force a failure, or when the fill rate
//   says no. The fill rate is deterministic per unit: rate r fills the (n+1)-th load exactly when
//   ceil((n+1)·r) > ceil(n·r), so r = 1 always fills, 0 never, 0.5 every other load from the
//   first. A load asked for while one runs for the same unit is ignored.
// - Show: an interstitial or a rewarded video that is ready becomes a full-screen overlay over
//   everything, which captures the pointer (see PointerCapture) and blocks the UI below; it is
//   no longer loaded. Asked while another full-screen ad shows, or with none ready, or with a
//   forced display failure, the show reports a display failure instead. While it is up the game
//   behind it is paused (GamePause), as a phone pauses an app behind a full-screen ad.
//   Interstitial: "TEST AD" and the unit id, a close button after closeButtonAfter seconds
//   (default 2); in batch mode (headless) it closes itself after headlessCloseAfter (default 3).
//   Rewarded video: a countdown of duration seconds (default 5), then the reward; it stays up
//   until the player closes it, which is reported in a later frame (in batch mode it closes
//   itself rewarded.headlessCloseAfter seconds after the reward, default 1). Its close button
//   (there from the start) closes it, without a reward before the countdown's end.
//   LEARN MORE on either reports a click and keeps the ad up.
// - The banner is a strip along the bottom in the background colour set for it, with the test
//   creative once loaded; shown and hidden on request; clicking it reports a click. Presses that
//   begin on it are the banner's. While shown (and the game not paused) it loads anew every
//   banner.refreshInterval seconds after its last load (default 30; 0 never), keeping its
//   creative meanwhile, and reports that load as a first one.
// - The mediation debugger is a full-screen overlay listing every ad unit asked for, with its
//   format and state, until its close button is pressed; the game behind it is paused too.
// Displayed, display-failed, clicked and closed reports arrive on the next frame; loads and
// initialisation when their delay has passed; the reward at the end of the countdown. Delays are
// real time, so they run on while the game is paused. Behaviour comes from ServiceSettings under
// "standIns.adMediation": "initDelay", and per format ("interstitial", "rewarded", "banner"):
// "loadDelay", "fillRate", "forceLoadFailure", and for the first two "forceDisplayFailure";
// "interstitial.closeButtonAfter", "interstitial.headlessCloseAfter", "rewarded.duration",
// "rewarded.headlessCloseAfter", "banner.refreshInterval".
// Every call the game makes is recorded with SdkCallLog (sdk "ad_mediation"); the SDK key only
// by its length. So is every report it hands the game, just before the handlers run, named by
// its event ("OnSdkInitializedEvent", "Rewarded.OnAdReceivedRewardEvent", ...) with the unit id,
// a failure's "errorCode" and "errorMessage", a reward's "label" and "amount".
// The overlays are native views (StandInScreen): the game's own screen capture leaves them out.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Core/GameObject.h"
#include "platform/Services/AdMediation.h"

class Image;
class Text;

class DesktopAdMediation final : public AdMediation {
public:
    enum class Format { Interstitial, Rewarded, Banner };
    enum class LoadState { NotLoaded, Loading, Ready, Failed };

    DesktopAdMediation();
    ~DesktopAdMediation() override;

    void SetSdkKey(const std::string& sdkKey) override;
    void InitializeSdk() override;
    bool IsInitialized() const override { return initialised_; }
    void ShowMediationDebugger() override;

    void LoadInterstitial(const std::string& adUnitId) override;
    bool IsInterstitialReady(const std::string& adUnitId) const override;
    void ShowInterstitial(const std::string& adUnitId) override;

    void LoadRewardedAd(const std::string& adUnitId) override;
    bool IsRewardedAdReady(const std::string& adUnitId) const override;
    void ShowRewardedAd(const std::string& adUnitId) override;

    void CreateBanner(const std::string& adUnitId, BannerPosition position) override;
    void SetBannerBackgroundColor(const std::string& adUnitId, Color color) override;
    void ShowBanner(const std::string& adUnitId) override;
    void HideBanner(const std::string& adUnitId) override;

    // What is on screen and loaded, for tests and tools.
    LoadState StateOf(const std::string& adUnitId) const;
    // The unit of the full-screen ad on screen; empty when none.
    const std::string& showingAdUnit() const { return showing_.unitId; }
    GameObject* fullscreenView() const { return showing_.view.TryGet(); }
    // The rewarded video on screen has given its reward and waits for the player's close.
    bool rewardGranted() const { return showing_.view && showing_.rewardedAt >= 0; }
    // The banner's canvas (nullptr before CreateBanner); visible when shown.
    GameObject* bannerView() const { return banner_.view.TryGet(); }
    bool bannerVisible() const;
    GameObject* debuggerView() const { return debugger_.view.TryGet(); }

    // What the overlays' buttons do.
    void CloseFullscreenAd();
    void ClickFullscreenAd();
    void ClickBanner();
    void CloseMediationDebugger();

    // The per-frame step (countdowns, self-closing, the banner's pointer area, the debugger's
    // rows), run by the frame loop.
    void Tick();

protected:
    void ResetRun() override;

private:
    struct Unit {
        Format format = Format::Interstitial;
        LoadState state = LoadState::NotLoaded;
        long long loads = 0;  // loads completed, for the fill rate
    };
    struct Showing {
        std::string unitId;
        Format format = Format::Interstitial;
        double shownAt = 0;
        Ref<GameObject> view;
        Ref<GameObject> closeButton;
        Ref<Text> closeTimer;
        Ref<Text> countdown;
        Ref<Text> hint;
        Ref<Image> progress;
        double rewardedAt = -1;  // real time of a rewarded video's reward; -1 before it
    };
    struct BannerSlot {
        std::string unitId;
        Color background = Color::black;
        bool shown = false;
        bool filled = false;  // a creative has loaded (kept while a refresh loads)
        double loadedAt = 0;  // real time the last load answered
        Ref<GameObject> view;
        Ref<Image> strip;
        Ref<GameObject> creative;
    };
    struct Debugger {
        Ref<GameObject> view;
        Ref<Text> status;
        std::vector<Ref<GameObject>> rows;
        size_t rowsFor = static_cast<size_t>(-1);  // the unit count the rows show; none yet
    };

    void Load(const std::string& adUnitId, Format format);
    void FinishLoad(const std::string& adUnitId);
    bool Ready(const std::string& adUnitId, Format format) const;
    void Show(const std::string& adUnitId, Format format);
    void BuildFullscreen();
    void EndFullscreen();
    // Countdowns and the close button; with mayEnd, also the self-close and the video's end.
    void StepFullscreen(bool mayEnd);
    void BuildBanner();
    void UpdateBanner();
    void RefreshBanner();
    void BuildDebuggerRows();
    void UpdateDebugger();
    FullscreenAdEvents& EventsOf(Format format);
    // SdkTimers::After for this object's own work.
    void Later(double seconds, std::function<void()> call);

    bool initialised_ = false;
    std::map<std::string, Unit> units_;
    std::vector<std::string> unitOrder_;  // as first asked for
    Showing showing_;
    BannerSlot banner_;
    Debugger debugger_;
    std::shared_ptr<char> life_ = std::make_shared<char>();
};
