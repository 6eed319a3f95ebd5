// 3-D integer vector (grid cells) with value semantics and hashing.
#pragma once

#include <cassert>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

#include "platform/Math/MathFormat.h"
#include "platform/Math/Mathf.h"
#include "platform/Math/Vector3.h"

// Holds three ints for exact grid arithmetic, comparison and use as a hash key, with +z as
// forward. Compound operators, Scale and Distance delegate to the binary operators, so behaviour
// such as truncating division is defined in one place. Values widen to Vector3 implicitly and
// return through an explicit choice of floor, ceiling or rounding. The std::hash specialization
// below covers the same three components as operator==, and the two must stay in step if a field
// is added.
struct Vector3Int {
    int x = 0;
    int y = 0;
    int z = 0;

    constexpr Vector3Int() = default;
    constexpr Vector3Int(int x_, int y_, int z_) : x(x_), y(y_), z(z_) {}
    // z keeps its default of 0.
    constexpr Vector3Int(int x_, int y_) : x(x_), y(y_) {}
    // Widening to floats is implicit; going back needs FloorToInt, CeilToInt or RoundToInt.
    constexpr operator Vector3() const {
        // Float holds integers exactly up to 16777216 in size; beyond that neighbours can merge,
        // as 16777217 becomes 16777216.
        return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
    }

    static const Vector3Int zero;
    static const Vector3Int one;
    static const Vector3Int up;
    static const Vector3Int down;
    static const Vector3Int left;
    static const Vector3Int right;
    static const Vector3Int forward;
    static const Vector3Int back;

    // index 0 is x, 1 is y, 2 is z; anything else is a programming error.
    constexpr int& operator[](int index) {
        // With NDEBUG defined the check disappears, so callers must keep the index within 0..2
        // themselves.
        assert(index >= 0 && index < 3);
        return index == 0 ? x : (index == 1 ? y : z);
    }
    constexpr int operator[](int index) const {
        assert(index >= 0 && index < 3);
        return index == 0 ? x : (index == 1 ? y : z);
    }

    // The sum is formed in int and must fit: with all three components at 26754 it is 2147329548,
    // just below INT_MAX.
    constexpr int sqrMagnitude() const { return x * x + y * y + z * z; }
    // The sum is converted to float before the root, so large values are rounded to float
    // precision.
    float magnitude() const { return std::sqrt(static_cast<float>(sqrMagnitude())); }

    constexpr Vector3Int operator-() const { return {-x, -y, -z}; }
    // Relies on the binary operator returning a fresh value, so v += v is well defined.
    constexpr Vector3Int& operator+=(Vector3Int o) { return *this = *this + o; }
    constexpr Vector3Int& operator-=(Vector3Int o) { return *this = *this - o; }
    constexpr Vector3Int& operator*=(int s) { return *this = *this * s; }
    // s must not be zero, as with plain int division.
    constexpr Vector3Int& operator/=(int s) { return *this = *this / s; }

    friend constexpr Vector3Int operator+(Vector3Int a, Vector3Int b) {
        return {a.x + b.x, a.y + b.y, a.z + b.z};
    }
    friend constexpr Vector3Int operator-(Vector3Int a, Vector3Int b) {
        return {a.x - b.x, a.y - b.y, a.z - b.z};
    }
    // Component-wise product.
    friend constexpr Vector3Int operator*(Vector3Int a, Vector3Int b) {
        // (1, 2, 3) * (4, 5, 6) gives (4, 10, 18).
        return {a.x * b.x, a.y * b.y, a.z * b.z};
    }
    friend constexpr Vector3Int operator*(Vector3Int v, int s) {
        return {v.x * s, v.y * s, v.z * s};
    }
    friend constexpr Vector3Int operator*(int s, Vector3Int v) { return v * s; }
    // Truncates toward zero, like int division.
    friend constexpr Vector3Int operator/(Vector3Int v, int s) {
        // (-5, 5, 4) / 2 gives (-2, 2, 2), so cells on either side of zero share a quotient; for
        // grid lookups, divide as floats and use FloorToInt.
        return {v.x / s, v.y / s, v.z / s};
    }
    friend constexpr bool operator==(Vector3Int a, Vector3Int b) {
        return a.x == b.x && a.y == b.y && a.z == b.z;
    }
    friend constexpr bool operator!=(Vector3Int a, Vector3Int b) { return !(a == b); }

    static float Distance(Vector3Int a, Vector3Int b) { return (a - b).magnitude(); }
    static constexpr Vector3Int Scale(Vector3Int a, Vector3Int b) { return a * b; }
    // Works per axis, so the result may equal neither input: (1, 5, 2) and (3, 0, 4) give (1, 0,
    // 2). Together with Max it yields the corners of the box around two cells.
    static constexpr Vector3Int Min(Vector3Int a, Vector3Int b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
    }
    static constexpr Vector3Int Max(Vector3Int a, Vector3Int b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
    }
    // -1.5 goes to -2, where a cast to int would give -1.
    static Vector3Int FloorToInt(Vector3 v) {
        return {Mathf::FloorToInt(v.x), Mathf::FloorToInt(v.y), Mathf::FloorToInt(v.z)};
    }
    // 2.1 goes to 3 and -1.5 to -1.
    static Vector3Int CeilToInt(Vector3 v) {
        return {Mathf::CeilToInt(v.x), Mathf::CeilToInt(v.y), Mathf::CeilToInt(v.z)};
    }
    // Halves round to even.
    static Vector3Int RoundToInt(Vector3 v) {
        // 2.5 gives 2 and 3.5 gives 4.
        return {Mathf::RoundToInt(v.x), Mathf::RoundToInt(v.y), Mathf::RoundToInt(v.z)};
    }

    // "(1, 2, 3)"
    std::string ToString() const {
        const int v[3] = {x, y, z};
        return platform::detail::FormatInts(v, 3);
    }
    friend std::ostream& operator<<(std::ostream& os, Vector3Int v) { return os << v.ToString(); }
};

inline constexpr Vector3Int Vector3Int::zero{0, 0, 0};
inline constexpr Vector3Int Vector3Int::one{1, 1, 1};
inline constexpr Vector3Int Vector3Int::up{0, 1, 0};
inline constexpr Vector3Int Vector3Int::down{0, -1, 0};
inline constexpr Vector3Int Vector3Int::left{-1, 0, 0};
inline constexpr Vector3Int Vector3Int::right{1, 0, 0};
inline constexpr Vector3Int Vector3Int::forward{0, 0, 1};
inline constexpr Vector3Int Vector3Int::back{0, 0, -1};

// Has to be visible before a standard unordered container is first used with this key type.
template <>
struct std::hash<Vector3Int> {
    std::size_t operator()(Vector3Int v) const noexcept {
        // 64-bit mix of the three components (multipliers are large odd constants).
        std::uint64_t h = static_cast<std::uint32_t>(v.x);
        // Each component enters as uint32_t, so negative values do not fill the upper 32 bits with
        // ones.
        h = h * 0x9E3779B97F4A7C15ull + static_cast<std::uint32_t>(v.y);
        // The second multiply spreads x and y again before z is added, so the position of a value
        // matters: before the final fold, (0, 0, 1) is 1 while (0, 1, 0) is the multiplier itself.
        h = h * 0xBF58476D1CE4E5B9ull + static_cast<std::uint32_t>(v.z);
        // Brings the well-mixed high bits down, since the cast below drops the upper half where
        // size_t has 32 bits.
        h ^= h >> 31;
        return static_cast<std::size_t>(h);
    }
};
