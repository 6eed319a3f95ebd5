// 2-D float vector with value semantics (screen points, UV, planar maths). x right, y up.
#pragma once

#include <cassert>
#include <cmath>
#include <ostream>
#include <string>

#include "platform/Math/MathFormat.h"
#include "platform/Math/Mathf.h"

// Holds a pair of floats together with the arithmetic, length, angle and interpolation helpers
// built on it. Binary operators and the static functions return results, while Set, Normalize(),
// the one-argument Scale and the compound operators change the object in place. MoveTowards,
// ClampMagnitude and Approximately compare squared lengths, so a square root is taken only when a
// real length or direction is needed. SmoothDamp is the one function with state between calls, and
// that state lives in a velocity variable owned by the caller.
struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    // Only declared here, because the type is still incomplete inside its own body; the inline
    // constexpr definitions follow the struct.
    static const Vector2 zero;
    static const Vector2 one;
    static const Vector2 up;
    static const Vector2 down;
    static const Vector2 left;
    static const Vector2 right;
    static const Vector2 positiveInfinity;
    static const Vector2 negativeInfinity;

    // index 0 is x, 1 is y; anything else is a programming error.
    constexpr float& operator[](int index) {
        assert(index >= 0 && index < 2);
        return index == 0 ? x : y;
    }
    constexpr float operator[](int index) const {
        assert(index >= 0 && index < 2);
        return index == 0 ? x : y;
    }

    constexpr float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // Unit vector in the same direction; zero when the magnitude is below 1e-5.
    Vector2 normalized() const {
        const float m = magnitude();
        // The threshold keeps a tiny length from being divided by. (3, 4) has m = 5 and gives
        // (0.6, 0.8); a NaN length fails the test and also gives zero.
        return m > 1e-5f ? Vector2(x / m, y / m) : Vector2();
    }
    void Normalize() { *this = normalized(); }
    static Vector2 Normalize(Vector2 v) { return v.normalized(); }
    void Set(float newX, float newY) {
        x = newX;
        y = newY;
    }

    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2& operator+=(Vector2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vector2& operator-=(Vector2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr Vector2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    constexpr Vector2& operator/=(float s) {
        x /= s;
        y /= s;
        return *this;
    }

    friend constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vector2 operator*(Vector2 v, float s) { return {v.x * s, v.y * s}; }
    friend constexpr Vector2 operator*(float s, Vector2 v) { return {v.x * s, v.y * s}; }
    friend constexpr Vector2 operator/(Vector2 v, float s) { return {v.x / s, v.y / s}; }
    // Exact comparison; use Approximately for tolerance.
    friend constexpr bool operator==(Vector2 a, Vector2 b) { return a.x == b.x && a.y == b.y; }
    friend constexpr bool operator!=(Vector2 a, Vector2 b) { return !(a == b); }

    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
    // t clamped to [0, 1].
    static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) {
        // t outside 0..1 extrapolates: from 2 to 6 with t = 1.5 gives 8.
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    // Steps current toward target by at most maxDistanceDelta, never past it.
    static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
        const Vector2 to = target - current;
        const float sqr = to.sqrMagnitude();
        // The zero test prevents a division by zero below. The sign test is needed because
        // squaring hides the sign: a negative delta must step away from the target, not count as a
        // reach of the same size.
        if (sqr == 0.0f || (maxDistanceDelta >= 0.0f && sqr <= maxDistanceDelta * maxDistanceDelta))
            return target;
        // From (0, 0) toward (3, 4) with a delta of 2: sqr is 25, the unit direction is (0.6, 0.8)
        // and the result is (1.2, 1.6).
        return current + to / std::sqrt(sqr) * maxDistanceDelta;
    }
    // Mirrors direction off the surface with the given (unit) normal.
    static constexpr Vector2 Reflect(Vector2 direction, Vector2 normal) {
        // Direction (1, -1) on a floor with normal (0, 1): the dot product is -1, so 2 * normal is
        // added and the result is (1, 1).
        return direction - 2.0f * Dot(normal, direction) * normal;
    }
    // v turned 90 degrees counter-clockwise.
    static constexpr Vector2 Perpendicular(Vector2 v) { return {-v.y, v.x}; }
    // Unsigned angle in degrees, 0..180; 0 if either vector is (nearly) zero.
    static float Angle(Vector2 from, Vector2 to) {
        const float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
        if (denom < 1e-15f) return 0.0f;
        // Rounding can push the ratio slightly beyond 1 for parallel vectors, where acos would
        // return NaN.
        const float c = Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f);
        return std::acos(c) * Mathf::Rad2Deg;
    }
    // Angle in degrees, -180..180; positive when `to` is counter-clockwise of `from`.
    static float SignedAngle(Vector2 from, Vector2 to) {
        // The sign comes from the 2-D cross product: from (1, 0) to (0, 1) it is 1, giving +90,
        // and swapping the arguments gives -90.
        return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
    }
    static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    void Scale(Vector2 s) {
        x *= s.x;
        y *= s.y;
    }
    static constexpr Vector2 Min(Vector2 a, Vector2 b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)};
    }
    static constexpr Vector2 Max(Vector2 a, Vector2 b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)};
    }
    static Vector2 ClampMagnitude(Vector2 v, float maxLength) {
        // Vectors within the limit come back unchanged, without a rounding pass through
        // normalized().
        return v.sqrMagnitude() > maxLength * maxLength ? v.normalized() * maxLength : v;
    }
    // Critically damped spring, see Mathf::SmoothDamp; velocity is caller-kept state (units/s).
    static Vector2 SmoothDamp(Vector2 current, Vector2 target, Vector2& velocity, float smoothTime,
                              float maxSpeed, float deltaTime);
    // True when the distance between a and b is at most eps.
    static bool Approximately(Vector2 a, Vector2 b, float eps = 1e-5f) {
        return (a - b).sqrMagnitude() <= eps * eps;
    }

    // "(1.00, 2.00)"
    std::string ToString() const {
        const float v[2] = {x, y};
        return platform::detail::FormatFloats("", v, 2, 2);
    }
    friend std::ostream& operator<<(std::ostream& os, Vector2 v) { return os << v.ToString(); }
};

