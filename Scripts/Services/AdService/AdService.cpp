#include "Services/AdService/AdService.h"

#include "platform/Core/Log.h"
#include "platform/Scene/TypeRegistry.h"

namespace {
const RegisterComponent<AdService> registration("AdService", 0);
}  // namespace

void AdService::Awake() {
    Instance.Claim(this);
}

void AdService::CheckToShowInterstitialAd(const std::function<void()>& /*action*/) {
    Debug::Log("AdService: CheckToShowInterstitialAd");
}
