// MathParabola: a point on a simple arc from `start` to `end` that rises `height` above the
// straight line at its middle.
#pragma once

#include "platform/Math/Vector2.h"
#include "platform/Math/Vector3.h"

class MathParabola {
public:
    MathParabola() = delete;

    // The straight part runs at `t` clamped to 0..1, the rise −4h t² + 4h t at `t` as given.
    static Vector3 Parabola(Vector3 start, Vector3 end, float height, float t);
    static Vector2 Parabola(Vector2 start, Vector2 end, float height, float t);
};
