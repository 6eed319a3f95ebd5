// UIGameInfo: an info panel that a button hides.
#pragma once

#include "platform/Core/Component.h"
#include "platform/Core/RunState.h"

class UIGameInfo : public Component {
public:
    // The first live one.
    static inline StaticInstance<UIGameInfo, InstanceClaim::FirstLiveWins> Instance;

    void Hide();

protected:
    void Awake() override;
};
