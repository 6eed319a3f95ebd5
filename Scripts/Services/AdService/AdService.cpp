#include "Services/AdService/AdService.h"

#include "platform/Core/Log.h"
#include "platform/Runtime/Engine.h"
#include "platform/Scene/TypeRegistry.h"

namespace {
const RegisterComponent<AdService> registration("AdService", 0);

const bool resetRegistered = [] {
    Engine::RegisterReset([] { AdService::Instance = nullptr; });
    return true;
}();
}  // namespace

void AdService::Awake() {
    if (!Instance) Instance = this;
}

void AdService::CheckToShowInterstitialAd(const std::function<void()>& /*action*/) {
    Debug::Log("AdService: CheckToShowInterstitialAd");
}
