// YRotation: turns its object by `rotationSpeed` degrees per second of game time about the
// y axis: its own with `isSelf`, the world's without.
#pragma once

#include "platform/Core/Component.h"

class YRotation : public Component {
public:
    float rotationSpeed = 20;
    bool isSelf = false;

protected:
    void Update() override;
};
