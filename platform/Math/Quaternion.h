// Rotation quaternion with value semantics; angles in degrees, left-handed axes (see Vector3).
#pragma once

#include <cmath>
#include <ostream>
#include <string>

#include "platform/Math/Mathf.h"
#include "platform/Math/Vector3.h"

// Positive angles follow our convention: about y, +z turns toward +x; about x, +y turns
// toward +z; about z, +x turns toward +y. Most functions expect unit quaternions.
struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static const Quaternion identity;

    // Composition: (a * b) rotates by b first, then by a.
    friend constexpr Quaternion operator*(Quaternion a, Quaternion b) {
        return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
                a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
                a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x,
                a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
    }
    // Rotates the vector (q must be unit length).
    friend constexpr Vector3 operator*(Quaternion q, Vector3 v) {
        const Vector3 u(q.x, q.y, q.z);
        const Vector3 t = 2.0f * Vector3::Cross(u, v);
        return v + q.w * t + Vector3::Cross(u, t);
    }
    Quaternion& operator*=(Quaternion o) { return *this = *this * o; }
    // Exact comparison of the components (q and -q are the same rotation but compare unequal).
    friend constexpr bool operator==(Quaternion a, Quaternion b) {
        return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
    }
    friend constexpr bool operator!=(Quaternion a, Quaternion b) { return !(a == b); }

    static constexpr float Dot(Quaternion a, Quaternion b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // Angle in degrees (0..180) of the rotation taking a to b; exactly 0 for equal inputs.
    static float Angle(Quaternion a, Quaternion b);
    // Inverse rotation; for a unit quaternion this is the conjugate. Identity for a zero one.
    static constexpr Quaternion Inverse(Quaternion q) {
        const float sqr = Dot(q, q);
        if (sqr == 0.0f) return {};
        return {-q.x / sqr, -q.y / sqr, -q.z / sqr, q.w / sqr};
    }
    // Unit-length copy; identity when q is (nearly) zero.
    static Quaternion Normalize(Quaternion q);
    Quaternion normalized() const { return Normalize(*this); }
    void Normalize() { *this = Normalize(*this); }

    // Rotation of `angle` degrees about `axis` (any length; identity for a zero axis).
    static Quaternion AngleAxis(float angle, Vector3 axis);
    // Angle in degrees (0..360) and unit axis; axis is right (1, 0, 0) when the angle is 0.
    void ToAngleAxis(float& angle, Vector3& axis) const;
    // Degrees. Applies z first, then x, then y:
    // Euler(x, y, z) == AngleAxis(y, up) * AngleAxis(x, right) * AngleAxis(z, forward).
    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(Vector3 euler) { return Euler(euler.x, euler.y, euler.z); }
    // The Euler angles in degrees, each in [0, 360), with Euler(q.eulerAngles()) == q as a
    // rotation. At x = +-90 (gimbal lock) z is reported as 0 and y carries the turn.
    Vector3 eulerAngles() const;

    // Rotation whose +z points along forward and whose +y is as close to up as it can be.
    // Identity for a zero forward. When forward is parallel to up, falls back to the shortest
    // rotation from +z to forward.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up);
    // Shortest rotation turning direction `from` onto `to` (any lengths). Identity if either is
    // zero; for opposite vectors, a half turn about an axis perpendicular to `from`.
    static Quaternion FromToRotation(Vector3 from, Vector3 to);

    // Spherical interpolation along the shorter arc; t clamped to [0, 1].
    static Quaternion Slerp(Quaternion a, Quaternion b, float t) {
        return SlerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
    // Normalised linear interpolation along the shorter arc; t clamped to [0, 1]. Cheaper than
    // Slerp, not constant speed.
    static Quaternion Lerp(Quaternion a, Quaternion b, float t);
    static Quaternion LerpUnclamped(Quaternion a, Quaternion b, float t);
    // Turns from toward to by at most maxDegreesDelta, never past it.
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta);

    // "(0.00000, 0.00000, 0.00000, 1.00000)"
    std::string ToString() const;
    friend std::ostream& operator<<(std::ostream& os, Quaternion q) { return os << q.ToString(); }
};

inline constexpr Quaternion Quaternion::identity{0.0f, 0.0f, 0.0f, 1.0f};
