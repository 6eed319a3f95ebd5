// Automatic layout: layout elements, horizontal/vertical/grid layout groups, the content size
// fitter and the rebuilder that runs them. All sizes are canvas units.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Core/Component.h"
#include "platform/Math/Quaternion.h"
#include "platform/Math/Vector2.h"
#include "platform/Math/Vector3.h"
#include "platform/Presentation/TextAnchor.h"
#include "platform/Scene/EnumNames.h"
#include "platform/UI/LayoutCore.h"
#include "platform/UI/RectTransform.h"

// Space kept free inside a layout group's rect, per edge.
struct RectOffset {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
};

// Overrides the sizes an object reports to its parent's layout group. -1 leaves a value to the
// object's other layout elements.
class LayoutElement : public Component, public ILayoutElement, public ILayoutIgnorer {
public:
    bool ignoreLayout = false;
    float minWidth = -1;
    float minHeight = -1;
    float preferredWidth = -1;
    float preferredHeight = -1;
    float flexibleWidth = -1;
    float flexibleHeight = -1;
    int layoutPriority = 1;

    float LayoutMin(int axis) const override { return axis == 0 ? minWidth : minHeight; }
    float LayoutPreferred(int axis) const override {
        return axis == 0 ? preferredWidth : preferredHeight;
    }
    float LayoutFlexible(int axis) const override {
        return axis == 0 ? flexibleWidth : flexibleHeight;
    }
    int LayoutPriority() const override { return layoutPriority; }
    bool IgnoresLayout() const override { return ignoreLayout; }
};

// Reading the sizes an object reports (its best layout element per value; 0 when none).
namespace LayoutUtility {
float GetMinSize(const RectTransform* rt, int axis);
// Never below the min size.
float GetPreferredSize(const RectTransform* rt, int axis);
float GetFlexibleSize(const RectTransform* rt, int axis);
}  // namespace LayoutUtility

// Places the active children of its object that do not ignore layout. A group also reports its
// own min, preferred and flexible sizes (children plus padding and spacing) to its parent.
class LayoutGroup : public Component, public ILayoutElement, public ILayoutController {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    float LayoutMin(int axis) const override { return totalMin_[axis]; }
    float LayoutPreferred(int axis) const override { return totalPreferred_[axis]; }
    float LayoutFlexible(int axis) const override { return totalFlexible_[axis]; }
    void CalculateLayoutInput(int axis) override;
    bool AppendSettings(std::vector<float>& out) const override;

protected:
    RectTransform* rectTransform() const;
    // The children this group places, in sibling order (gathered in the horizontal pass).
    std::vector<RectTransform*> rectChildren_;
    void SetTotals(int axis, float min, float preferred, float flexible);
    // Offset from the left or top edge that aligns a block of `requiredSpaceWithoutPadding`.
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    // Pins the child to the top-left anchor, `pos` from the left or top edge.
    static void SetChildAlongAxis(RectTransform* child, int axis, float pos);
    static void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size);
    virtual void CalculateAxis(int axis) = 0;

private:
    float totalMin_[2] = {0, 0};
    float totalPreferred_[2] = {0, 0};
    float totalFlexible_[2] = {0, 0};
};

// A row or a column. With childControlWidth/Height the group sets the children's sizes from
// their layout sizes (min, then preferred, then flexible share of the rest); otherwise it keeps
// their sizes and only places them. childForceExpand makes every child at least flexibility 1.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool childControlWidth = true;
    bool childControlHeight = true;

    void SetLayout(int axis) override;
    bool AppendSettings(std::vector<float>& out) const override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}
    void CalculateAxis(int axis) override;

private:
    void ChildSizes(const RectTransform* child, int axis, float& min, float& preferred,
                    float& flexible) const;
    bool vertical_;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

// Cells of cellSize in rows and columns, filled from startCorner along startAxis. The count per
// row or column follows from the rect, or from constraintCount with a fixed constraint.
class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Vector2 cellSize{100, 100};
    Vector2 spacing;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;  // >= 1

    void SetLayout(int axis) override;
    bool AppendSettings(std::vector<float>& out) const override;

