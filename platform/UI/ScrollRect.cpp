/*
 * Scrolls a content rectangle by changing its anchored position, from drags, wheel steps, coasting
 * and direct calls. Each path first refreshes the view and content bounds, both in the view's
 * local space, then asks CalculateOffset how far a planned move would leave a gap at an edge. Drag
 * handlers only place the content; LateUpdate measures the drag speed and, once the drag ends,
 * uses it for coasting or for the spring back. The bounds describe the current position, so they
 * have to be refreshed after each move.
 */
#include "platform/UI/ScrollRect.h"

#include <cmath>

#include "platform/Core/Time.h"
#include "platform/Scene/TypeRegistry.h"
#include "platform/UI/RectTransform.h"

static const RegisterComponent<ScrollRect> registration("ScrollRect", 0, [](auto& t) {
    t.Field("content", &ScrollRect::content)
        .Field("viewport", &ScrollRect::viewport)
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical)
        .Field("movementType", &ScrollRect::movementType)
        .Field("elasticity", &ScrollRect::elasticity)
        .Field("inertia", &ScrollRect::inertia)
        .Field("decelerationRate", &ScrollRect::decelerationRate)
        .Field("scrollSensitivity", &ScrollRect::scrollSensitivity)
        .Field("velocity", &ScrollRect::velocity)
        .Field("onValueChanged", &ScrollRect::onValueChanged);
});

namespace {
// How far content follows a pull past the edge: less and less, never beyond one view size.
float RubberDelta(float overStretch, float viewSize) {
    // An empty view would otherwise cause a division by zero.
    if (viewSize <= 0) return 0;
    // Pulling 100 past the edge of a 200 view gives (1 - 1 / 1.275) * 200, about 43. The sign of
    // the pull is kept.
    return (1 - 1 / (std::fabs(overStretch) * 0.55f / viewSize + 1)) * viewSize *
           Mathf::Sign(overStretch);
}
}  // namespace

RectTransform* ScrollRect::viewRect() const {
    if (viewport) return viewport.get();
    return dynamic_cast<RectTransform*>(transform());
}

void ScrollRect::OnEnable() {
    // Starts from the present position, so the first speed measured in a drag does not include an
    // earlier jump.
    prevPosition_ = content ? content->anchoredPosition() : Vector2{};
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity = {};
}

// Refreshes both bounds. GetWorldCorners brings the content's ancestors up to date as well, so a
// view above the content is current when the corners are converted into its space.
void ScrollRect::UpdateBounds() {
    RectTransform* view = viewRect();
    if (!view) return;
    viewBounds_ = view->rect();
    if (!content) {
        contentBounds_ = {};
        return;
    }
    // The content's corners in the view's local space.
    const auto corners = content->GetWorldCorners();
    Vector2 lo{INFINITY, INFINITY}, hi{-INFINITY, -INFINITY};
    for (const Vector3& w : corners) {
        const Vector3 p = view->InverseTransformPoint(w);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    // Content smaller than the view counts as view-sized, grown around its pivot.
    const Vector2 pivot = content->pivot();
    for (int axis = 0; axis < 2; ++axis) {
        // A content 100 high in a 200 view has an excess of 100; with pivot 1 it all goes below,
        // so the top edge stays where it is.
        const float excess = viewBounds_.size()[axis] - (hi[axis] - lo[axis]);
        if (excess > 0) {
            lo[axis] -= excess * pivot[axis];
            hi[axis] += excess * (1 - pivot[axis]);
        }
    }
    contentBounds_ = Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
}

// Returns the correction to add after moving by delta so that no gap shows, or zero where none is
// needed. With a view from -100 to 100 and content that would span -60 to 240, the left gap gives
// -100 + 60 = -40. An axis that is switched off gets no correction.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (movementType == MovementType::Unrestricted) return offset;
    const bool axes[2] = {horizontal, vertical};
    for (int axis = 0; axis < 2; ++axis) {
        if (!axes[axis]) continue;
        const float lo = contentBounds_.min()[axis] + delta[axis];
        const float hi = contentBounds_.max()[axis] + delta[axis];
        const float minOffset = viewBounds_.min()[axis] - lo;
        const float maxOffset = viewBounds_.max()[axis] - hi;
        // Vertically the top edge wins, so a short list rests at the top.
        if (axis == 0) {
            if (minOffset < -0.001f)
                offset[axis] = minOffset;
            else if (maxOffset > 0.001f)
                offset[axis] = maxOffset;
        } else {
            if (maxOffset > 0.001f)
                offset[axis] = maxOffset;
            else if (minOffset < -0.001f)
                offset[axis] = minOffset;
        }
    }
    return offset;
}

