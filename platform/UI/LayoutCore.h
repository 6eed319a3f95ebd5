// Layout interfaces shared by graphics and layout components, and the nine-way alignment.
#pragma once

#include <array>
#include <string>
#include <utility>

#include "platform/Scene/Serialization.h"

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

// What an element asks of the layout, per axis (0 horizontal, 1 vertical), in canvas units.
// A negative value means "no opinion"; among the enabled elements of an object, the one with
// the highest priority that has an opinion wins.
class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    // Called children first, horizontal before vertical, before the values are read.
    virtual void CalculateLayoutInput(int /*axis*/) {}
    virtual float LayoutMin(int axis) const = 0;
    virtual float LayoutPreferred(int axis) const = 0;
    virtual float LayoutFlexible(int axis) const = 0;
    virtual int LayoutPriority() const { return 0; }
};

// Sets sizes and positions, parents first, horizontal before vertical. Self controllers (size
// fitters) run before the other controllers of the same object.
class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayout(int axis) = 0;
    virtual bool isSelfController() const { return false; }
};

// An element that its parent's layout group skips.
class ILayoutIgnorer {
public:
    virtual ~ILayoutIgnorer() = default;
    virtual bool IgnoresLayout() const = 0;
};
