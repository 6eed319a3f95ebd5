/*
 * Measures trees of UI rects, sizes and places them, and decides when a tree can be left as it is.
 * A pass finishes the width before the height; on either axis inputs are calculated children
 * first, then controllers set sizes parents first. LayoutRecord wraps this pass: Rebuild runs it
 * while the thread-local recording notes which rects were queried and which controllers ran, and
 * Stale samples them again later to find changes. Groups gather their children in the width step
 * and use that same list for the rest of the pass.
 */
#include "platform/UI/Layout.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <typeinfo>
#include <unordered_map>

#include "platform/Core/Hierarchy.h"
#include "platform/Scene/TypeRegistry.h"
#include "platform/UI/Canvas.h"

static const RegisterStruct<RectOffset> offsetRegistration("RectOffset", [](auto& s) {
    s.Field("left", &RectOffset::left)
        .Field("right", &RectOffset::right)
        .Field("top", &RectOffset::top)
        .Field("bottom", &RectOffset::bottom);
});
static const RegisterComponent<LayoutElement> elementRegistration("LayoutElement", 0, [](auto& t) {
    t.Field("ignoreLayout", &LayoutElement::ignoreLayout)
        .Field("minWidth", &LayoutElement::minWidth)
        .Field("minHeight", &LayoutElement::minHeight)
        .Field("preferredWidth", &LayoutElement::preferredWidth)
        .Field("preferredHeight", &LayoutElement::preferredHeight)
        .Field("flexibleWidth", &LayoutElement::flexibleWidth)
        .Field("flexibleHeight", &LayoutElement::flexibleHeight)
        .Field("layoutPriority", &LayoutElement::layoutPriority);
});
static const RegisterComponent<LayoutGroup> groupRegistration("LayoutGroup", 0, [](auto& t) {
    t.Field("padding", &LayoutGroup::padding).Field("childAlignment", &LayoutGroup::childAlignment);
});
static const RegisterComponent<HorizontalOrVerticalLayoutGroup, LayoutGroup> hvRegistration(
    "HorizontalOrVerticalLayoutGroup", 0, [](auto& t) {
        using G = HorizontalOrVerticalLayoutGroup;
        t.Field("spacing", &G::spacing)
            .Field("childForceExpandWidth", &G::childForceExpandWidth)
            .Field("childForceExpandHeight", &G::childForceExpandHeight)
            .Field("childControlWidth", &G::childControlWidth)
            .Field("childControlHeight", &G::childControlHeight);
    });
static const RegisterComponent<HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup>
    horizontalRegistration("HorizontalLayoutGroup");
static const RegisterComponent<VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup>
    verticalRegistration("VerticalLayoutGroup");
static const RegisterComponent<GridLayoutGroup, LayoutGroup> gridRegistration(
    "GridLayoutGroup", 0, [](auto& t) {
        t.Field("startCorner", &GridLayoutGroup::startCorner)
            .Field("startAxis", &GridLayoutGroup::startAxis)
            .Field("cellSize", &GridLayoutGroup::cellSize)
            .Field("spacing", &GridLayoutGroup::spacing)
            .Field("constraint", &GridLayoutGroup::constraint)
            .Field("constraintCount", &GridLayoutGroup::constraintCount);
    });
static const RegisterComponent<ContentSizeFitter> fitterRegistration(
    "ContentSizeFitter", 0, [](auto& t) {
        t.Field("horizontalFit", &ContentSizeFitter::horizontalFit)
            .Field("verticalFit", &ContentSizeFitter::verticalFit);
    });