// Requires content. Switched-off axes keep their present value, and a move that changes nothing
// raises no event.
void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    const Vector2 current = content->anchoredPosition();
    if (!horizontal) position.x = current.x;
    if (!vertical) position.y = current.y;
    if (position == current) return;
    content->SetAnchoredPosition(position);
    UpdateBounds();
    onValueChanged.Invoke();
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& e) {
    if (e.button != 0) return;
    velocity = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (e.button != 0 || !isActiveAndEnabled() || !content) return;
    UpdateBounds();
    // Both start points are kept so that OnDrag works from the total pointer travel; a pull past
    // an edge then unwinds exactly when the pointer comes back.
    pointerStartLocal_ = viewRect()->ScreenToLocal(e.position);
    contentStartPosition_ = content->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || e.button != 0 || !isActiveAndEnabled() || !content) return;
    UpdateBounds();
    const Vector2 pointerDelta = viewRect()->ScreenToLocal(e.position) - pointerStartLocal_;
    Vector2 position = contentStartPosition_ + pointerDelta;
    // The bounds reflect the content's current position, so the planned move is passed relative to
    // that and not to the drag's start.
    const Vector2 offset = CalculateOffset(position - content->anchoredPosition());
    // This puts the content exactly on the edge, where Clamped stops. Elastic then gives part of
    // the pull back: an offset of -100 in a 200 view ends about 43 past the edge.
    position += offset;
    if (movementType == MovementType::Elastic) {
        for (int axis = 0; axis < 2; ++axis)
            if (offset[axis] != 0)
                position[axis] -= RubberDelta(offset[axis], viewBounds_.size()[axis]);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
    if (e.button != 0) return;
    // Velocity is left as it is, so LateUpdate can coast with it.
    dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& e) {
    if (!isActiveAndEnabled() || !content) return;
    UpdateBounds();
    Vector2 delta = e.scrollDelta;
    // Wheel up shows what is above: content moves down.
    delta.y *= -1;
    if (vertical && !horizontal) {
        // On a one-axis scroller the stronger wheel axis drives the only open one: a wheel step of
        // (3, 1) scrolls vertically by 3.
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    }
    if (horizontal && !vertical) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    Vector2 position = content->anchoredPosition() + delta * scrollSensitivity;
    // Elastic content may pass the edge here; LateUpdate springs it back.
    if (movementType == MovementType::Clamped)
        position += CalculateOffset(position - content->anchoredPosition());
    SetContentAnchoredPosition(position);
}

void ScrollRect::LateUpdate() {
    if (!content) return;
    UpdateBounds();
    const float dt = Time::unscaledDeltaTime();
    const Vector2 offset = CalculateOffset({});
    // The spring and the coasting wait while a drag holds the content. A zero dt is skipped here
    // and below, where the speed is divided by it.
    if (!dragging_ && dt > 0 && (offset != Vector2::zero || velocity != Vector2::zero)) {
        Vector2 position = content->anchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            if (movementType == MovementType::Elastic && offset[axis] != 0) {
                float speed = velocity[axis];
                // The target is the edge itself, and speed carries over between frames through
                // velocity, so coasting runs smoothly into the spring.
                position[axis] = Mathf::SmoothDamp(position[axis], position[axis] + offset[axis],
                                                   speed, elasticity, INFINITY, dt);
                if (std::fabs(speed) < 1) speed = 0;
                velocity[axis] = speed;
            } else if (inertia) {
                // The power makes the decay independent of frame rate: at 0.135, half a second
                // leaves about 0.37 of the speed whether taken in one step or several. Below 1
                // unit per second it stops.
                velocity[axis] *= std::pow(decelerationRate, dt);
                if (std::fabs(velocity[axis]) < 1) velocity[axis] = 0;
                position[axis] += velocity[axis] * dt;
            } else {
                velocity[axis] = 0;
            }
        }
        if (movementType == MovementType::Clamped)
            position += CalculateOffset(position - content->anchoredPosition());
        SetContentAnchoredPosition(position);
    }
    if (dragging_ && inertia && dt > 0) {
        const Vector2 moved = (content->anchoredPosition() - prevPosition_) / dt;
        // Blends towards the measured speed to even out jitter: at dt 0.02 the weight is 0.2, so a
        // move at 500 lifts a zero velocity to 100.
        velocity = Vector2::Lerp(velocity, moved, dt * 10);
    }
    // Updated outside drags too, so a new drag measures only its own movement.
    prevPosition_ = content->anchoredPosition();
}

float ScrollRect::NormalizedOnAxis(int axis) {
    UpdateBounds();
    const float contentSize = contentBounds_.size()[axis];
    const float viewSize = viewBounds_.size()[axis];
    // Nothing is hidden in this case, and the division below would be by zero.
    if (contentSize <= viewSize || Mathf::Approximately(contentSize, viewSize))
        return viewBounds_.min()[axis] > contentBounds_.min()[axis] ? 1.0f : 0.0f;
    // A 500 long content starting at -250 in a view starting at -100 and 200 long gives 150 / 300
    // = 0.5.
    return (viewBounds_.min()[axis] - contentBounds_.min()[axis]) / (contentSize - viewSize);
}

float ScrollRect::horizontalNormalizedPosition() {
    return NormalizedOnAxis(0);
}
float ScrollRect::verticalNormalizedPosition() {
    return NormalizedOnAxis(1);
}
Vector2 ScrollRect::normalizedPosition() {
    return {NormalizedOnAxis(0), NormalizedOnAxis(1)};
}

void ScrollRect::SetNormalizedPosition(Vector2 value) {
    SetNormalizedPositionOnAxis(value.x, 0);
    SetNormalizedPositionOnAxis(value.y, 1);
}

void ScrollRect::SetNormalizedPositionOnAxis(float value, int axis) {
    if (!content) return;
    UpdateBounds();
    const float hidden = contentBounds_.size()[axis] - viewBounds_.size()[axis];
    // Inverse of NormalizedOnAxis: with the same sizes, value 1 wants the content to start at -100
    // - 300 = -400, so its end meets the view's end at 100. The value is not clamped.
    const float wantedMin = viewBounds_.min()[axis] - value * hidden;
    Vector2 position = content->anchoredPosition();
    const float shift = wantedMin - contentBounds_.min()[axis];
    // Tiny shifts return before the velocity is cleared or the event raised.
    if (std::fabs(shift) <= 0.01f) return;
    position[axis] += shift;
    // Direct positioning works on either axis, whatever the drag switches say.
    content->SetAnchoredPosition(position);
    velocity[axis] = 0;
    UpdateBounds();
    onValueChanged.Invoke();
}
