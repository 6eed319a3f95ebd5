// ECdestroyMe: deactivates (does not destroy) its object `deathtimer` seconds of game time after
// it was enabled; enabling it again restarts the count.
#pragma once

#include "platform/Core/Component.h"

class ECdestroyMe : public Component {
public:
    float timer = 0;
    float deathtimer = 10;

protected:
    void OnEnable() override;
    void Update() override;
};
