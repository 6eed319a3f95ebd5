// XRotation: turns its object by `rotationSpeed` degrees per second of game time about its own
// x axis.
#pragma once

#include "platform/Core/Component.h"

class XRotation : public Component {
public:
    float rotationSpeed = 20;

protected:
    void Update() override;
};
