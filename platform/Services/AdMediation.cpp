/*
 * Holds the process's one ad SDK in a single slot, filled by Install or on first use with the
 * desktop implementation, and passes each run reset on to it.
 */
#include "platform/Services/AdMediation.h"

#include "platform/Core/RunState.h"
#include "platform/Services/DesktopAdMediation.h"

namespace {
std::unique_ptr<AdMediation>& installed() {
    static std::unique_ptr<AdMediation> sdk;
    return sdk;
}
}  // namespace

struct AdMediationReset {
    static void Run() {
        // Tests the slot instead of calling Current(), so a reset never creates an SDK.
        if (installed()) installed()->ResetRun();
    }
};

namespace {
const bool registered = [] {
    platform::RegisterRunReset(AdMediationReset::Run);
    return true;
}();
}  // namespace

std::string AdErrorInfo::description() const {
    return message + " (code " + std::to_string(code) + ")";
}

void FullscreenAdEvents::Clear() {
    OnAdLoadedEvent.Clear();
    OnAdLoadFailedEvent.Clear();
    OnAdDisplayedEvent.Clear();
    OnAdDisplayFailedEvent.Clear();
    OnAdClickedEvent.Clear();
    OnAdHiddenEvent.Clear();
}

void RewardedAdEvents::Clear() {
    // Clear is not virtual, so the inherited events need this explicit call.
    FullscreenAdEvents::Clear();
    OnAdReceivedRewardEvent.Clear();
}

void BannerAdEvents::Clear() {
    OnAdLoadedEvent.Clear();
    OnAdLoadFailedEvent.Clear();
    OnAdClickedEvent.Clear();
}

AdMediation& AdMediation::Current() {
    if (!installed()) installed() = std::make_unique<DesktopAdMediation>();
    return *installed();
}

void AdMediation::Install(std::unique_ptr<AdMediation> sdk) {
    // Destroys the previous SDK, so references obtained earlier from Current() become invalid.
    // After a null, Current() creates the desktop one.
    installed() = std::move(sdk);
}

void AdMediation::ResetRun() {
    OnSdkInitializedEvent.Clear();
    Interstitial.Clear();
    Rewarded.Clear();
    Banner.Clear();
}
