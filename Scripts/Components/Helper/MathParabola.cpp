/*
 * Adds a quadratic rise, in y only, to a linear interpolation between the two points.
 */
#include "Components/Helper/MathParabola.h"

#include "platform/Math/Mathf.h"

namespace {
float Rise(float height, float t) {
    // At t = 0.5 this is -h + 2h = h; at 1.5 it is -3h.
    return -4 * height * t * t + 4 * height * t;
}
}  // namespace

Vector3 MathParabola::Parabola(Vector3 start, Vector3 end, float height, float t) {
    const Vector3 m = start + (end - start) * Mathf::Clamp01(t);
    return {m.x, m.y + Rise(height, t), m.z};
}

Vector2 MathParabola::Parabola(Vector2 start, Vector2 end, float height, float t) {
    const Vector2 m = start + (end - start) * Mathf::Clamp01(t);
    return {m.x, m.y + Rise(height, t)};
}
