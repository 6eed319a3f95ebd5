/*
 * Keeps a UI rectangle's anchored values and its local x and y in step. Derive computes the local
 * position from the anchors, the pivot and the parent's rectangle; Absorb first compares both
 * sides with their synced copies to see whether one was written directly. The setters that change
 * anchors, pivot or size read the anchored position before they edit and end in Changed, which
 * re-derives the subtree. World and screen queries run SyncChain first, because the matrices are
 * built from local positions.
 */
#include "platform/UI/RectTransform.h"

#include <algorithm>

#include "platform/Core/Hierarchy.h"
#include "platform/Scene/TypeRegistry.h"
#include "platform/UI/Canvas.h"

namespace {
Vector2 Mul(Vector2 a, Vector2 b) {
    return {a.x * b.x, a.y * b.y};
}
Vector2 Local2(const Vector3& v) {
    return {v.x, v.y};
}
}  // namespace

void RectTransform::Describe(TypeBuilder<RectTransform>& type) {
    // These member pointers bypass the setters, so a value stored through them derives nothing by
    // itself; Absorb later notices a new anchoredPosition_ because it differs from
    // syncedAnchored_.
    type.Field("anchorMin", &RectTransform::anchorMin_)
        .Field("anchorMax", &RectTransform::anchorMax_)
        .Field("pivot", &RectTransform::pivot_)
        .Field("anchoredPosition", &RectTransform::anchoredPosition_)
        .Field("sizeDelta", &RectTransform::sizeDelta_);
}

static const RegisterComponent<RectTransform, Transform> registration("RectTransform", 0,
                                                                      &RectTransform::Describe);

Canvas* RectTransform::RootCanvas() const {
    // A null result is cached too, so plain elements also skip the lookup. The pointer is good
    // only while the hierarchy version stands still.
    if (rootAt_ != Hierarchy::version()) {
        Canvas* c = GetComponent<Canvas>();
        rootCanvas_ = c && c->isRootCanvas() ? c : nullptr;
        rootAt_ = Hierarchy::version();
    }
    return rootCanvas_;
}

Vector2 RectTransform::ParentSize() const {
    if (auto* p = dynamic_cast<const RectTransform*>(parent())) return p->size();
    // Without a RectTransform parent the anchors span nothing, and size() comes down to
    // sizeDelta_.
    return {};
}

Vector2 RectTransform::size() const {
    if (Canvas* root = RootCanvas()) return Canvas::ScreenSize() / root->effectiveScaleFactor();
    // With a parent 800 wide, anchors 0.25 to 0.75 and a sizeDelta of -20, the width is 800 * 0.5
    // - 20 = 380.
    return Mul(ParentSize(), anchorMax_ - anchorMin_) + sizeDelta_;
}

Rect RectTransform::rect() const {
    const Vector2 s = size();
    // A root canvas counts as centred even before Derive has overwritten its stored pivot.
    const Vector2 p = IsRootCanvas() ? Vector2(0.5f, 0.5f) : pivot_;
    return {-Mul(p, s), s};
}

Vector2 RectTransform::AnchorReference() const {
    auto* p = dynamic_cast<const RectTransform*>(parent());
    if (!p) return {};
    const Rect r = p->rect();
    // The pivot picks the point between the anchors: in a parent spanning -200 to 200, anchors 0
    // to 1 with pivot 0.25 give -200 + 400 * 0.25 = -100.
    return r.min() + Mul(r.size(), anchorMin_ + Mul(anchorMax_ - anchorMin_, pivot_));
}

// Const because the anchoredPosition getter needs it, hence the mutable fields and the cast. If
// both sides were written, the anchored value wins.
void RectTransform::Absorb() const {
    const Vector2 local = Local2(localPosition);
    if (anchoredPosition_ != syncedAnchored_) {
        // Set behind our back (scene data): it wins over the local position.
        auto* self = const_cast<RectTransform*>(this);
        const Vector2 derived = AnchorReference() + anchoredPosition_;
        self->localPosition.x = derived.x;
        self->localPosition.y = derived.y;
        Edited();
    } else if (local != syncedLocal_) {
        // The inverse of Derive: a local x of 50 with the reference at -100 becomes an anchored x
        // of 150.
        anchoredPosition_ = local - AnchorReference();
        Edited();
    }
    syncedAnchored_ = anchoredPosition_;
    syncedLocal_ = Local2(localPosition);
}

