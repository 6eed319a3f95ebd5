// QuorvaneService: the root of the service object. The first one created keeps its object, and
// every service on and under it, across scene loads; a copy that arrives with a later load (each
// reload of the main scene brings one) destroys its own object during its creation step, at once,
// so nothing under it is created or started.
#pragma once

#include "platform/Core/Component.h"
#include "platform/Core/RunState.h"

class QuorvaneService : public Component {
public:
    // The live root: the first one wins.
    static inline StaticInstance<QuorvaneService, InstanceClaim::FirstLiveWins> Instance;

protected:
    void Awake() override;
};
