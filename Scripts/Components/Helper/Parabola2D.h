// Parabola2D: y = a x² + b x + c in a plane, with its vertex E and the distance `Length`
// between its first and last point. Three points with equal x are nudged apart so a curve still
// forms; a straight line (a = 0) has no vertex and takes E = (0, c).
#pragma once

#include "platform/Math/Vector2.h"

class Parabola2D {
public:
    float a = 0, b = 0, c = 0;
    Vector2 E;
    float Length = 0;

    Parabola2D() = default;
    Parabola2D(float a_, float b_, float c_, float length);
    // Through the three points; `Length` is the distance from A to C.
    Parabola2D(Vector2 A, Vector2 B, Vector2 C);

    float f(float x) const { return a * x * x + b * x + c; }
    // Recomputes E from a, b and c.
    void setMetadata();
};