Vector2 RectTransform::anchoredPosition() const {
    Absorb();
    return anchoredPosition_;
}

void RectTransform::Derive() {
    if (Canvas* c = RootCanvas()) {
        // The root canvas covers the screen; its world origin is the screen's centre.
        const Vector2 screen = Canvas::ScreenSize();
        const float s = c->effectiveScaleFactor();
        // The snapshot lets repeated passes with the same screen and scale go unstamped, so they
        // don't trigger a new layout.
        const Fields was = fields();
        anchorMin_ = anchorMax_ = Vector2::zero;
        pivot_ = {0.5f, 0.5f};
        // A 1920x1080 screen at scale 2 gives 960x540 units, which localScale enlarges back to the
        // full screen.
        sizeDelta_ = screen / s;
        localRotation = Quaternion::identity;
        localScale = {s, s, 1};
        if (parent()) {
            // Under a parent the centre is set as a world position, so the parent's own offset
            // doesn't move the canvas.
            SetPosition(Vector3(screen.x * 0.5f, screen.y * 0.5f, 0));
        } else {
            localPosition = Vector3(screen.x * 0.5f, screen.y * 0.5f, 0);
        }
        anchoredPosition_ = syncedAnchored_ = Local2(localPosition);
        syncedLocal_ = Local2(localPosition);
        if (fields() != was) Edited();
        return;
    }
    // Must precede the derivation, which would otherwise overwrite a direct write of
    // localPosition.
    Absorb();
    const Vector2 derived = AnchorReference() + anchoredPosition_;
    localPosition.x = derived.x;
    localPosition.y = derived.y;
    syncedLocal_ = derived;
}

void RectTransform::DeriveSubtree() {
    Derive();
    // A child that is not a RectTransform ends the walk down its branch.
    for (int i = 0; i < childCount(); ++i)
        if (auto* child = dynamic_cast<RectTransform*>(GetChild(i))) child->DeriveSubtree();
}

void RectTransform::Changed(Vector2 keepAnchored, const Fields& was) {
    // Marks both sides as synced, so Absorb inside Derive doesn't take the old local position for
    // a new write against the changed anchors.
    anchoredPosition_ = syncedAnchored_ = keepAnchored;
    syncedLocal_ = Local2(localPosition);
    if (fields() != was) Edited();
    DeriveSubtree();
}

void RectTransform::SetAnchorMin(Vector2 value) {
    // Read before the edit: a pending local write must be converted with the old anchors. The
    // other setters keep the same order.
    const Vector2 a = anchoredPosition();
    const Fields was = fields();
    anchorMin_ = value;
    Changed(a, was);
}
void RectTransform::SetAnchorMax(Vector2 value) {
    const Vector2 a = anchoredPosition();
    const Fields was = fields();
    anchorMax_ = value;
    Changed(a, was);
}
void RectTransform::SetPivot(Vector2 value) {
    const Vector2 a = anchoredPosition();
    const Fields was = fields();
    // The anchored position is kept, so the rectangle moves: with meeting anchors and width 100,
    // going from pivot 0.5 to 0 shifts the left edge 50 to the right.
    pivot_ = value;
    Changed(a, was);
}
void RectTransform::SetSizeDelta(Vector2 value) {
    const Vector2 a = anchoredPosition();
    const Fields was = fields();
    sizeDelta_ = value;
    Changed(a, was);
}
void RectTransform::SetAnchoredPosition(Vector2 value) {
    anchoredPosition();  // take over pending writes first, so they don't override this one
    if (value != anchoredPosition_) Edited();
    anchoredPosition_ = syncedAnchored_ = value;
    // Children are placed relative to this rectangle, whose size is unchanged, so no subtree pass
    // is needed.
    const Vector2 derived = AnchorReference() + value;
    localPosition.x = derived.x;
    localPosition.y = derived.y;
    syncedLocal_ = derived;
}

