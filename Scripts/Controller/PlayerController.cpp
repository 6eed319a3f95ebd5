/*
 * Polls the mouse once per Update and casts rays through the touch camera to turn it into Press,
 * DragTo and Release. The picked pin, the pointer-held flag and the drag's start point are the
 * state these steps share, so DragTo and Release act on what an earlier Press left.
 * EndDragAtGameOver clears the same pin and flag when no release will arrive. Two helpers at the
 * end hide the markers on the slots RopeController has in use.
 */
#include "Controller/PlayerController.h"

#include "Controller/CameraController.h"
#include "Controller/Controller.h"
#include "Controller/RopeController.h"
#include "Controller/UIController.h"
#include "Global/GlobalData.h"
#include "Services/SoundManager.h"
#include "Views/CirclePointView.h"
#include "Views/PinView.h"
#include "Views/RopeView.h"
#include "Views/UIViews/TutorialView.h"
#include "platform/Camera/Camera.h"
#include "platform/Core/Log.h"
#include "platform/Input/Input.h"
#include "platform/Scene/TypeRegistry.h"

namespace {
// World units of the ray from the touch camera through the pointer.
constexpr float kTouchRayLength = 100.0f;

const RegisterComponent<PlayerController> registration("PlayerController", 0, [](auto& t) {
    t.Field("pinMask", &PlayerController::pinMask);
    t.Field("circleMask", &PlayerController::circleMask);
    t.Field("groundMask", &PlayerController::groundMask);
    t.Field("touchOffset", &PlayerController::touchOffset);
    t.Field("pinMovementSpeed", &PlayerController::pinMovementSpeed);
});

bool Shown(const Ref<GameObject>& screen) {
    return screen && screen->activeInHierarchy();
}
}  // namespace

// Only the game-over flag blocks when the hub or its UI controller is absent. A screen counts as
// shown only if its parents are active too.
bool PlayerController::InputBlocked() const {
    if (GlobalData::isGameOver) return true;
    Controller* hub = Controller::self.TryGet();
    UIController* ui = hub ? hub->uiController.TryGet() : nullptr;
    return ui && (Shown(ui->shop) || Shown(ui->bossLevelOffer));
}

// Without a camera the default hit is returned, and callers take its null collider as a miss.
RaycastHit PlayerController::Raycast(LayerMask mask) const {
    RaycastHit hit;
    Controller* hub = Controller::self.TryGet();
    Cam::CameraController* cams = hub ? hub->cameraController.TryGet() : nullptr;
    Camera* camera = cams ? cams->touchCamera.TryGet() : nullptr;
    if (camera)
        Physics::Raycast(camera->ScreenPointToRay(Input::mousePosition()), hit, kTouchRayLength,
                         mask);
    return hit;
}

std::optional<Vector3> PlayerController::GroundPoint() const {
    const RaycastHit ground = Raycast(groundMask);
    if (!ground.collider) return std::nullopt;
    return ground.point;
}

void PlayerController::Update() {
    if (InputBlocked()) return;

    // The pin ray and the ground ray are separate casts with separate masks, so a pin can be
    // picked although no ground lies under it.
    if (Input::GetMouseButtonDown(0)) {
        const RaycastHit hit = Raycast(pinMask);
        if (hit.collider) Press(hit.collider->GetComponent<PinView>(), GroundPoint());
    }

    if (Input::GetMouseButtonUp(0)) {
        Release();
    } else if (isDown && selectedPinView) {
        if (const std::optional<Vector3> ground = GroundPoint()) DragTo(*ground);
    }
}

void PlayerController::Press(PinView* pin, std::optional<Vector3> groundPoint) {
    if (pin && pin->ropeView && !pin->ropeView->untangled && !pin->isDisabled) {
        Debug::Log("Got hit: " + pin->gameObject()->name());
        selectedPinView = pin;
        pin->Pick();
        // The tangle pass skips a rope marked as dragging, so a held rope is not freed in mid-air.
        pin->ropeView->dragging = true;
        if (groundPoint) startPosition = *groundPoint;
        if (TutorialView::instance) TutorialView::instance->Show(1);
        if (SoundManager::Instance) {
            SoundManager::Instance->PlaySound(SoundManager::Instance->popUp);
            SoundManager::Instance->HapticMedium();
        }
    }
    // Set even when the pin was refused or null, so the tangle pass waits for the release in that
    // case too.
    isDown = true;
}

PinView* PlayerController::DraggedPin() const {
    PinView* pin = selectedPinView.TryGet();
    return pin && pin->ropeView && !pin->ropeView->untangled ? pin : nullptr;
}

// The ground point gives only x and z; the height is fixed. A ground hit at (2, 0, 3) becomes the
// target (2, kDragHeight, 3).
void PlayerController::DragTo(Vector3 groundPoint) {
    if (PinView* pin = DraggedPin())
        pin->Move(startPosition, {groundPoint.x, PinView::kDragHeight, groundPoint.z},
                  pinMovementSpeed);
}

void PlayerController::Release() {
    if (PinView* pin = DraggedPin()) {
        if (TutorialView::instance) {
            // If the last slot visited is the pin's own, the tutorial goes back to step 0; any
            // other slot ends it.
            if (pin->lastSelectedCircle == pin->circlePointView)
                TutorialView::instance->Show(0);
            else
                TutorialView::instance->Deactivate();
        }
        pin->AssignToLastVisitedAvailableCircle();
    }
    // Cleared only after the drop call returns. Until then a tangle pass raised inside it is held
    // back unless it runs through RopeController::JudgeDrop.
    isDown = false;
    selectedPinView = nullptr;
}

void PlayerController::EndDragAtGameOver() {
    if (PinView* pin = DraggedPin()) pin->AssignToLastVisitedAvailableCircle(false);
    isDown = false;
    selectedPinView = nullptr;
}

// With a null `except`, the markers are hidden on every live slot.
void PlayerController::DeselectAllCircle(CirclePointView* except) {
    if (!RopeController::instance) return;
    for (const Ref<CirclePointView>& slot : RopeController::instance->circlePointViews) {
        if (!slot || slot.TryGet() == except) continue;
        if (slot->selected) slot->selected->SetActive(false);
        if (slot->tutorial) slot->tutorial->SetActive(false);
    }
}

void PlayerController::DeselectLastSelectedAllCircle() {
    if (!RopeController::instance) return;
    for (const Ref<CirclePointView>& slot : RopeController::instance->circlePointViews)
        if (slot && slot->lastSelected) slot->lastSelected->SetActive(false);
}
