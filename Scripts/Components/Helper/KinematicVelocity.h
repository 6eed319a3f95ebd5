// KinematicVelocity: the unit direction of its object's motion during the last frame (not a
// speed). A frame with no game time is skipped (logged the first time).
#pragma once

#include "platform/Core/Component.h"
#include "platform/Math/Vector3.h"

class KinematicVelocity : public Component {
public:
    Vector3 velocity;
    Vector3 newpos;
    Vector3 oldpos;

protected:
    void Start() override;
    void Update() override;

private:
    bool warned_ = false;
};
