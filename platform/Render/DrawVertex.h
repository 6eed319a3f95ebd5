// DrawVertex: a corner of a drawn triangle, in target pixels (origin top left, y down), with an
// 8-bit colour (straight alpha).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/Math/Color.h"

struct RgbaColor {
    uint8_t r = 0, g = 0, b = 0, a = 0;

    friend constexpr bool operator==(RgbaColor x, RgbaColor y) {
        return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
    }
    constexpr RgbaColor WithAlpha(uint8_t alpha) const { return {r, g, b, alpha}; }

    // Channels clamped to 0..1, rounded to the nearest step.
    static RgbaColor From(const Color& c) {
        auto byte = [](float v) {
            if (!(v > 0.0f)) return uint8_t{0};  // NaN too
            return static_cast<uint8_t>(std::lround(std::min(v, 1.0f) * 255.0f));
        };
        return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
    }
};

struct DrawVertex {
    float x = 0, y = 0;
    RgbaColor color;
};