Vector2 RectTransform::offsetMin() const {
    return anchoredPosition() - Mul(sizeDelta_, pivot_);
}
Vector2 RectTransform::offsetMax() const {
    return anchoredPosition() + Mul(sizeDelta_, Vector2::one - pivot_);
}
void RectTransform::SetOffsetMin(Vector2 value) {
    const Vector2 shift = value - offsetMin();
    const Fields was = fields();
    // Keeps the opposite corner in place. With anchored 20, size 100 and pivot 0.5, moving
    // offsetMin from -30 to -10 gives anchored 30 and size 80, and offsetMax stays 70.
    const Vector2 a = anchoredPosition() + Mul(shift, Vector2::one - pivot_);
    sizeDelta_ -= shift;
    Changed(a, was);
}
void RectTransform::SetOffsetMax(Vector2 value) {
    const Vector2 shift = value - offsetMax();
    const Fields was = fields();
    const Vector2 a = anchoredPosition() + Mul(shift, pivot_);
    sizeDelta_ += shift;
    Changed(a, was);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float newSize) {
    const int i = static_cast<int>(axis);
    Vector2 d = sizeDelta_;
    // Solves the size() formula for sizeDelta: 300 wanted in a parent of 800 with half of it
    // spanned gives -100.
    d[i] = newSize - ParentSize()[i] * (anchorMax_[i] - anchorMin_[i]);
    SetSizeDelta(d);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float newSize) {
    const int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    const bool fromEnd = edge == Edge::Top || edge == Edge::Right;
    Vector2 a = anchoredPosition();
    const Fields was = fields();
    anchorMin_[axis] = anchorMax_[axis] = fromEnd ? 1.0f : 0.0f;
    sizeDelta_[axis] = newSize;
    // From the right edge with inset 10, size 100 and pivot 0.5 this gives -10 - 50 = -60, so the
    // right side ends 10 inside the parent.
    a[axis] = fromEnd ? -inset - newSize * (1 - pivot_[axis]) : inset + newSize * pivot_[axis];
    Changed(a, was);
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    const Rect r = rect();
    return {Vector3(r.xMin(), r.yMin(), 0), Vector3(r.xMin(), r.yMax(), 0),
            Vector3(r.xMax(), r.yMax(), 0), Vector3(r.xMax(), r.yMin(), 0)};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() {
    SyncChain();
    auto corners = GetLocalCorners();
    const Matrix4x4 m = localToWorldMatrix();
    for (auto& c : corners) c = m.MultiplyPoint(c);
    return corners;
}

Rect RectTransform::screenRect() {
    const auto c = GetWorldCorners();
    // Seeded from a corner rather than zero, so the bounds don't stretch to the screen origin.
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const auto& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return Rect::MinMaxRect(x0, y0, x1, y1);
}

Vector2 RectTransform::ScreenToLocal(Vector2 screenPoint) {
    SyncChain();
    return Local2(InverseTransformPoint(Vector3(screenPoint.x, screenPoint.y, 0)));
}

bool RectTransform::ContainsScreenPoint(Vector2 screenPoint) {
    // Tested in local space, so a rotated element is hit by its true shape and not by its
    // screenRect.
    return rect().Contains(ScreenToLocal(screenPoint));
}

Canvas* RectTransform::canvas() const {
    return GetComponentInParent<Canvas>();
}

void RectTransform::SyncChain() {
    std::vector<RectTransform*> chain;
    for (Transform* t = this; t; t = t->parent())
        if (auto* r = dynamic_cast<RectTransform*>(t)) chain.push_back(r);
    // The chain was collected from this element upwards, so it runs backwards to derive ancestors
    // first; a root canvas placed in world space depends on them.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->Derive();
}

void RectTransform::SyncTree(Transform* root) {
    if (!root) return;
    if (auto* r = dynamic_cast<RectTransform*>(root)) {
        r->DeriveSubtree();
        return;
    }
    // Passes through plain transforms until a RectTransform is met, whose DeriveSubtree then takes
    // over that branch.
    for (int i = 0; i < root->childCount(); ++i) SyncTree(root->GetChild(i));
}
