/*
 * Drags a rope's pin across the board and settles it in a slot. Pick records the start slot, each
 * Move step eases the pin along and, through OnMove, lets GetCircle remember the free slot beneath
 * it, and a drop hands the pin to that slot's Assign. During the drag circlePointView is the
 * record of where the pin will land, since GetCircle clears the old slot's link back to the pin. A
 * dragged pin's landing callback then judges the tangles and may count a move. Move, OnMove and
 * OnDropSettled need ropeView to be set.
 */
#include "Views/PinView.h"

#include <algorithm>

#include "Controller/Controller.h"
#include "Controller/LevelController.h"
#include "Controller/RopeController.h"
#include "Global/Vect.h"
#include "Services/SoundManager.h"
#include "Views/CirclePointView.h"
#include "Views/PinItem.h"
#include "Views/RopeView.h"
#include "platform/Core/Time.h"
#include "platform/Core/Transform.h"
#include "platform/Math/Mathf.h"
#include "platform/Math/SaturatingInt.h"
#include "platform/Physics/Collider.h"
#include "platform/Presentation/Material.h"
#include "platform/Presentation/Renderer.h"
#include "platform/Scene/TypeRegistry.h"

namespace {
// A drag of a rope strained past this (exclusive) turns the pin clamp on.
constexpr float kClampFromStrain = 1.1f;
// Smallest half-width of the clamp square around the pins' midpoint (world units).
constexpr float kMinClampReach = 1.0f;
// World units of the look down for a slot.
constexpr float kSlotRayLength = 100.0f;

// The pin item and both slot links are not registered, because OnEnable, GetCircle and Pick fill
// them while the game runs.
const RegisterComponent<PinView> registration("PinView", 0, [](auto& t) {
    t.Field("circleMask", &PinView::circleMask);
    t.Field("ropeView", &PinView::ropeView);
    t.Field("pivotRenderer", &PinView::pivotRenderer);
    t.Field("isDisabled", &PinView::isDisabled);
    t.Field("disabled", &PinView::disabled);
    t.Method("AssignToLastSelectedAvailableCircle", &PinView::AssignToLastSelectedAvailableCircle);
});

void HideSelected(PinItem* item) {
    if (item && item->selected) item->selected->SetActive(false);
}
}  // namespace

void PinView::OnEnable() {
    // Inactive children are included, since an earlier enable with isDisabled set has hidden the
    // item.
    pinItem = GetComponentInChildren<PinItem>(true);
    if (Collider* collider = GetComponent<Collider>()) collider->isTrigger = false;
    GameObject* item = pinItem ? pinItem->gameObject() : nullptr;
    if (isDisabled) {
        if (disabled) disabled->SetActive(true);
        if (item) item->SetActive(false);
    } else {
        if (disabled) disabled->SetActive(false);
        if (item) item->SetActive(true);
    }
}

void PinView::Pick() {
    // Without a current slot this becomes empty, and a later return to the start slot does
    // nothing.
    lastSelectedCircle = circlePointView;
    if (lastSelectedCircle && lastSelectedCircle->lastSelected)
        lastSelectedCircle->lastSelected->SetActive(true);
}

void PinView::Move(Vector3 startPosition, Vector3 endPosition, float speed) {
    RopeView* rope = ropeView.get();
    PinView* other = rope->GetOtherPin(this);
    const Vector3 q = other ? other->transform()->position() : transform()->position();
    const Vector3 p = transform()->position();
    // The distance is taken once, at the first step strained past the limit, and then kept for
    // later drags too.
    if (rope->strain > kClampFromStrain && !rope->assignedDistancePin) {
        rope->assignedDistancePin = true;
        rope->initialDistanceFromPins = rope->GetCurrentPinDistance();
    }
    // The start position cancels out apart from rounding, so the target is the end position at
    // drag height.
    Vector3 target{startPosition.x + (endPosition.x - startPosition.x), kDragHeight,
                   startPosition.z + (endPosition.z - startPosition.z)};
    if (rope->assignedDistancePin) {
        // Pins 3.6 apart when measured give 3.6 / 1.8 = 2, so with a midpoint x of 5 the target x
        // stays within 3 to 7. Pins closer than 1.8 get the minimum reach of 1.
        const float h = std::max(rope->initialDistanceFromPins, kMinClampReach);
        const Vector3 m = (p + q) * 0.5f;
        target.x = std::clamp(target.x, m.x - h, m.x + h);
        target.z = std::clamp(target.z, m.z - h, m.z + h);
    }
    // Moves a share of the remaining way: 0.02 s at speed 10 covers a fifth. The cap at 1 keeps a
    // long frame from overshooting the target.
    const float t = std::clamp(Time::deltaTime() * speed, 0.0f, 1.0f);
    transform()->SetPosition(p + (target - p) * t);
    OnMove();
}

