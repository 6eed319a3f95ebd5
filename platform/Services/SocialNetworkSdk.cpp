#include "platform/Services/SocialNetworkSdk.h"

#include "platform/Core/RunState.h"
#include "platform/Services/DesktopSocialNetwork.h"

namespace {
std::unique_ptr<SocialNetworkSdk>& installed() {
    static std::unique_ptr<SocialNetworkSdk> sdk;
    return sdk;
}
}  // namespace

struct SocialNetworkSdkReset {
    static void Run() {
        // A reset does not create an SDK that nobody has used yet.
        if (installed()) installed()->ResetRun();
    }
};

namespace {
const bool registered = [] {
    platform::RegisterRunReset(SocialNetworkSdkReset::Run);
    return true;
}();
}  // namespace

SocialNetworkSdk& SocialNetworkSdk::Current() {
    if (!installed()) installed() = std::make_unique<DesktopSocialNetwork>();
    return *installed();
}

void SocialNetworkSdk::Install(std::unique_ptr<SocialNetworkSdk> sdk) {
    installed() = std::move(sdk);
}
