// DontDestroy: the first live one keeps its object across scene loads; a later copy destroys
// its own object.
#pragma once

#include "platform/Core/Component.h"
#include "platform/Core/RunState.h"

class DontDestroy : public Component {
public:
    static inline StaticInstance<DontDestroy, InstanceClaim::FirstLiveWins> Instance;

protected:
    void Awake() override;
};
