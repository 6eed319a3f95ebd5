// Sizes worked out from scene data become whole pixels here, clamped first: converting a float
// beyond the int range (or NaN) to int is undefined.
#pragma once

#include <cmath>

// `value` rounded to the nearest int in [lo, hi]; NaN gives lo.
inline int ClampedPixels(float value, int lo, int hi) {
    if (!(value > static_cast<float>(lo))) return lo;
    if (value >= static_cast<float>(hi)) return hi;
    return static_cast<int>(std::lround(value));
}

// Texts larger than this are drawn at this size (a font per size is opened and cached).
constexpr int kMaxTextPixels = 400;