namespace {
enum class Value { Min, Preferred, Flexible };

// A dynamic_cast across to a layout interface walks the type's bases comparing names, and
// layout asks it of every component several times a frame. Where the interface sits inside an
// object is fixed by the object's own type, so it is worked out once per type.
constexpr std::ptrdiff_t kNotA = PTRDIFF_MIN;

// Null gives null. Each pair of T and From has its own table, because the stored distance runs
// from the From part of the object to its T part.
template <class T, class From>
T* As(From* object) {
    if (!object) return nullptr;
    // One table per thread, so lookups need no lock.
    thread_local std::unordered_map<const std::type_info*, std::ptrdiff_t> offsets;
    const std::type_info* type = &typeid(*object);
    auto it = offsets.find(type);
    if (it == offsets.end()) {
        T* cast = dynamic_cast<T*>(object);
        const std::ptrdiff_t offset =
            cast ? reinterpret_cast<char*>(cast) - reinterpret_cast<char*>(object) : kNotA;
        // Misses are stored as well, so a type without the interface pays for the dynamic_cast
        // once.
        it = offsets.emplace(type, offset).first;
    }
    if (it->second == kNotA) return nullptr;
    return reinterpret_cast<T*>(reinterpret_cast<char*>(object) + it->second);
}

// Returns a separate list, so callers that run layout callbacks do not iterate over components()
// while doing so. The pointers are not owned.
template <class T>
std::vector<T*> Active(const RectTransform* rt) {
    std::vector<T*> out;
    for (auto& c : rt->gameObject()->components())
        if (auto* t = As<T>(c.get()); t && c->isActiveAndEnabled()) out.push_back(t);
    return out;
}

// The read-only queries walk the components in place: nothing is added or removed meanwhile.
template <class T, class Fn>
void ForEachActive(const RectTransform* rt, Fn fn) {
    for (auto& c : rt->gameObject()->components())
        if (auto* t = As<T>(c.get()); t && c->isActiveAndEnabled()) fn(t);
}

// While a root canvas records its layout: the objects whose sizes were asked for, and the
// controllers that ran.
struct Recording {
    // May hold the same rect many times; Rebuild removes the duplicates.
    std::vector<const RectTransform*> queried;
    std::vector<const ILayoutController*> controllers;
};
// Null except while Rebuild runs its layout, so ordinary size queries record nothing.
thread_local Recording* recording = nullptr;

// The highest priority wins and equal priorities take the largest value. Answers of 120 and 80 at
// priority 0 give 120; adding 50 at priority 1 gives 50. With no answer the result is 0.
float Query(const RectTransform* rt, int axis, Value which) {
    if (!rt) return 0;
    if (recording) recording->queried.push_back(rt);
    float best = 0;
    int bestPriority = INT_MIN;
    ForEachActive<ILayoutElement>(rt, [&](const ILayoutElement* e) {
        const float v = which == Value::Min         ? e->LayoutMin(axis)
                        : which == Value::Preferred ? e->LayoutPreferred(axis)
                                                    : e->LayoutFlexible(axis);
        // A negative value means no opinion. It is dropped before the priority test, so it cannot
        // hide an answer of lower priority.
        if (v < 0) return;
        const int priority = e->LayoutPriority();
        if (priority > bestPriority) {
            bestPriority = priority;
            best = v;
        } else if (priority == bestPriority) {
            best = std::max(best, v);
        }
    });
    return best;
}

// One ignorer that says yes is enough. The rect is recorded too, so that a later switch of the
// flag is noticed. Unlike in Query, rt must not be null.
bool Ignored(const RectTransform* rt) {
    if (recording) recording->queried.push_back(rt);
    bool ignored = false;
    ForEachActive<ILayoutIgnorer>(rt, [&](const ILayoutIgnorer* i) {
        if (i->IgnoresLayout()) ignored = true;
    });
    return ignored;
}

// Lists parents before their children. An inactive object cuts off its whole branch, and so does a
// child without a RectTransform.
void CollectTree(RectTransform* rt, std::vector<RectTransform*>& out) {
    if (!rt->gameObject()->activeInHierarchy()) return;
    out.push_back(rt);
    for (int i = 0; i < rt->childCount(); ++i)
        if (auto* child = As<RectTransform>(rt->GetChild(i))) CollectTree(child, out);
}
}  // namespace

float LayoutUtility::GetMinSize(const RectTransform* rt, int axis) {
    return Query(rt, axis, Value::Min);
}
// Preferred is raised to the minimum: a minimum of 100 with a preferred size of 60 gives 100.
// Callers can rely on min <= preferred.
float LayoutUtility::GetPreferredSize(const RectTransform* rt, int axis) {
    return std::max(Query(rt, axis, Value::Min), Query(rt, axis, Value::Preferred));
}
float LayoutUtility::GetFlexibleSize(const RectTransform* rt, int axis) {
    return Query(rt, axis, Value::Flexible);
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* root) {
    if (!root) return;
    std::vector<RectTransform*> tree;
    CollectTree(root, tree);
    // Width runs to its end before height starts, because a height may depend on the final width:
    // a wrapped label counts its lines at the width its rect has by then.
    for (int axis = 0; axis < 2; ++axis) {
        // Walking the list backwards visits children before parents, so a group finds its
        // children's inputs ready when it adds them up.
        for (auto it = tree.rbegin(); it != tree.rend(); ++it)
            for (ILayoutElement* e : Active<ILayoutElement>(*it)) e->CalculateLayoutInput(axis);
        // Parents go first here: a child group divides the size that its parent has just given it.
        for (RectTransform* rt : tree) {
            const auto controllers = Active<ILayoutController>(rt);
            // Recorded on the first axis alone, which keeps a controller from being listed twice
            // by one layout.
            if (recording && axis == 0)
                recording->controllers.insert(recording->controllers.end(), controllers.begin(),
                                              controllers.end());
            // Controllers of the object's own size run before those that place its children, so
            // the children are laid out in the final size.
            for (ILayoutController* c : controllers)
                if (c->isSelfController()) c->SetLayout(axis);
            for (ILayoutController* c : controllers)
                if (!c->isSelfController()) c->SetLayout(axis);
        }
    }
}

