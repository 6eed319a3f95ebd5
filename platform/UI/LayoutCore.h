// Layout interfaces shared by graphics and layout components.
#pragma once

#include <vector>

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
    // Appends every setting SetLayout reads, so that a change shows as a different list; false
    // when the controller cannot tell, and its tree is then laid out every frame.
    virtual bool AppendSettings(std::vector<float>& /*out*/) const { return false; }
};

// An element that its parent's layout group skips.
class ILayoutIgnorer {
public:
    virtual ~ILayoutIgnorer() = default;
    virtual bool IgnoresLayout() const = 0;
};
