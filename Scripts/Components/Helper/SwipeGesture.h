// SwipeGesture: turns a quick press-drag-release of the primary pointer into "right", "left",
// "up" or "down" and raises OnSwipe with two rotations for it (Euler angles in degrees). The
// pointer is read only while OnSwipe has a handler. All of it runs on the engine thread, so the
// handler list needs no lock.
#pragma once

#include <string>

#include "platform/Core/Component.h"
#include "platform/Core/Delegate.h"
#include "platform/Math/Vector2.h"
#include "platform/Math/Vector3.h"

class SwipeGesture : public Component {
public:
    // (swipeDirection, swipeRotation, playerRotateDirection)
    using Swipe = Delegate<const std::string&, Vector3, Vector3>;
    static inline Swipe OnSwipe;

    Vector2 startPos;             // pixels, at the press
    Vector2 endPos;               // pixels, at the release
    float startTime = 0;          // game time at the press, seconds
    float endTime = 0;            // kept for scenes that name it; nothing writes or reads it
    float minVelocity = 500;      // pixels per second, strictly exceeded
    float minSwipeDistance = 20;  // pixels, strictly exceeded
    Vector2 mXAxis{1, 0};
    Vector2 mYAxis{0, 1};
    float angleRange = 45;  // half-width of each direction's sector, degrees

    // Raises OnSwipe for a swipe of `swipe` pixels at `speed` pixels per second, when it is fast
    // and long enough and lies strictly inside one direction's sector.
    void Check(float speed, Vector2 swipe);

protected:
    void Update() override;

private:
    bool warned_ = false;
};
