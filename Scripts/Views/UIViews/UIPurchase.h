// UIPurchase: the coin shop page; for now only the live-page slot the Play button tests.
#pragma once

#include "platform/Core/Component.h"
#include "platform/Core/RunState.h"

// The shop work adds its items and the affordable-item badge.
class UIPurchase : public Component {
public:
    // Taken when made while no live page holds it; a shop page destroyed with its scene counts
    // as absent.
    static inline StaticInstance<UIPurchase, InstanceClaim::FirstLiveWins> Instance;

protected:
    void Awake() override;
};
