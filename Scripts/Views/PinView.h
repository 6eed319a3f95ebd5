// PinView: a pin at one end of a rope: dragged over the board, it remembers the last free slot it
// passed over and settles into it when dropped.
#pragma once

#include "platform/Core/Component.h"
#include "platform/Math/Vector3.h"
#include "platform/Physics/LayerMask.h"
#include "platform/Physics/Physics.h"

class CirclePointView;
class Material;
class MeshRenderer;
class PinItem;
class RopeView;

// Scene data: a collider on the pin layers (made solid when enabled), a PinItem below it.
class PinView : public Component {
public:
    // Height of a dragged pin over the board (world units).
    static constexpr float kDragHeight = 1.0f;

    // Layers of the slots' colliders.
    LayerMask circleMask;
    Ref<RopeView> ropeView;
    // The slot it stands in, or during a drag the last free slot it passed over.
    Ref<CirclePointView> circlePointView;
    // The slot the current or last drag started from.
    Ref<CirclePointView> lastSelectedCircle;
    // Found when the pin is enabled.
    Ref<PinItem> pinItem;
    Ref<MeshRenderer> pivotRenderer;
    // Cannot be picked.
    bool isDisabled = false;
    // Shown instead of the pin item when disabled; may be empty.
    Ref<GameObject> disabled;

    // Starts a drag: remembers the start slot and marks it.
    void Pick();
    // One drag step towards the ground point under the pointer (height 1), clamped around the
    // pins' midpoint once the rope was stretched; `speed` is the follow rate per second.
    void Move(Vector3 startPosition, Vector3 endPosition, float speed);
    void OnMove();
    // Looks straight down for a slot that is free or its own and takes it over.
    void GetCircle();
    // A ray from the pin straight down, 100 units long; the hit's collider is null on a miss.
    RaycastHit Raycast(LayerMask mask) const;
    // The drop: settles into the remembered slot in 0.2 s, then tests the tangles and, on boss and
    // challenge levels, counts the move when the slot is not the start slot (unless `countMove`
    // is false: a drag the game's end cut short).
    void AssignToLastVisitedAvailableCircle(bool countMove = true);
    // Settles back into the start slot (no move counted).
    void AssignToLastSelectedAvailableCircle();
    // Snaps into the remembered slot at once.
    void QuickAssignToLastVisitedAvailableCircle();
    // Gives the pin body its own copy of `material` with only its base colour (no maps).
    void ChangeMaterial(Material* material);

protected:
    void OnEnable() override;

private:
    void OnDropSettled(bool countMove);
};