RectTransform* LayoutGroup::rectTransform() const {
    return As<RectTransform>(transform());
}

// The child list is built on axis 0 and kept for axis 1 and both SetLayout calls. Asking for axis
// 1 first would work with the children of an earlier pass.
void LayoutGroup::CalculateLayoutInput(int axis) {
    if (axis == 0) {
        rectChildren_.clear();
        for (int i = 0; i < transform()->childCount(); ++i) {
            auto* child = As<RectTransform>(transform()->GetChild(i));
            if (child && child->gameObject()->activeInHierarchy() && !Ignored(child))
                rectChildren_.push_back(child);
        }
    }
    CalculateAxis(axis);
}

void LayoutGroup::SetTotals(int axis, float min, float preferred, float flexible) {
    totalMin_[axis] = min;
    totalPreferred_[axis] = preferred;
    totalFlexible_[axis] = flexible;
}

// The offset is measured from the left or top edge. With size 300, padding 10 on both sides,
// content 100 and alignment 0.5, it is 10 + (300 - 120) * 0.5 = 100. Content that is too big makes
// the difference negative, so it is shifted back past the padding unless the alignment is 0.
float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    const float required =
        requiredSpaceWithoutPadding +
        static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
    const float available = rectTransform()->size()[axis];
    const float start = static_cast<float>(axis == 0 ? padding.left : padding.top);
    return start + (available - required) * AlignmentOnAxis(childAlignment, axis);
}

// Keeps the child's size by passing its sizeDelta, which equals the size when both anchors on that
// axis coincide.
void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos) {
    SetChildAlongAxis(child, axis, pos, child->sizeDelta()[axis]);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) {
    child->SetInsetAndSizeFromParentEdge(
        axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, pos, size);
    // The other axis of the anchors goes to the top-left too: layout measures from there.
    const float other = axis == 0 ? 1.0f : 0.0f;
    Vector2 a = child->anchorMin(), b = child->anchorMax();
    // Written just when an anchor differs, so a child that has settled is not changed again by
    // this step.
    if (a[1 - axis] != other || b[1 - axis] != other) {
        a[1 - axis] = b[1 - axis] = other;
        child->SetAnchorMin(a);
        child->SetAnchorMax(b);
    }
}

