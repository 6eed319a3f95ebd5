// AdService: advertising; for now only the interstitial question after a game over.
#pragma once

#include <functional>

#include "platform/Core/Component.h"
#include "platform/Core/RunState.h"

// No ad SDK is linked yet: the question is logged and nothing is shown.
class AdService : public Component {
public:
    static inline StaticInstance<AdService, InstanceClaim::FirstLiveWins> Instance;

    // Asks whether an interstitial is due. Logs "AdService: CheckToShowInterstitialAd"; the
    // action (may be empty) is not called yet.
    void CheckToShowInterstitialAd(const std::function<void()>& action);

protected:
    void Awake() override;
};
