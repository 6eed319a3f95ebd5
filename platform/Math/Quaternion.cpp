// Rotation quaternion: the conversions and interpolations too large to inline.
#include "platform/Math/Quaternion.h"

#include <cmath>

#include "platform/Math/MathFormat.h"

namespace {

constexpr double kDeg2Rad = 3.14159265358979323846 / 180.0;
constexpr double kRad2Deg = 180.0 / 3.14159265358979323846;

constexpr double D(float f) {
    return static_cast<double>(f);
}

// Unit quaternion from an orthonormal basis (the rotation's images of x, y, z as columns).
// Picks the largest of w, x, y, z to divide by, which keeps it accurate for every rotation.
Quaternion FromBasis(Vector3 r, Vector3 u, Vector3 f) {
    const double m00 = D(r.x), m10 = D(r.y), m20 = D(r.z);
    const double m01 = D(u.x), m11 = D(u.y), m21 = D(u.z);
    const double m02 = D(f.x), m12 = D(f.y), m22 = D(f.z);
    const double trace = m00 + m11 + m22;
    double qx, qy, qz, qw;
    if (trace > 0.0) {
        const double s = 0.5 / std::sqrt(trace + 1.0);
        qw = 0.25 / s;
        qx = (m21 - m12) * s;
        qy = (m02 - m20) * s;
        qz = (m10 - m01) * s;
    } else if (m00 > m11 && m00 > m22) {
        const double s = 2.0 * std::sqrt(1.0 + m00 - m11 - m22);
        qw = (m21 - m12) / s;
        qx = 0.25 * s;
        qy = (m01 + m10) / s;
        qz = (m02 + m20) / s;
    } else if (m11 > m22) {
        const double s = 2.0 * std::sqrt(1.0 + m11 - m00 - m22);
        qw = (m02 - m20) / s;
        qx = (m01 + m10) / s;
        qy = 0.25 * s;
        qz = (m12 + m21) / s;
    } else {
        const double s = 2.0 * std::sqrt(1.0 + m22 - m00 - m11);
        qw = (m10 - m01) / s;
        qx = (m02 + m20) / s;
        qy = (m12 + m21) / s;
        qz = 0.25 * s;
    }
    return Quaternion::Normalize(Quaternion(static_cast<float>(qx), static_cast<float>(qy),
                                            static_cast<float>(qz), static_cast<float>(qw)));
}

// Degrees wrapped into [0, 360) after rounding to float (359.99999994 would round up to 360).
float WrapDegrees(double degrees) {
    double d = std::fmod(degrees, 360.0);
    if (d < 0.0) d += 360.0;
    float f = static_cast<float>(d);
    if (f >= 360.0f) f -= 360.0f;
    return f == 0.0f ? 0.0f : f;  // no -0
}

}  // namespace

float Quaternion::Angle(Quaternion a, Quaternion b) {
    // The relative rotation's half angle from atan2 stays accurate for small angles, where acos
    // of the dot product loses most of its digits.
    const Quaternion rel = Inverse(Normalize(a)) * Normalize(b);
    const double v = std::sqrt(D(rel.x) * D(rel.x) + D(rel.y) * D(rel.y) + D(rel.z) * D(rel.z));
    return static_cast<float>(2.0 * std::atan2(v, std::fabs(D(rel.w))) * kRad2Deg);
}

Quaternion Quaternion::Normalize(Quaternion q) {
    const float m = std::sqrt(Dot(q, q));
    if (m < 1e-6f) return identity;
    return {q.x / m, q.y / m, q.z / m, q.w / m};
}

Quaternion Quaternion::AngleAxis(float angle, Vector3 axis) {
    const Vector3 n = axis.normalized();
    if (n == Vector3::zero) return identity;
    const double half = static_cast<double>(angle) * kDeg2Rad * 0.5;
    const float s = static_cast<float>(std::sin(half));
    return {n.x * s, n.y * s, n.z * s, static_cast<float>(std::cos(half))};
}

void Quaternion::ToAngleAxis(float& angle, Vector3& axis) const {
    const Quaternion q = normalized();
    const double cw = q.w > 1.0f ? 1.0 : (q.w < -1.0f ? -1.0 : static_cast<double>(q.w));
    const double s = std::sqrt(1.0 - cw * cw);
    angle = static_cast<float>(2.0 * std::acos(cw) * kRad2Deg);
    if (s < 1e-7) {
        angle = 0.0f;
        axis = Vector3::right;
        return;
    }
    axis = Vector3(static_cast<float>(D(q.x) / s), static_cast<float>(D(q.y) / s),
                   static_cast<float>(D(q.z) / s))
               .normalized();
}

