// WorldUITracker: glides its own position to the screen point (pixels, depth as z) of `target`
// plus `offset`, seen through the hub's touch camera; suits an element of a screen-space canvas.
#pragma once

#include "platform/Core/Component.h"
#include "platform/Math/Vector3.h"

class WorldUITracker : public Component {
public:
    // Critically damped glide towards the point.
    static constexpr float kSmoothTime = 0.2f;

    Ref<Transform> target;
    Vector3 offset;
    Vector3 vel;  // the glide's velocity, carried from frame to frame

protected:
    void Update() override;

private:
    bool warned_ = false;
};
