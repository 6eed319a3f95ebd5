// Parabola3D: an arc in space from A through the height of B to C, reduced to a plane parabola
// over the chord A–C that bulges along `h`. Arcs whose points stand almost vertically above each
// other (`tooClose`) rise and fall straight up over the line A–C instead.
#pragma once

#include "Components/Helper/Parabola2D.h"
#include "platform/Math/Vector3.h"

class Parabola3D {
public:
    // Horizontal distance below which two points count as stacked.
    static constexpr float kCloseDistance = 0.1f;
    // A chord A–C shorter than this has no direction to bulge over.
    static constexpr float kCollapsedChord = 1e-5f;

    float Length = 0;  // the two chords |A − B| + |B − C|
    Vector3 A, B, C;   // start, middle, end
    Parabola2D parabola2D;
    Vector3 h;  // the bulge's direction, scaled by the plane parabola's peak
    bool tooClose = false;

    Parabola3D() = default;
    Parabola3D(Vector3 a, Vector3 b, Vector3 c);
    void Set(Vector3 a, Vector3 b, Vector3 c);

    // The point `length` along the arc (0 at A, `Length` at C). An arc of length 0 stays at A.
    Vector3 GetPositionAtLength(float length) const;
    // The arc's highest point in world space (an end point when it does not rise above both).
    Vector3 getHighestPoint() const;
    // Coincident points: an arc of length 0, or a start and end that meet while the middle
    // does not stand above them. Such an arc stays on A.
    bool Degenerate() const;

    void refreshCurve();
    void refreshCurveNormal();
    void refreshCurveClose();
};
