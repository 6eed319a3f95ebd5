// DesktopSocialNetwork: the social-network SDK's desktop stand-in. Every call is recorded with
// SdkCallLog (sdk "social_network"). Init reports the SDK initialised after
// "standIns.socialNetwork.initDelay" seconds of real time (default 0.3); until then it is not
// initialised. Like the real SDK with automatic app events on, the completed initialisation
// records one app activation of its own ("ActivateApp" with "automatic": true) unless
// "standIns.socialNetwork.autoLogAppActivation" is false. Nothing covers the game on desktop,
// so the hide callback is never called. An app event logged before initialisation is refused
// with a warning and not recorded.
#pragma once

#include <memory>
#include <vector>

#include "platform/Services/SocialNetworkSdk.h"

class DesktopSocialNetwork final : public SocialNetworkSdk {
public:
    bool IsInitialized() const override { return initialised_; }
    void Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideUnity) override;
    void ActivateApp() override;
    void LogAppEvent(const std::string& eventName, std::optional<float> valueToSum,
                     const SdkRecord& parameters) override;

protected:
    void ResetRun() override;

private:
    void Complete();
    void Later(double seconds, std::function<void()> call);

    bool initialised_ = false;
    bool initialising_ = false;
    std::vector<std::function<void()>> waiting_;  // completion callbacks of pending Inits
    std::shared_ptr<char> life_ = std::make_shared<char>();
};