inline constexpr Vector2 Vector2::zero{0.0f, 0.0f};
inline constexpr Vector2 Vector2::one{1.0f, 1.0f};
inline constexpr Vector2 Vector2::up{0.0f, 1.0f};
inline constexpr Vector2 Vector2::down{0.0f, -1.0f};
inline constexpr Vector2 Vector2::left{-1.0f, 0.0f};
inline constexpr Vector2 Vector2::right{1.0f, 0.0f};
// Suits the start of a running Min, since any finite component replaces it; negativeInfinity does
// the same for Max.
inline constexpr Vector2 Vector2::positiveInfinity{Mathf::Infinity, Mathf::Infinity};
inline constexpr Vector2 Vector2::negativeInfinity{Mathf::NegativeInfinity,
                                                   Mathf::NegativeInfinity};

inline Vector2 Vector2::SmoothDamp(Vector2 current, Vector2 target, Vector2& velocity,
                                   float smoothTime, float maxSpeed, float deltaTime) {
    // Written as a negation so that a NaN step is refused along with zero and negative ones;
    // velocity is left as it was.
    if (!(deltaTime > 0.0f)) return current;
    // The floor keeps the division below finite when smoothTime is zero or negative.
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float k = omega * deltaTime;
    // Approximates exp(-k) with a rational function. For k = 1 it gives 1 / 2.715 = 0.3683 against
    // 0.3679, and it stays between 0 and 1 for positive k, however long the step.
    const float decay = 1.0f / (1.0f + k + 0.48f * k * k + 0.235f * k * k * k);
    // Kept because target is moved below when the speed limit applies, while the overshoot test
    // needs the real goal.
    const Vector2 originalTarget = target;
    Vector2 change = current - target;
    const float maxChange = maxSpeed * smoothTime;
    // Limits the length rather than each axis, so the direction of travel is preserved.
    if (change.sqrMagnitude() > maxChange * maxChange)
        change = change / change.magnitude() * maxChange;
    target = current - change;
    // Must be computed before velocity is overwritten, since both the new velocity and the output
    // derive from the old one.
    const Vector2 temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    // On one axis, going from 0 to 10 at rest with smoothTime 1 and deltaTime 0.5: change is -10,
    // temp is -10, decay is 0.3683, so output is 10 - 20 * 0.3683 = 2.63 and velocity becomes
    // 7.37.
    Vector2 output = target + (change + temp) * decay;
    // Past the target: stop on it rather than overshoot.
    if (Dot(originalTarget - current, output - originalTarget) > 0.0f) {
        output = originalTarget;
        // Cleared so that the next call does not start by carrying on past the target.
        velocity = Vector2();
    }
    return output;
}
