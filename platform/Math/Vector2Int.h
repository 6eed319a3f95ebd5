// 2-D integer vector (grid cells, pixel sizes) with value semantics and hashing.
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
#include "platform/Math/Vector2.h"

// Holds a pair of ints for exact grid arithmetic, comparison and use as a hash key. The compound
// operators, Scale and Distance are built on the binary operators, so a change to one of those
// reaches them too. Values pass to Vector2 implicitly for float work and come back through a
// rounding function that the caller must choose. The std::hash specialization at the end reads the
// same two components as operator==, so equal vectors hash alike.
struct Vector2Int {
    int x = 0;
    int y = 0;

    constexpr Vector2Int() = default;
    constexpr Vector2Int(int x_, int y_) : x(x_), y(y_) {}
    // Widening to floats is implicit; going back needs FloorToInt, CeilToInt or RoundToInt.
    constexpr operator Vector2() const { return {static_cast<float>(x), static_cast<float>(y)}; }

    static const Vector2Int zero;
    static const Vector2Int one;
    static const Vector2Int up;
    static const Vector2Int down;
    static const Vector2Int left;
    static const Vector2Int right;

    // index 0 is x, 1 is y; anything else is a programming error.
    constexpr int& operator[](int index) {
        assert(index >= 0 && index < 2);
        return index == 0 ? x : y;
    }
    constexpr int operator[](int index) const {
        assert(index >= 0 && index < 2);
        return index == 0 ? x : y;
    }

    // Computed in int, so the sum must fit: components up to 32767 in size are fine, giving at
    // most 2147352578.
    constexpr int sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(static_cast<float>(sqrMagnitude())); }

    constexpr Vector2Int operator-() const { return {-x, -y}; }
    constexpr Vector2Int& operator+=(Vector2Int o) { return *this = *this + o; }
    constexpr Vector2Int& operator-=(Vector2Int o) { return *this = *this - o; }
    constexpr Vector2Int& operator*=(int s) { return *this = *this * s; }
    // s must not be zero. (-7, 7) / 2 gives (-3, 3), whereas flooring the float quotient would
    // give -4 for x.
    constexpr Vector2Int& operator/=(int s) { return *this = *this / s; }

    friend constexpr Vector2Int operator+(Vector2Int a, Vector2Int b) {
        return {a.x + b.x, a.y + b.y};
    }
    friend constexpr Vector2Int operator-(Vector2Int a, Vector2Int b) {
        return {a.x - b.x, a.y - b.y};
    }
    // Component-wise product.
    friend constexpr Vector2Int operator*(Vector2Int a, Vector2Int b) {
        // (2, 3) * (4, 5) gives (8, 15), a vector and not a dot product.
        return {a.x * b.x, a.y * b.y};
    }
    // The factor is an int, and a float argument would be truncated to one first; widen to Vector2
    // before scaling by a fraction.
    friend constexpr Vector2Int operator*(Vector2Int v, int s) { return {v.x * s, v.y * s}; }
    friend constexpr Vector2Int operator*(int s, Vector2Int v) { return {v.x * s, v.y * s}; }
    // Truncates toward zero, like int division.
    friend constexpr Vector2Int operator/(Vector2Int v, int s) { return {v.x / s, v.y / s}; }
    friend constexpr bool operator==(Vector2Int a, Vector2Int b) {
        return a.x == b.x && a.y == b.y;
    }
    friend constexpr bool operator!=(Vector2Int a, Vector2Int b) { return !(a == b); }

    // (1, 1) to (4, 5) differs by (-3, -4), whose squared length 25 gives 5.
    static float Distance(Vector2Int a, Vector2Int b) { return (a - b).magnitude(); }
    static constexpr Vector2Int Scale(Vector2Int a, Vector2Int b) { return a * b; }
    static constexpr Vector2Int Min(Vector2Int a, Vector2Int b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)};
    }
    static constexpr Vector2Int Max(Vector2Int a, Vector2Int b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)};
    }
    // Rounds down on both sides of zero, so -0.5 lands in cell -1 where a plain cast would give 0
    // and merge two cells.
    static Vector2Int FloorToInt(Vector2 v) {
        return {Mathf::FloorToInt(v.x), Mathf::FloorToInt(v.y)};
    }
    static Vector2Int CeilToInt(Vector2 v) {
        return {Mathf::CeilToInt(v.x), Mathf::CeilToInt(v.y)};
    }
    // Halves round to even.
    static Vector2Int RoundToInt(Vector2 v) {
        // 0.5 becomes 0, while 1.5 and 2.5 both become 2.
        return {Mathf::RoundToInt(v.x), Mathf::RoundToInt(v.y)};
    }

    // "(1, 2)"
    std::string ToString() const {
        const int v[2] = {x, y};
        return platform::detail::FormatInts(v, 2);
    }
    friend std::ostream& operator<<(std::ostream& os, Vector2Int v) { return os << v.ToString(); }
};

inline constexpr Vector2Int Vector2Int::zero{0, 0};
inline constexpr Vector2Int Vector2Int::one{1, 1};
inline constexpr Vector2Int Vector2Int::up{0, 1};
inline constexpr Vector2Int Vector2Int::down{0, -1};
inline constexpr Vector2Int Vector2Int::left{-1, 0};
inline constexpr Vector2Int Vector2Int::right{1, 0};

// Lets the type be a key in std::unordered_map and std::unordered_set without naming a hasher.
template <>
struct std::hash<Vector2Int> {
    std::size_t operator()(Vector2Int v) const noexcept {
        // 64-bit mix of the two components (multiplier is a large odd constant).
        std::uint64_t h = static_cast<std::uint32_t>(v.x);
        // Going through uint32_t stops a negative component from sign-extending into the upper
        // half: -1 enters as 4294967295. Multiplying x before adding y makes the order count, so
        // (1, 2) and (2, 1) differ.
        h = h * 0x9E3779B97F4A7C15ull + static_cast<std::uint32_t>(v.y);
        // Folds high bits into the low ones, which still matter when size_t is narrower than 64
        // bits or a table uses only the low bits.
        h ^= h >> 29;
        return static_cast<std::size_t>(h);
    }
};