protected:
    void CalculateAxis(int axis) override;
};

// Sizes its own rect to the min or preferred size its layout elements report, per axis.
class ContentSizeFitter : public Component, public ILayoutController {
public:
    enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void SetLayout(int axis) override;
    bool isSelfController() const override { return true; }
    bool AppendSettings(std::vector<float>& out) const override;
};

// Runs the layout of a tree: for each axis, horizontal first, layout inputs children first,
// then controllers parents first. Root canvases do this in their LateUpdate whenever something
// it reads may have changed (LayoutRecord); call it directly to see a layout in the same frame.
class LayoutRebuilder {
public:
    static void ForceRebuildLayoutImmediate(RectTransform* root);
};

// What the last full layout of a root canvas's tree read, so that a later frame can tell whether
// laying it out again could change anything: the tree's structure and flags, the screen and the
// canvas scale, every rect's anchored values (setters stamp them, and direct writes of a local
// position show as a difference from the synced one), the sizes each queried object reports and
// the settings of every controller. When none of that moved and the last layout changed nothing,
// a full layout would leave the tree as it is, so it is skipped.
class LayoutRecord {
public:
    // Lays root out (re-deriving the local positions of its tree first) unless the record shows
    // that nothing it reads has changed; true when it did.
    bool Update(RectTransform* root);
    // The full path, recorded: what Update does when the tree has changed.
    void Rebuild(RectTransform* root);
    bool Stale(RectTransform* root) const;

    // For tests: every frame, each root canvas's incremental result is compared with a full
    // layout of the same tree from the same start (the full one then is undone), rect by rect:
    // its anchored values, local position, rotation and scale, rect and world corners, exactly.
    struct Check {
        bool enabled = false;
        int layouts = 0;                       // frames x root canvases compared
        int skipped = 0;                       // of which the incremental path laid nothing out
        std::vector<std::string> differences;  // the first few, one line each
    };
    static Check& check();
    // For tests and measurements: every root canvas takes the full path every frame.
    static inline bool alwaysFull = false;

private:
    struct Watched {
        const RectTransform* rect;
        float values[7];
    };
    static void Sample(const RectTransform* rt, float out[7]);
    void Compare(RectTransform* root);

    bool valid_ = false;
    bool unknownController_ = false;
    std::uint64_t structure_ = 0, toggles_ = 0, stamp_ = 0;
    Vector2 screen_;
    float scale_ = 0;
    Vector3 rootPosition_, rootScale_, rootWorld_;
    Quaternion rootRotation_;
    std::vector<RectTransform*> rects_;
    std::vector<Watched> watched_;
    std::vector<const ILayoutController*> controllers_;
    std::vector<float> settings_;
    mutable std::vector<float> settingsNow_;  // scratch: the settings as they are this frame
};

template <>
struct EnumNames<GridLayoutGroup::Corner> {
    static constexpr bool defined = true;
    static std::vector<std::pair<std::string, int>> names() {
        return {{"UpperLeft", 0}, {"UpperRight", 1}, {"LowerLeft", 2}, {"LowerRight", 3}};
    }
};
template <>
struct EnumNames<GridLayoutGroup::Axis> {
    static constexpr bool defined = true;
    static std::vector<std::pair<std::string, int>> names() {
        return {{"Horizontal", 0}, {"Vertical", 1}};
    }
};
template <>
struct EnumNames<GridLayoutGroup::Constraint> {
    static constexpr bool defined = true;
    static std::vector<std::pair<std::string, int>> names() {
        return {{"Flexible", 0}, {"FixedColumnCount", 1}, {"FixedRowCount", 2}};
    }
};
template <>
struct EnumNames<ContentSizeFitter::FitMode> {
    static constexpr bool defined = true;
    static std::vector<std::pair<std::string, int>> names() {
        return {{"Unconstrained", 0}, {"MinSize", 1}, {"PreferredSize", 2}};
    }
};
