// ViewFit: frames a world box with an orthographic camera: the box, as the camera sees it, fills
// as much of the camera's screen rect as the insets leave free, centred in that free part. The
// camera keeps its rotation and its depth along the view; its position across the view and its
// orthographicSize change. Cameras given the same fit see the same, so picking through one
// matches what the other draws.
#pragma once

#include "platform/Math/Bounds.h"
#include "platform/Math/Vector3.h"

class Camera;

// Pixels kept free on each side of the camera's screen rect.
struct ScreenInsets {
    float left = 0, right = 0, bottom = 0, top = 0;
};

struct ViewFit {
    Vector3 position;  // the camera's world position
    float orthographicSize = 0;

    // The fit of `box` for `camera` on the current screen. False (and `out` unchanged) for a
    // perspective camera, a box without extent across the view, or insets that leave no room.
    static bool Compute(const Camera& camera, const Bounds& box, const ScreenInsets& insets,
                        ViewFit& out);
    // Moves and sizes the camera (an orthographic one). A camera that already has this fit, to
    // within rounding, is left exactly as it is: fitting every frame keeps a steady view steady.
    void ApplyTo(Camera& camera) const;
};