void PinView::OnMove() {
    ropeView->lastMovedPin = this;
    if (pinItem && pinItem->selected) pinItem->selected->SetActive(true);
    // While the rope is overstretched the search stops, so a drop goes to the slot remembered
    // before.
    if (!(ropeView->strain > ropeView->maxStretch)) GetCircle();
}

RaycastHit PinView::Raycast(LayerMask mask) const {
    RaycastHit hit;
    Physics::Raycast(transform()->position(), Vect::up * -1.0f, hit, kSlotRayLength, mask);
    return hit;
}

void PinView::GetCircle() {
    const RaycastHit hit = Raycast(circleMask);
    if (!hit.collider) return;
    CirclePointView* slot = hit.collider->GetComponentInParent<CirclePointView>();
    if (!slot) return;
    if (slot->pinView && slot->pinView.TryGet() != this) return;  // occupied: passed over
    // Frees the old slot before the new one is remembered. Dragging from A over free B and then
    // occupied C leaves A free and B remembered, so the drop lands in B.
    if (circlePointView) circlePointView->pinView = nullptr;
    circlePointView = slot;
    slot->CheckAvailablility(this);
}

void PinView::AssignToLastVisitedAvailableCircle(bool countMove) {
    if (!circlePointView) return;
    // The callback runs only on arrival, so it holds a Ref and does nothing if the pin is gone by
    // then.
    const Ref<PinView> self = this;
    circlePointView->Assign(this, [self, countMove] {
        if (self) self->OnDropSettled(countMove);
    });
    HideSelected(pinItem.TryGet());
}

void PinView::OnDropSettled(bool countMove) {
    if (SoundManager::Instance) SoundManager::Instance->PlaySound(SoundManager::Instance->popIn);
    RopeView* rope = ropeView.get();
    rope->dragging = false;
    // Judged even when the player has pressed again meanwhile, and counted only afterwards, so
    // the last move that frees the last rope still wins.
    RopeController::JudgeDrop(*rope);
    // Dropping back into the start slot costs nothing, and ordinary levels do not count moves
    // here.
    if (countMove && lastSelectedCircle != circlePointView &&
        (LevelController::isBossLevel || LevelController::isChallengeLevel)) {
        LevelController* level = Controller::self->levelController.get();
        level->movesLeft = SaturatingAdd(level->movesLeft, -1);
        level->CheckOutOfMove();
    }
}

void PinView::AssignToLastSelectedAvailableCircle() {
    if (!lastSelectedCircle) return;
    const Ref<PinView> self = this;
    // This callback tests the tangles directly instead of going through OnDropSettled, which is
    // why no move is counted.
    lastSelectedCircle->Assign(this, [self] {
        if (!self) return;
        if (SoundManager::Instance)
            SoundManager::Instance->PlaySound(SoundManager::Instance->popIn);
        if (self->ropeView) self->ropeView->CheckTanglement();
    });
    HideSelected(pinItem.TryGet());
}

void PinView::QuickAssignToLastVisitedAvailableCircle() {
    if (!circlePointView) return;
    // This overload takes no callback, so this method itself adds no sound, tangle test or move
    // count.
    circlePointView->Assign(this);
    HideSelected(pinItem.TryGet());
}

void PinView::ChangeMaterial(Material* material) {
    if (!material || !pinItem || !pinItem->meshRenderer) return;
    // The pin gets its own copy so that clearing the two maps leaves the material passed in
    // unchanged.
    Material* copy = Material::Instantiate(*material);
    copy->setColor(material->color());
    copy->SetTexture("_BumpMap", nullptr);
    copy->SetTexture("_OcclusionMap", nullptr);
    pinItem->meshRenderer->setMaterial(copy);
}
