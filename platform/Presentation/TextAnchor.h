// TextAnchor: the nine-way alignment of text and of laid-out children (world text and UI).
#pragma once

#include <array>
#include <string>
#include <utility>

#include "platform/Scene/EnumNames.h"

// Rows upper, middle, lower; columns left, center, right.
enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
template <>
struct EnumNames<TextAnchor> {
    static constexpr bool defined = true;
    static std::array<std::pair<std::string, int>, 9> names() {
        return {{{"UpperLeft", 0},
                 {"UpperCenter", 1},
                 {"UpperRight", 2},
                 {"MiddleLeft", 3},
                 {"MiddleCenter", 4},
                 {"MiddleRight", 5},
                 {"LowerLeft", 6},
                 {"LowerCenter", 7},
                 {"LowerRight", 8}}};
    }
};
// Fraction along the axis (0 horizontal, 1 vertical) measured from the left or from the top.
inline float AlignmentOnAxis(TextAnchor a, int axis) {
    const int v = static_cast<int>(a);
    return axis == 0 ? static_cast<float>(v % 3) * 0.5f : static_cast<float>(v / 3) * 0.5f;
}