Quaternion Quaternion::Euler(float ex, float ey, float ez) {
    // Product AngleAxis(y, up) * AngleAxis(x, right) * AngleAxis(z, forward), expanded.
    const double hx = static_cast<double>(ex) * kDeg2Rad * 0.5;
    const double hy = static_cast<double>(ey) * kDeg2Rad * 0.5;
    const double hz = static_cast<double>(ez) * kDeg2Rad * 0.5;
    const double sx = std::sin(hx), cx = std::cos(hx);
    const double sy = std::sin(hy), cy = std::cos(hy);
    const double sz = std::sin(hz), cz = std::cos(hz);
    return {static_cast<float>(cy * sx * cz + sy * cx * sz),
            static_cast<float>(sy * cx * cz - cy * sx * sz),
            static_cast<float>(cy * cx * sz - sy * sx * cz),
            static_cast<float>(cy * cx * cz + sy * sx * sz)};
}

Vector3 Quaternion::eulerAngles() const {
    // For R = Ry * Rx * Rz: m12 = -sin x, (m02, m22) = cos x (sin y, cos y),
    // (m10, m11) = cos x (sin z, cos z). Worked in double on the normalised quaternion so that
    // angles near the x = +-90 lock still reproduce the rotation.
    double qx = D(x), qy = D(y), qz = D(z), qw = D(w);
    const double n = std::sqrt(qx * qx + qy * qy + qz * qz + qw * qw);
    if (n < 1e-12) return {};
    qx /= n;
    qy /= n;
    qz /= n;
    qw /= n;
    const double m02 = 2.0 * (qx * qz + qw * qy);
    const double m22 = 1.0 - 2.0 * (qx * qx + qy * qy);
    const double m12 = 2.0 * (qy * qz - qw * qx);
    const double m10 = 2.0 * (qx * qy + qw * qz);
    const double m11 = 1.0 - 2.0 * (qx * qx + qz * qz);
    const double cosX = std::hypot(m02, m22);
    const double ax = std::atan2(-m12, cosX);
    double ay, az;
    if (cosX > 1e-9) {
        ay = std::atan2(m02, m22);
        az = std::atan2(m10, m11);
    } else {
        // Locked: only y +- z is defined. Put it all in y: with z = 0, m00 = cos y and
        // m20 = -sin y.
        const double m00 = 1.0 - 2.0 * (qy * qy + qz * qz);
        const double m20 = 2.0 * (qx * qz - qw * qy);
        ay = std::atan2(-m20, m00);
        az = 0.0;
    }
    return {WrapDegrees(ax * kRad2Deg), WrapDegrees(ay * kRad2Deg), WrapDegrees(az * kRad2Deg)};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    const Vector3 f = forward.normalized();
    if (f == Vector3::zero) return identity;
    Vector3 r = Vector3::Cross(up, f);
    const float rLen = r.magnitude();
    if (rLen < 1e-6f) return FromToRotation(Vector3::forward, f);
    r /= rLen;
    const Vector3 u = Vector3::Cross(f, r);
    return FromBasis(r, u, f);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    const Vector3 a = from.normalized();
    const Vector3 b = to.normalized();
    if (a == Vector3::zero || b == Vector3::zero) return identity;
    const float d = Vector3::Dot(a, b);
    if (d >= 1.0f - 1e-7f) return identity;
    if (d <= -1.0f + 1e-6f) {
        // Any axis perpendicular to `a` works: right x a, or up x a when a lies along right.
        Vector3 axis = Vector3::Cross(Vector3::right, a);
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up, a);
        axis.Normalize();
        return {axis.x, axis.y, axis.z, 0.0f};
    }
    // Half-way construction: (a x b, 1 + a.b) normalised is the rotation by the angle between.
    const Vector3 c = Vector3::Cross(a, b);
    return Normalize(Quaternion(c.x, c.y, c.z, 1.0f + d));
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    double d = D(Dot(a, b));
    double sign = 1.0;
    if (d < 0.0) {  // q and -q are the same rotation; take the short way
        d = -d;
        sign = -1.0;
    }
    double wa, wb;
    if (d > 0.9995) {
        // Nearly equal: sin(theta) is too small to divide by, and lerp is exact enough.
        wa = 1.0 - static_cast<double>(t);
        wb = static_cast<double>(t);
    } else {
        const double theta = std::acos(d);
        const double s = std::sin(theta);
        wa = std::sin((1.0 - static_cast<double>(t)) * theta) / s;
        wb = std::sin(static_cast<double>(t) * theta) / s;
    }
    wb *= sign;
    return Normalize(Quaternion(static_cast<float>(wa * D(a.x) + wb * D(b.x)),
                                static_cast<float>(wa * D(a.y) + wb * D(b.y)),
                                static_cast<float>(wa * D(a.z) + wb * D(b.z)),
                                static_cast<float>(wa * D(a.w) + wb * D(b.w))));
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(Quaternion a, Quaternion b, float t) {
    const float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
    const float wa = 1.0f - t;
    const float wb = t * sign;
    return Normalize(Quaternion(wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z,
                                wa * a.w + wb * b.w));
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
    const float angle = Angle(from, to);
    // Arrive exactly rather than at a slerp's rounding of `to`.
    if (angle == 0.0f || maxDegreesDelta >= angle) return to;
    return SlerpUnclamped(from, to, maxDegreesDelta / angle);
}

std::string Quaternion::ToString() const {
    const float v[4] = {x, y, z, w};
    return platform::detail::FormatFloats("", v, 4, 5);
}
