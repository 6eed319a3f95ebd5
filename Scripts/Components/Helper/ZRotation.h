// ZRotation: turns its object by `rotationSpeed` degrees per second of game time about the
// z axis: its own with `isSelf`, the world's without.
#pragma once

#include "platform/Core/Component.h"

class ZRotation : public Component {
public:
    float rotationSpeed = 20;
    bool isSelf = false;

protected:
    void Update() override;
};
