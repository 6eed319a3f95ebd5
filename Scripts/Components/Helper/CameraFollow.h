// CameraFollow: late in every frame, closes the fraction `smoothSpeed` of the way to `target`'s
// position plus `offset` and turns as far towards the fixed Euler angles `rotation`. The fraction
// is per frame, so the approach speed follows the frame rate. Without a target it stays put.
#pragma once

#include "platform/Core/Component.h"
#include "platform/Math/Vector3.h"

class CameraFollow : public Component {
public:
    Ref<Transform> target;
    float smoothSpeed = 0.125f;  // fraction per frame, clamped to 0..1
    Vector3 offset;
    Vector3 rotation;  // Euler angles in degrees

protected:
    void LateUpdate() override;
};
