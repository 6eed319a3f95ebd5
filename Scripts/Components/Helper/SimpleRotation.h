// SimpleRotation: turns its object by `direction` × `rotationSpeed` degrees per second of game
// time, about the object's own axes.
#pragma once

#include "platform/Core/Component.h"
#include "platform/Math/Vector3.h"

class SimpleRotation : public Component {
public:
    float rotationSpeed = 20;
    Vector3 direction{0, 0, 1};

protected:
    void Update() override;
};
