// 4-D float vector with value semantics (homogeneous points, shader parameters).
#pragma once

#include <cassert>
#include <cmath>
#include <ostream>
#include <string>

#include "platform/Math/MathFormat.h"
#include "platform/Math/Mathf.h"
#include "platform/Math/Vector2.h"
#include "platform/Math/Vector3.h"

// Holds four floats and works on them component by component, returning new values except in
// Normalize and the compound assignments. Those, along with Distance, normalized and Lerp, are
// built on the binary operators, sqrMagnitude and LerpUnclamped, so a change to one of these
// reaches its callers too. Implicit conversions let a Vector2 or Vector3 be passed where four
// components are expected.
struct Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    // w keeps its default of 0, so a matrix translation does not move the result; a homogeneous
    // point needs the four-argument form with w = 1.
    constexpr Vector4(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    // Implicit both ways: w (and z) become 0 going up, are dropped going down.
    constexpr Vector4(Vector3 v) : x(v.x), y(v.y), z(v.z) {}
    constexpr Vector4(Vector2 v) : x(v.x), y(v.y) {}
    constexpr operator Vector3() const { return {x, y, z}; }
    constexpr operator Vector2() const { return {x, y}; }

    // Only declared here, because the type is still incomplete inside its own body; the inline
    // constexpr definitions follow the struct.
    static const Vector4 zero;
    static const Vector4 one;

    // index 0..3 is x, y, z, w; anything else is a programming error.
    constexpr float& operator[](int index) {
        assert(index >= 0 && index < 4);
        return index == 0 ? x : (index == 1 ? y : (index == 2 ? z : w));
    }
    constexpr float operator[](int index) const {
        assert(index >= 0 && index < 4);
        return index == 0 ? x : (index == 1 ? y : (index == 2 ? z : w));
    }

    constexpr float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // Unit vector in the same direction; zero when the magnitude is below 1e-5.
    Vector4 normalized() const {
        // Kept in a local so the square root is taken once. (0, 3, 0, 4) has magnitude 5 and gives
        // (0, 0.6, 0, 0.8); a NaN magnitude fails the comparison below and gives zero.
        const float m = magnitude();
        return m > 1e-5f ? Vector4(x / m, y / m, z / m, w / m) : Vector4();
    }
    void Normalize() { *this = normalized(); }

    constexpr Vector4 operator-() const { return {-x, -y, -z, -w}; }
    constexpr Vector4& operator+=(Vector4 o) { return *this = *this + o; }
    constexpr Vector4& operator-=(Vector4 o) { return *this = *this - o; }
    constexpr Vector4& operator*=(float s) { return *this = *this * s; }
    constexpr Vector4& operator/=(float s) { return *this = *this / s; }

    friend constexpr Vector4 operator+(Vector4 a, Vector4 b) {
        return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
    }
    friend constexpr Vector4 operator-(Vector4 a, Vector4 b) {
        return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
    }
    friend constexpr Vector4 operator*(Vector4 v, float s) {
        return {v.x * s, v.y * s, v.z * s, v.w * s};
    }
    friend constexpr Vector4 operator*(float s, Vector4 v) { return v * s; }
    friend constexpr Vector4 operator/(Vector4 v, float s) {
        return {v.x / s, v.y / s, v.z / s, v.w / s};
    }
    // Exact comparison.
    friend constexpr bool operator==(Vector4 a, Vector4 b) {
        // A NaN component makes a vector unequal even to itself, while 0 and -0 compare equal.
        return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
    }
    friend constexpr bool operator!=(Vector4 a, Vector4 b) { return !(a == b); }

    static constexpr float Dot(Vector4 a, Vector4 b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    static float Distance(Vector4 a, Vector4 b) { return (a - b).magnitude(); }
    // t clamped to [0, 1].
    static constexpr Vector4 Lerp(Vector4 a, Vector4 b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static constexpr Vector4 LerpUnclamped(Vector4 a, Vector4 b, float t) {
        // With a.x = 2, b.x = 10 and t = 1.5 this runs past b to 14, where Lerp clamps t to 1 and
        // stops at 10.
        return a + (b - a) * t;
    }
    static constexpr Vector4 Scale(Vector4 a, Vector4 b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
    }
    static constexpr Vector4 Min(Vector4 a, Vector4 b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z),
                Mathf::Min(a.w, b.w)};
    }
    static constexpr Vector4 Max(Vector4 a, Vector4 b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z),
                Mathf::Max(a.w, b.w)};
    }
    // True when the distance between a and b is at most eps.
    static bool Approximately(Vector4 a, Vector4 b, float eps = 1e-5f) {
        // Comparing squares avoids the square root. The tolerance covers the whole distance, not
        // each component: with eps = 1, a difference of 0.6 on all four axes gives 1.44 and fails.
        return (a - b).sqrMagnitude() <= eps * eps;
    }

    // "(1.00, 2.00, 3.00, 4.00)"
    std::string ToString() const {
        const float v[4] = {x, y, z, w};
        return platform::detail::FormatFloats("", v, 4, 2);
    }
    friend std::ostream& operator<<(std::ostream& os, Vector4 v) { return os << v.ToString(); }
};

inline constexpr Vector4 Vector4::zero{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Vector4 Vector4::one{1.0f, 1.0f, 1.0f, 1.0f};
