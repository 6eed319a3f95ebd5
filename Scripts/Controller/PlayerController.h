// PlayerController: pointer input on pins: pick on press, drag over the ground, drop on release.
#pragma once

#include <optional>

#include "platform/Core/Component.h"
#include "platform/Math/Vector3.h"
#include "platform/Physics/LayerMask.h"
#include "platform/Physics/Physics.h"

class CirclePointView;
class PinView;

// Rays come from the touch camera (Controller::self->cameraController->touchCamera). Input is
// ignored while the shop or the boss offer is shown and after the game is over. Update turns the
// pointer into Press, DragTo and Release in world terms, which the pin rules then act on; a test
// or a replay can call those directly, without pixels.
class PlayerController : public Component {
public:
    LayerMask pinMask;
    LayerMask circleMask;  // nothing reads it
    LayerMask groundMask;
    // Depth of the pointer's world point; only for a debug ray.
    float touchOffset = 15.0f;
    // A press hit a pin-layer collider and has not been released; the tangle pass waits.
    bool isDown = false;
    Ref<PinView> selectedPinView;
    // Follow rate of the dragged pin (per second).
    float pinMovementSpeed = 5.0f;
    // Ground point under the pointer when the pin was picked.
    Vector3 startPosition;

    // A ray from the touch camera through the pointer, 100 units long; the hit's collider is
    // null on a miss (also without a touch camera).
    RaycastHit Raycast(LayerMask mask) const;
    // A press on a pin-layer collider carrying `pin` (may be null): holds the pointer down, and
    // picks the pin when its rope is not freed and the pin is not disabled. `groundPoint`, the
    // ground under the pointer, becomes the drag's start (none: the start stays as it was).
    void Press(PinView* pin, std::optional<Vector3> groundPoint);
    // One drag step of the picked pin towards the ground point; nothing without a picked pin.
    void DragTo(Vector3 groundPoint);
    // Lets the pointer go; a picked pin drops into the last free slot it visited.
    void Release();
    // Ends what the pointer holds when the game ends: input is blocked from then on, so its
    // release would never be seen. A dragged pin settles as on a release but counts no move (the
    // player never let go of it), and the pointer counts as released.
    void EndDragAtGameOver();
    // Hides `selected` and `tutorial` on every slot of the set in use except `except`.
    void DeselectAllCircle(CirclePointView* except);
    // Hides `lastSelected` on every slot of the set in use.
    void DeselectLastSelectedAllCircle();

protected:
    void Update() override;

private:
    bool InputBlocked() const;
    // The picked pin, unless its rope has been freed meanwhile (it is flying to its partner).
    PinView* DraggedPin() const;
    std::optional<Vector3> GroundPoint() const;
};
