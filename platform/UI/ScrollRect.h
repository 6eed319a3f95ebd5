// ScrollRect: a viewport over a larger content rect that the pointer drags, with inertia and
// elastic or clamped edges.
#pragma once

#include "platform/Core/Component.h"
#include "platform/Math/Rect.h"
#include "platform/Math/Vector2.h"
#include "platform/Scene/EnumNames.h"
#include "platform/Scene/EventList.h"
#include "platform/UI/EventSystem.h"

class RectTransform;

// Moves content's anchoredPosition. Content should be a child of the viewport (or of this
// object when viewport is empty) with no scale or rotation between them.
class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // empty: this object's rect
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;  // seconds to spring back past an edge
    bool inertia = true;
    // Fraction of the velocity kept after one second of coasting (0..1).
    float decelerationRate = 0.135f;
    float scrollSensitivity = 1;  // canvas units per wheel step
    // Content units per second; set by drags and decays while coasting.
    Vector2 velocity;
    // Raised with every content move.
    EventList onValueChanged;

    // 0 at the left or bottom of the content, 1 at the right or top. Content no larger than
    // the view reads 0 or 1 depending on which side overhangs.
    Vector2 normalizedPosition();
    void SetNormalizedPosition(Vector2 value);
    float horizontalNormalizedPosition();
    float verticalNormalizedPosition();
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedPositionOnAxis(value, 0); }
    void SetVerticalNormalizedPosition(float value) { SetNormalizedPositionOnAxis(value, 1); }
    void StopMovement() { velocity = {}; }
    bool isDragging() const { return dragging_; }

    // Drag handling; derived scrollers may override these and call the base.
    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    RectTransform* viewRect() const;

private:
    void UpdateBounds();
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentAnchoredPosition(Vector2 position);
    void SetNormalizedPositionOnAxis(float value, int axis);
    float NormalizedOnAxis(int axis);

    Rect viewBounds_;
    Rect contentBounds_;
    Vector2 pointerStartLocal_;
    Vector2 contentStartPosition_;
    Vector2 prevPosition_;
    bool dragging_ = false;
};

template <>
struct EnumNames<ScrollRect::MovementType> {
    static constexpr bool defined = true;
    static std::vector<std::pair<std::string, int>> names() {
        return {{"Unrestricted", 0}, {"Elastic", 1}, {"Clamped", 2}};
    }
};
