// SocialNetworkSdk: the social-network SDK as the game sees it: initialisation with a completion
// and a hide callback, app activation and named app events. Callbacks arrive on the engine
// thread, from the frame loop. Swappable like AdMediation: the desktop stand-in
// (DesktopSocialNetwork) unless a port installs its own.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/Services/SdkRecord.h"

class SocialNetworkSdk {
public:
    virtual ~SocialNetworkSdk() = default;

    static SocialNetworkSdk& Current();
    static void Install(std::unique_ptr<SocialNetworkSdk> sdk);

    virtual bool IsInitialized() const = 0;
    // onInitComplete runs once the SDK is up; onHideUnity(isGameShown) when the SDK's own screens
    // cover the game and when they leave it. Either may be empty.
    virtual void Init(std::function<void()> onInitComplete,
                      std::function<void(bool)> onHideUnity) = 0;
    virtual void ActivateApp() = 0;
    virtual void LogAppEvent(const std::string& eventName, std::optional<float> valueToSum,
                             const SdkRecord& parameters) = 0;

protected:
    // A fresh application (every Engine::Init).
    virtual void ResetRun() = 0;

private:
    friend struct SocialNetworkSdkReset;
};
