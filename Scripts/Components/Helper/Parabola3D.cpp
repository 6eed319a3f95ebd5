#include "Components/Helper/Parabola3D.h"

#include "platform/Math/Mathf.h"

namespace {
float HorizontalDistance(Vector3 p, Vector3 q) {
    return Vector2::Distance({p.x, p.z}, {q.x, q.z});
}
}  // namespace

Parabola3D::Parabola3D(Vector3 a, Vector3 b, Vector3 c) {
    Set(a, b, c);
}

void Parabola3D::Set(Vector3 a, Vector3 b, Vector3 c) {
    A = a;
    B = b;
    C = c;
    refreshCurve();
}

void Parabola3D::refreshCurve() {
    tooClose =
        HorizontalDistance(A, B) < kCloseDistance && HorizontalDistance(B, C) < kCloseDistance;
    Length = (A - B).magnitude() + (B - C).magnitude();
    if (tooClose)
        refreshCurveClose();
    else
        refreshCurveNormal();
}

void Parabola3D::refreshCurveNormal() {
    if (Degenerate()) {
        // No chord to bulge over: the arc stays on A (= C) rather than blow up.
        parabola2D = Parabola2D();
        h = Vector3::zero;
        return;
    }
    const Vector3 u = (C - A).normalized();
    const Vector3 P = A + u * Vector3::Dot(B - A, u);  // the foot of B on the line A–C
    parabola2D =
        Parabola2D({0, 0}, {(A - P).magnitude(), (B - P).magnitude()}, {(A - C).magnitude(), 0});
    h = (B - P).normalized() * parabola2D.E.y;
}

void Parabola3D::refreshCurveClose() {
    // Over x = 0..2 along the line A–C, straight up: 0 at both ends and B's height above the
    // middle of A and C halfway, so the arc ends on C, where the next arc of a chain begins.
    const Vector3 M = (A + C) * 0.5f;
    parabola2D = Parabola2D({0, 0}, {1, B.y - M.y}, {2, 0});
    h = Vector3::up;
}

bool Parabola3D::Degenerate() const {
    return Length == 0 || (!tooClose && (C - A).magnitude() <= kCollapsedChord);
}

Vector3 Parabola3D::GetPositionAtLength(float length) const {
    if (Length == 0) return A;
    const float t = length / Length;
    if (tooClose) return Vector3::LerpUnclamped(A, C, t) + Vector3::up * parabola2D.f(2 * t);
    const float x = t * (C - A).magnitude();
    return A * (1 - t) + C * t + h.normalized() * parabola2D.f(x);
}

Vector3 Parabola3D::getHighestPoint() const {
    // The height along the arc is quadratic in the fraction t: fit it from three samples.
    const auto at = [this](float t) { return GetPositionAtLength(t * Length); };
    const float y0 = at(0).y, yh = at(0.5f).y, y1 = at(1).y;
    const float qa = 2 * (y1 - 2 * yh + y0), qb = 4 * yh - 3 * y0 - y1;
    if (qa < 0) {
        const float t = -qb / (2 * qa);
        if (t > 0 && t < 1) return at(t);
    }
    return y0 >= y1 ? at(0) : at(1);
}
