// RectTransform: the transform of a UI element, a rectangle placed by anchors in its parent's
// rectangle. Units are canvas units (screen pixels divided by the canvas scale factor).
#pragma once

#include <array>
#include <cstdint>

#include "platform/Core/Transform.h"
#include "platform/Math/Rect.h"
#include "platform/Math/Vector2.h"
#include "platform/Math/Vector3.h"

class Canvas;
template <class T>
class TypeBuilder;

// The anchored values are the truth; localPosition (x, y) is derived from them and the parent's
// rectangle. Writing localPosition directly is allowed: the next read of anchoredPosition takes
// it over. A change of anchors, pivot or size re-derives the local positions of the element and
// its descendants at once. A root canvas lays its tree out again only when something layout reads
// has changed (see LayoutRecord in Layout.h); every change of the anchored values is stamped for
// that.
class RectTransform : public Transform {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left = 0, Right = 1, Top = 2, Bottom = 3 };

    // Anchors as fractions (0..1) of the parent's rectangle; equal anchors pin a point, distinct
    // ones stretch the element with the parent.
    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    void SetAnchorMin(Vector2 value);
    void SetAnchorMax(Vector2 value);
    // The point (fractions of this rectangle) that anchoredPosition places and scale and
    // rotation turn around.
    Vector2 pivot() const { return pivot_; }
    void SetPivot(Vector2 value);
    // The pivot relative to the anchor reference point, in the parent's units.
    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(Vector2 value);
    // Size minus the part the anchors span; the size itself when the anchors meet.
    Vector2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vector2 value);
    // The lower-left and upper-right corners relative to the lower-left and upper-right anchors.
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void SetOffsetMin(Vector2 value);
    void SetOffsetMax(Vector2 value);

    // The rectangle in local space: its origin is the pivot.
    Rect rect() const;
    Vector2 size() const;
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Pins the element to one edge of the parent at `inset` from it, with the given size.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // Corners in local space and in the world (screen pixels for an overlay canvas), in the
    // order lower-left, upper-left, upper-right, lower-right.
    std::array<Vector3, 4> GetLocalCorners() const;
    std::array<Vector3, 4> GetWorldCorners();
    // The screen-space bounds of the element (its world corners, axis-aligned).
    Rect screenRect();
    // A screen point in this element's local space (pivot origin), and whether it lies inside.
    Vector2 ScreenToLocal(Vector2 screenPoint);
    bool ContainsScreenPoint(Vector2 screenPoint);

    // The nearest canvas at or above this element; nullptr outside any canvas.
    Canvas* canvas() const;
    // Brings the local positions of this element's ancestors and itself up to date, so world
    // queries through Transform see the current anchored values.
    void SyncChain();
    // Re-derives the local positions of the whole subtree below root, parents first.
    static void SyncTree(Transform* root);

    std::string TypeName() const override { return "RectTransform"; }
    static void Describe(TypeBuilder<RectTransform>& type);

private:
    friend class LayoutRecord;
    friend struct LayoutRecordAccess;
    struct Fields {
        Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        bool operator==(const Fields&) const = default;
    };
    Fields fields() const {
        return {anchorMin_, anchorMax_, pivot_, anchoredPosition_, sizeDelta_};
    }
    // Stamps a change of the values layout reads; `edits_` counts them over every rect.
    void Edited() const { edit_ = ++edits_; }
    static inline std::uint64_t edits_ = 0;

    Vector2 AnchorReference() const;
    Vector2 ParentSize() const;
    bool IsRootCanvas() const { return RootCanvas() != nullptr; }
    // The canvas on this object when it is a root canvas, else nullptr; kept per structure
    // version of the scene graph, since layout asks it for every size.
    Canvas* RootCanvas() const;
    // Takes over direct writes of localPosition or of the stored fields (scene data).
    void Absorb() const;
    void Derive();
    void DeriveSubtree();
    void Changed(Vector2 keepAnchored, const Fields& was);

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    mutable Vector2 anchoredPosition_;
    Vector2 sizeDelta_{100, 100};
    mutable Vector2 syncedAnchored_;
    mutable Vector2 syncedLocal_;
    mutable std::uint64_t edit_ = 0;
    mutable Canvas* rootCanvas_ = nullptr;
    mutable std::uint64_t rootAt_ = 0;
};