// Gives the sizes that both CalculateAxis and SetLayout work with, so totals and shares agree.
void HorizontalOrVerticalLayoutGroup::ChildSizes(const RectTransform* child, int axis, float& min,
                                                 float& preferred, float& flexible) const {
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    if (control) {
        min = LayoutUtility::GetMinSize(child, axis);
        preferred = LayoutUtility::GetPreferredSize(child, axis);
        flexible = LayoutUtility::GetFlexibleSize(child, axis);
    } else {
        // A child whose size is not controlled counts with its present size as minimum and
        // preferred, and does not stretch.
        min = preferred = child->sizeDelta()[axis];
        flexible = 0;
    }
    // Expanding gives a weight of at least 1, even to uncontrolled children: their cell grows
    // while they keep their size and are aligned inside it.
    if (expand) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalculateAxis(int axis) {
    const float pad = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
    // True for the axis at right angles to the row or column: width in a vertical group, height in
    // a horizontal one.
    const bool across = vertical_ != (axis == 1);
    float totalMin = pad, totalPreferred = pad, totalFlexible = 0;
    for (RectTransform* child : rectChildren_) {
        float min, preferred, flexible;
        ChildSizes(child, axis, min, preferred, flexible);
        // Across, the largest child decides; along, the children add up. Children of 50 and 80
        // with spacing 10 and padding 20 in total need 100 across and 160 along.
        if (across) {
            totalMin = std::max(min + pad, totalMin);
            totalPreferred = std::max(preferred + pad, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + spacing;
            totalPreferred += preferred + spacing;
            totalFlexible += flexible;
        }
    }
    // The loop added a gap after the last child too; it comes off here. An empty group has had no
    // gap added and needs just its padding.
    if (!across && !rectChildren_.empty()) {
        totalMin -= spacing;
        totalPreferred -= spacing;
    }
    SetTotals(axis, totalMin, std::max(totalMin, totalPreferred), totalFlexible);
}

void HorizontalOrVerticalLayoutGroup::SetLayout(int axis) {
    const float size = rectTransform()->size()[axis];
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const float alignment = AlignmentOnAxis(childAlignment, axis);
    const float pad = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
    const bool across = vertical_ != (axis == 1);
    if (across) {
        const float inner = size - pad;
        for (RectTransform* child : rectChildren_) {
            float min, preferred, flexible;
            ChildSizes(child, axis, min, preferred, flexible);
            // With 200 inside the padding, a minimum of 50 and a preferred size of 120, a rigid
            // child gets 120 and a flexible one 200. With 30 inside, the minimum of 50 holds and
            // the child sticks out.
            const float space = std::clamp(inner, min, flexible > 0 ? size : preferred);
            const float start = GetStartOffset(axis, space);
            if (control) {
                SetChildAlongAxis(child, axis, start, space);
            } else {
                // The child keeps its size, and the rest of its cell is split by the alignment: 40
                // spare at 0.5 moves it by 20.
                const float inCell = (space - child->sizeDelta()[axis]) * alignment;
                SetChildAlongAxis(child, axis, start + inCell);
            }
        }
        return;
    }
    float pos = static_cast<float>(axis == 0 ? padding.left : padding.top);
    float perFlexible = 0;
    const float surplus = size - LayoutPreferred(axis);
    if (surplus > 0) {
        // With nobody to take the surplus, the block of children is aligned as a whole. The
        // padding is subtracted because GetStartOffset adds it again.
        if (LayoutFlexible(axis) == 0)
            pos = GetStartOffset(axis, LayoutPreferred(axis) - pad);
        else
            perFlexible = surplus / LayoutFlexible(axis);
    }
    // Between the two totals the children grow together. With totals of 100 and 200 in a size of
    // 150 the factor is 0.5, so a child with minimum 40 and preferred 100 gets 70. Below the total
    // minimum it stays 0 and the children run past the edge. Equal totals are skipped to avoid
    // dividing by zero.
    float minToPreferred = 0;
    if (LayoutMin(axis) != LayoutPreferred(axis))
        minToPreferred =
            Mathf::Clamp01((size - LayoutMin(axis)) / (LayoutPreferred(axis) - LayoutMin(axis)));
    for (RectTransform* child : rectChildren_) {
        float min, preferred, flexible;
        ChildSizes(child, axis, min, preferred, flexible);
        const float childSize =
            Mathf::LerpUnclamped(min, preferred, minToPreferred) + flexible * perFlexible;
        if (control) {
            SetChildAlongAxis(child, axis, pos, childSize);
        } else {
            const float inCell = (childSize - child->sizeDelta()[axis]) * alignment;
            SetChildAlongAxis(child, axis, pos + inCell);
        }
        // Moves on by the cell, not by the child's own size, so uncontrolled children keep their
        // shares of the space.
        pos += childSize + spacing;
    }
}

namespace {
// Rounds up for a count of zero or more and a positive divisor: 7 by 3 gives 3, 6 by 3 gives 2,
// and 0 gives 0.
int CeilDiv(int a, int b) {
    return a / b + (a % b > 0 ? 1 : 0);
}
// Cells that fit along an axis of the given size.
int FitCount(float size, float pad, float cell, float gap) {
    // A step of zero or less does not use up the space, so there is no limit; this also keeps the
    // division below from dividing by zero.
    if (cell + gap <= 0) return INT_MAX;
    // In double, and clamped: tiny cells in data must not overflow the conversion.
    const double d =
        static_cast<double>(size) - static_cast<double>(pad) + static_cast<double>(gap);
    // n cells have n - 1 gaps, which is why one gap was added to the space. Size 320, padding 20,
    // cell 90 and gap 10 give 310 / 100, so 3 cells. The 0.001 keeps an exact fit from losing a
    // cell to rounding.
    const double fit =
        std::floor((d + 0.001) / (static_cast<double>(cell) + static_cast<double>(gap)));
    if (!std::isfinite(fit) || fit >= static_cast<double>(INT_MAX)) return INT_MAX;
    // At least one cell, even where none fits, since callers divide by this count.
    return std::max(1, static_cast<int>(fit));
}
}  // namespace

void GridLayoutGroup::CalculateAxis(int axis) {
    const int n = static_cast<int>(rectChildren_.size());
    // A count of zero or less in data is treated as 1, as it is used as a divisor.
    const int count = std::max(1, constraintCount);
    int minCells, preferredCells;
    if (axis == 0) {
        if (constraint == Constraint::FixedColumnCount) {
            minCells = preferredCells = count;
        } else if (constraint == Constraint::FixedRowCount) {
            minCells = preferredCells = CeilDiv(n, count);
        } else {
            minCells = 1;
            // Without a constraint the grid prefers to be about square: 10 children ask for 4
            // columns. Its minimum is a single column.
            preferredCells = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
        }
    } else {
        if (constraint == Constraint::FixedColumnCount) {
            minCells = CeilDiv(n, count);
        } else if (constraint == Constraint::FixedRowCount) {
            minCells = count;
        } else {
            // Reads the width that the axis 0 pass has already set, so the number of rows fits the
            // real width. On axis 0 this value would still be the old one.
            const int columns =
                FitCount(rectTransform()->size().x, static_cast<float>(padding.horizontal()),
                         cellSize.x, spacing.x);
            // With no limit on columns, everything goes into one row.
            minCells = columns == INT_MAX ? 1 : CeilDiv(n, columns);
        }
        preferredCells = minCells;
    }
    const float pad = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
    const float step = cellSize[axis] + spacing[axis];
    // The last gap is taken off again: 3 cells of 100 with spacing 10 and padding 20 need 20 + 330
    // - 10 = 340. The flexible value of -1 means no opinion, so Query passes over it.
    SetTotals(axis, pad + step * static_cast<float>(minCells) - spacing[axis],
              pad + step * static_cast<float>(preferredCells) - spacing[axis], -1);
}

void GridLayoutGroup::SetLayout(int axis) {
    const int n = static_cast<int>(rectChildren_.size());
    // The widths cannot wait for the vertical pass, because groups inside the cells lay out their
    // own width later in this one. The position 0 is provisional.
    if (axis == 0) {
        // Sizes first; the vertical pass places every cell once the width is known.
        for (RectTransform* child : rectChildren_) SetChildAlongAxis(child, 0, 0, cellSize.x);
        return;
    }
    const Vector2 size = rectTransform()->size();
    const int count = std::max(1, constraintCount);
    int cellsX, cellsY;
    if (constraint == Constraint::FixedColumnCount) {
        cellsX = count;
        // One row when everything fits in it, which also keeps an empty grid at one row instead of
        // zero.
        cellsY = n > cellsX ? CeilDiv(n, cellsX) : 1;
    } else if (constraint == Constraint::FixedRowCount) {
        cellsY = count;
        cellsX = n > cellsY ? CeilDiv(n, cellsY) : 1;
    } else {
        cellsX = FitCount(size.x, static_cast<float>(padding.horizontal()), cellSize.x, spacing.x);
        cellsY = FitCount(size.y, static_cast<float>(padding.vertical()), cellSize.y, spacing.y);
    }
    // The corner value holds two switches: its remainder by 2 mirrors the columns and its half
    // mirrors the rows, so 3 mirrors both.
    const int cornerX = static_cast<int>(startCorner) % 2;
    const int cornerY = static_cast<int>(startCorner) / 2;
    int perMain, actualX, actualY;
    if (startAxis == Axis::Horizontal) {
        // perMain is how many cells are filled before wrapping. The actual counts are the cells in
        // use, limited by the number of children, so that a short row is aligned by its own width:
        // 2 children where 5 columns fit give actualX 2.
        perMain = cellsX;
        actualX = std::clamp(cellsX, 1, std::max(n, 1));
        actualY = std::clamp(cellsY, 1, std::max(1, CeilDiv(n, std::max(perMain, 1))));
    } else {
        perMain = cellsY;
        actualY = std::clamp(cellsY, 1, std::max(n, 1));
        actualX = std::clamp(cellsX, 1, std::max(1, CeilDiv(n, std::max(perMain, 1))));
    }
    // Padding is left out, because GetStartOffset adds it.
    const Vector2 required{
        static_cast<float>(actualX) * cellSize.x + static_cast<float>(actualX - 1) * spacing.x,
        static_cast<float>(actualY) * cellSize.y + static_cast<float>(actualY - 1) * spacing.y};
    const Vector2 start{GetStartOffset(0, required.x), GetStartOffset(1, required.y)};
    for (int i = 0; i < n; ++i) {
        // Filling rows of 3, child 5 lands in column 2 of row 1; filling columns of 3, it lands in
        // column 1 of row 2.
        int x = startAxis == Axis::Horizontal ? i % perMain : i / perMain;
        int y = startAxis == Axis::Horizontal ? i / perMain : i % perMain;
        // Mirrors within the cells in use, so with 3 columns in use column 0 becomes column 2.
        if (cornerX == 1) x = actualX - 1 - x;
        if (cornerY == 1) y = actualY - 1 - y;
        RectTransform* child = rectChildren_[static_cast<size_t>(i)];
        // The x position is set in the vertical pass, since the column depends on counts worked
        // out here. The width is the one from the horizontal pass, so nothing laid out inside the
        // cell has to change.
        SetChildAlongAxis(child, 0, start.x + (cellSize.x + spacing.x) * static_cast<float>(x),
                          cellSize.x);
        SetChildAlongAxis(child, 1, start.y + (cellSize.y + spacing.y) * static_cast<float>(y),
                          cellSize.y);
    }
}

// Reads the sizes of its own object, so the inputs for this axis must have been calculated first,
// as the rebuild does. An unconstrained axis is left untouched.
void ContentSizeFitter::SetLayout(int axis) {
    const FitMode fit = axis == 0 ? horizontalFit : verticalFit;
    auto* rt = As<RectTransform>(transform());
    if (fit == FitMode::Unconstrained || !rt) return;
    const float size = fit == FitMode::MinSize ? LayoutUtility::GetMinSize(rt, axis)
                                               : LayoutUtility::GetPreferredSize(rt, axis);
    rt->SetSizeWithCurrentAnchors(
        axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
}

// Lists the numbers that steer SetLayout, so that Stale can compare them with those of the last
// layout. Returning true says the list is complete; false makes Rebuild mark the tree for layout
// on each update. A new field that affects placement belongs in this list, or a change to it may
// go unnoticed.
bool LayoutGroup::AppendSettings(std::vector<float>& out) const {
    out.insert(out.end(), {static_cast<float>(padding.left), static_cast<float>(padding.right),
                           static_cast<float>(padding.top), static_cast<float>(padding.bottom),
                           static_cast<float>(childAlignment)});
    return true;
}

bool HorizontalOrVerticalLayoutGroup::AppendSettings(std::vector<float>& out) const {
    // The base's numbers are added first, so changes to padding and alignment are seen for this
    // group as well.
    LayoutGroup::AppendSettings(out);
    out.insert(out.end(),
               {spacing, childForceExpandWidth ? 1.0f : 0.0f, childForceExpandHeight ? 1.0f : 0.0f,
                childControlWidth ? 1.0f : 0.0f, childControlHeight ? 1.0f : 0.0f});
    return true;
}

bool GridLayoutGroup::AppendSettings(std::vector<float>& out) const {
    LayoutGroup::AppendSettings(out);
    out.insert(out.end(), {static_cast<float>(startCorner), static_cast<float>(startAxis),
                           cellSize.x, cellSize.y, spacing.x, spacing.y,
                           static_cast<float>(constraint), static_cast<float>(constraintCount)});
    return true;
}

bool ContentSizeFitter::AppendSettings(std::vector<float>& out) const {
    out.insert(out.end(), {static_cast<float>(horizontalFit), static_cast<float>(verticalFit)});
    return true;
}

// ---- LayoutRecord ---------------------------------------------------------------------------

namespace {

Vector2 Local2(const Vector3& v) {
    return {v.x, v.y};
}

// Every rect of the tree below root, inactive ones too, parents first: the rects SyncTree
// derives.
template <class Fn>
void ForEachRect(RectTransform* rt, Fn& fn) {
    // Unlike CollectTree this includes inactive objects, so an edit to a hidden rect also makes
    // the record stale.
    fn(rt);
    for (int i = 0; i < rt->childCount(); ++i)
        if (auto* child = As<RectTransform>(rt->GetChild(i))) ForEachRect(child, fn);
}

// A float list compared exactly, NaN included (it never equals itself, so it stays a change).
bool Same(const float* a, const float* b, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (a[i] != b[i]) return false;
    return true;
}

}  // namespace

LayoutRecord::Check& LayoutRecord::check() {
    // One object shared by all records, so its counters and differences add up over all root
    // canvases.
    static Check c;
    return c;
}

// Slots 0 to 2 are the minimum, preferred and flexible width, 3 to 5 the same for height, and 6 is
// the ignore flag. These are raw Query values, with preferred not raised to the minimum.
void LayoutRecord::Sample(const RectTransform* rt, float out[7]) {
    for (int axis = 0; axis < 2; ++axis) {
        out[axis * 3 + 0] = Query(rt, axis, Value::Min);
        out[axis * 3 + 1] = Query(rt, axis, Value::Preferred);
        out[axis * 3 + 2] = Query(rt, axis, Value::Flexible);
    }
    out[6] = Ignored(rt) ? 1.0f : 0.0f;
}

void LayoutRecord::Rebuild(RectTransform* root) {
    // Stamped before: whatever this layout itself changes shows as an edit next frame, so the
    // tree is laid out again until a layout changes nothing.
    structure_ = Hierarchy::version();
    toggles_ = Hierarchy::toggles();
    stamp_ = RectTransform::edits_;
    Recording rec;
    RectTransform::SyncTree(root);
    recording = &rec;
    LayoutRebuilder::ForceRebuildLayoutImmediate(root);
    // Must be cleared before the sampling below: Sample calls Query, which would otherwise append
    // to the very list being walked. It would also be left pointing at a local variable.
    recording = nullptr;

    rects_.clear();
    auto add = [this](RectTransform* r) { rects_.push_back(r); };
    ForEachRect(root, add);
    // Sorting by address brings duplicates together for unique; the order has no other meaning.
    std::sort(rec.queried.begin(), rec.queried.end());
    rec.queried.erase(std::unique(rec.queried.begin(), rec.queried.end()), rec.queried.end());
    watched_.clear();
    for (const RectTransform* rt : rec.queried) {
        Watched w{rt, {}};
        // Sampled after the layout, so the stored values are those of the finished tree and a
        // quiet frame compares equal.
        Sample(rt, w.values);
        watched_.push_back(w);
    }
    controllers_ = std::move(rec.controllers);
    settings_.clear();
    unknownController_ = false;
    // The loop goes on after an unknown controller, so the settings stay complete, but Stale will
    // then report true at once.
    for (const ILayoutController* c : controllers_)
        if (!c->AppendSettings(settings_)) unknownController_ = true;
    screen_ = Canvas::ScreenSize();
    const Canvas* canvas = root->GetComponent<Canvas>();
    scale_ = canvas ? const_cast<Canvas*>(canvas)->effectiveScaleFactor() : 0;
    rootPosition_ = root->localPosition;
    rootScale_ = root->localScale;
    rootRotation_ = root->localRotation;
    // Covers a root moved by its ancestors, which leaves its local values unchanged. Without a
    // parent the local position already tells, and zero is stored.
    rootWorld_ = root->parent() ? root->position() : Vector3::zero;
    valid_ = true;
}

// Goes from cheap tests to costly ones and stops at the first change. Sampling the queried rects
// comes near the end, as it asks their components again.
bool LayoutRecord::Stale(RectTransform* root) const {
    if (!valid_ || unknownController_) return true;
    // Structure first: a rect or controller recorded may be gone since.
    if (structure_ != Hierarchy::version() || toggles_ != Hierarchy::toggles()) return true;
    if (Canvas::ScreenSize() != screen_) return true;
    Canvas* canvas = root->GetComponent<Canvas>();
    // A root without a canvas is laid out on each update, as there is no scale to compare.
    if (!canvas || canvas->effectiveScaleFactor() != scale_) return true;
    if (root->localPosition != rootPosition_ || root->localScale != rootScale_ ||
        root->localRotation != rootRotation_)
        return true;
    if (root->parent() && root->position() != rootWorld_) return true;
    // An edit stamp newer than the last layout counts as a change. localPosition is compared with
    // its synced copy as well, because it can be written directly without leaving a stamp.
    for (const RectTransform* r : rects_)
        if (r->edit_ > stamp_ || Local2(r->localPosition) != r->syncedLocal_ ||
            r->anchoredPosition_ != r->syncedAnchored_)
            return true;
    // Catches changes of content that touch no rect, such as a label whose text grew and now
    // prefers 60 instead of 40.
    for (const Watched& w : watched_) {
        float now[7];
        Sample(w.rect, now);
        if (!Same(now, w.values, 7)) return true;
    }
    // A buffer kept between calls, so that a quiet frame need not allocate a new list.
    std::vector<float>& settings = settingsNow_;
    settings.clear();
    for (const ILayoutController* c : controllers_) c->AppendSettings(settings);
    // The sizes are compared first, so Same does not read past the end of the shorter list.
    return settings.size() != settings_.size() ||
           !Same(settings.data(), settings_.data(), settings.size());
}

// Returns whether a layout ran. With the check on it returns true even when the incremental path
// skipped, because Compare has run the full layout anyway.
bool LayoutRecord::Update(RectTransform* root) {
    if (check().enabled) {
        Compare(root);
        return true;
    }
    if (alwaysFull) {
        // What is recorded no longer matches once the tree is laid out without it, so the first
        // update after alwaysFull is switched off rebuilds.
        valid_ = false;
        RectTransform::SyncTree(root);
        LayoutRebuilder::ForceRebuildLayoutImmediate(root);
        return true;
    }
    if (!Stale(root)) return false;
    Rebuild(root);
    return true;
}

namespace {

// The state of one rect as layout leaves it, and what follows from it.
struct RectState {
    // Not owned. A captured state may be restored just while its rect still exists.
    RectTransform* rect;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta, syncedAnchored, syncedLocal;
    Vector3 position, scale;
    Quaternion rotation;
    std::uint64_t edit;
    Rect local;
    std::array<Vector3, 4> world;
};

}  // namespace

// Copies the fields of RectTransform directly instead of through its setters, so that stamps and
// synced values come back exactly as they were.
struct LayoutRecordAccess {
    static std::vector<RectState> Capture(RectTransform* root) {
        std::vector<RectState> out;
        // Starts from the parent's world matrix, so the corners are true world positions even for
        // a root that has a parent.
        Capture(root, root->parent() ? root->parent()->localToWorldMatrix() : Matrix4x4::identity,
                out);
        return out;
    }
    static void Capture(RectTransform* r, const Matrix4x4& parentFrame,
                        std::vector<RectState>& out) {
        // The frame is handed down the recursion, which saves walking up through the ancestors
        // again for each rect.
        const Matrix4x4 frame =
            parentFrame * Matrix4x4::TRS(r->localPosition, r->localRotation, r->localScale);
        RectState s{r,
                    r->anchorMin_,
                    r->anchorMax_,
                    r->pivot_,
                    r->anchoredPosition_,
                    r->sizeDelta_,
                    r->syncedAnchored_,
                    r->syncedLocal_,
                    r->localPosition,
                    r->localScale,
                    r->localRotation,
                    r->edit_,
                    r->rect(),
                    r->GetLocalCorners()};
        // world starts out holding the local corners and is converted in place.
        for (Vector3& c : s.world) c = frame.MultiplyPoint(c);
        out.push_back(s);
        for (int i = 0; i < r->childCount(); ++i)
            if (auto* child = As<RectTransform>(r->GetChild(i))) Capture(child, frame, out);
    }
    // The local rect and the world corners are not written back, since they follow from the fields
    // that are.
    static void Restore(const std::vector<RectState>& states) {
        for (const RectState& s : states) {
            RectTransform* r = s.rect;
            r->anchorMin_ = s.anchorMin;
            r->anchorMax_ = s.anchorMax;
            r->pivot_ = s.pivot;
            r->anchoredPosition_ = s.anchoredPosition;
            r->sizeDelta_ = s.sizeDelta;
            r->syncedAnchored_ = s.syncedAnchored;
            r->syncedLocal_ = s.syncedLocal;
            r->localPosition = s.position;
            r->localScale = s.scale;
            r->localRotation = s.rotation;
            r->edit_ = s.edit;
        }
    }
};

namespace {

// Gives names from the topmost ancestor down, such as "Root/Panel/Label". Siblings with the same
// name get the same path.
std::string Path(const Transform* t) {
    std::string path = t->gameObject()->name();
    for (const Transform* p = t->parent(); p; p = p->parent())
        path = p->gameObject()->name() + "/" + path;
    return path;
}

std::string Text2(Vector2 v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ")";
}

// What differs between two states of the same rect, or an empty text.
std::string Difference(const RectState& a, const RectState& b) {
    // Values are compared exactly, without tolerance. Stamps and synced values are left out: they
    // are bookkeeping and may differ between two equal layouts.
    std::string d;
    auto pair = [&d](const char* what, Vector2 x, Vector2 y) {
        if (x != y) d += std::string(" ") + what + " " + Text2(x) + " vs " + Text2(y);
    };
    pair("anchorMin", a.anchorMin, b.anchorMin);
    pair("anchorMax", a.anchorMax, b.anchorMax);
    pair("pivot", a.pivot, b.pivot);
    pair("anchoredPosition", a.anchoredPosition, b.anchoredPosition);
    pair("sizeDelta", a.sizeDelta, b.sizeDelta);
    pair("localPosition", {a.position.x, a.position.y}, {b.position.x, b.position.y});
    if (a.position.z != b.position.z || a.scale != b.scale || a.rotation != b.rotation)
        d += " z, scale or rotation";
    if (!(a.local == b.local)) d += " rect";
    // All four corners are compared, but just the first is printed, so both printed points can be
    // equal although another corner differs.
    if (a.world != b.world)
        d += " world corners " + Text2({a.world[0].x, a.world[0].y}) + " vs " +
             Text2({b.world[0].x, b.world[0].y});
    return d;
}

}  // namespace

void LayoutRecord::Compare(RectTransform* root) {
    Check& c = check();
    // Both paths have to start from the same state, so it is taken before the incremental one can
    // change anything.
    const std::vector<RectState> before = LayoutRecordAccess::Capture(root);
    const bool laid = Stale(root);
    if (laid) Rebuild(root);
    const std::vector<RectState> incremental = LayoutRecordAccess::Capture(root);
    // Copied after the incremental path and put back at the end, so that the record goes on
    // matching the restored rects and their stamps.
    const LayoutRecord kept = *this;
    // The full path from the same start; then back to the incremental result, stamps and all,
    // so that the next frame goes on from exactly what the game alone would have.
    LayoutRecordAccess::Restore(before);
    RectTransform::SyncTree(root);
    LayoutRebuilder::ForceRebuildLayoutImmediate(root);
    const std::vector<RectState> full = LayoutRecordAccess::Capture(root);
    LayoutRecordAccess::Restore(incremental);
    *this = kept;
    ++c.layouts;
    if (!laid) ++c.skipped;
    // The states are paired by their place in the list, which means nothing once the lists differ
    // in length.
    if (full.size() != incremental.size()) {
        c.differences.push_back(Path(root) + ": the full layout saw another tree");
        return;
    }
    // The limit of 20 applies to the shared list, so differences found earlier, also under other
    // roots, count towards it.
    for (size_t i = 0; i < full.size() && c.differences.size() < 20; ++i) {
        // The incremental values come first in the text, the full ones after "vs". A difference
        // marked as skipped means that Stale saw no change where the full layout made one.
        const std::string d = Difference(incremental[i], full[i]);
        if (!d.empty())
            c.differences.push_back(Path(full[i].rect) + (laid ? " (laid out):" : " (skipped):") +
                                    d);
    }
}
