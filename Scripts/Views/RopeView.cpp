/*
 * Runs one rope from its start to its release. The start coroutine makes the rope's own material,
 * seats the pins, collects the particle indices and measures the pin distance, in that order.
 * After that Update keeps the strain and colour current, while the tangle test reads the positions
 * of the collected particles against a grid built elsewhere. Untangle ends it: the untangled flag
 * stops the blinking and further checks, and delayed tweens play the merge and hide the rope.
 */
#include "Views/RopeView.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "Controller/Controller.h"
#include "Controller/EventController.h"
#include "Controller/LevelController.h"
#include "Controller/RopeController.h"
#include "Services/Shop/PurchaseManager.h"
#include "Services/SoundManager.h"
#include "Views/CirclePointView.h"
#include "Views/KeyView.h"
#include "Views/LevelView.h"
#include "Views/PinItem.h"
#include "Views/PinView.h"
#include "Views/TangleGrid.h"
#include "platform/Core/Log.h"
#include "platform/Core/Time.h"
#include "platform/Core/Transform.h"
#include "platform/Physics/Collider.h"
#include "platform/Presentation/Renderer.h"
#include "platform/Rope/ParticleAttachment.h"
#include "platform/Rope/Rope.h"
#include "platform/Rope/RopeCursor.h"
#include "platform/Scene/TypeRegistry.h"
#include "platform/Tween/Tween.h"

namespace {
// Over-strain: from the rope's start on it blinks past this strain, each phase this long.
constexpr float kStartMaxStretch = 2.5f;
constexpr float kStrainBlinkSeconds = 0.05f;
constexpr Color kStrainRed{1.0f, 0.0f, 0.0f, 1.0f};
// The pin distance measure is the pins' horizontal distance divided by this.
constexpr float kPinDistanceScale = 1.8f;
// The untangle, in seconds of game time: after kUntangleDelay the moved pin flies onto the other
// pin while the rope shrinks from kShrinkFromLength to nothing; then the pin item pops to
// kItemPopScale and back to nothing. The success sound plays kSuccessSoundDelay after the free.
constexpr float kUntangleDelay = 0.2f;
constexpr float kPinFlightSeconds = 0.3f;
constexpr float kShrinkFromLength = 2.0f;
constexpr float kShrinkSeconds = 0.3f;
constexpr float kItemPopScale = 1.5f;
constexpr float kItemPopSeconds = 0.2f;  // each way
constexpr float kSuccessSoundDelay = 0.2f;

const RegisterComponent<RopeView> registration("RopeView", 101, [](auto& t) {
    t.Field("pointOffset", &RopeView::pointOffset);
    t.Field("pinViews", &RopeView::pinViews);
    t.Field("speed", &RopeView::speed);
    t.Field("cursor", &RopeView::cursor);
    t.Field("rope", &RopeView::rope);
    t.Field("lenght", &RopeView::lenght);
    t.Field("solverIndexes", &RopeView::solverIndexes);
    t.Field("checkRadius", &RopeView::checkRadius);
    t.Field("maxStretch", &RopeView::maxStretch);
    t.Field("maxStretchForMovement", &RopeView::maxStretchForMovement);
    t.Field("ropeRenderer", &RopeView::ropeRenderer);
    t.Field("currentColor", &RopeView::currentColor);
    t.Field("creating", &RopeView::creating);
    t.Field("keyView", &RopeView::keyView);
    t.Method("CheckTanglement", &RopeView::CheckTanglement);
    t.Method("Untangle", &RopeView::Untangle);
    t.Method("InitSkin", &RopeView::InitSkin);
    t.Method("InitialiseSolver", &RopeView::InitialiseSolver);
    t.Method("FinishDesign", &RopeView::FinishDesign);
});

// Null when the controller, its level controller or the current level is absent, so callers must
// test the result.
LevelView* CurrentLevel() {
    Controller* hub = Controller::self.TryGet();
    if (!hub || !hub->levelController) return nullptr;
    return hub->levelController->currentLevelView.TryGet();
}
}  // namespace

void RopeView::OnEnable() {
    // The ends follow their pins exactly.
    for (ParticleAttachment* a : GetComponentsInChildren<ParticleAttachment>(true))
        a->attachmentType = AttachmentType::Static;
}

void RopeView::Start() {
    StartCoroutine(IE_Start());
}

Routine RopeView::IE_Start() {
    // Replaces whatever the registered field was loaded with, so the header's 3.5 applies only
    // until here.
    maxStretch = kStartMaxStretch;
    InitSkin();
    // The skin is set before this wait, so the rope has its material at once; seating the pins
    // needs ray hits on the slots and comes after a physics step.
    co_await WaitForFixedUpdate{};
    FinishDesign();
    InitialiseSolver();
    // Measured after FinishDesign has snapped the pins, so it is the distance between slots. Pins
    // 3.6 apart give 2.0.
    initialDistanceFromPins = GetCurrentPinDistance();
    co_await NextFrame;
}

void RopeView::Update() {
    Rope* kit = rope.TryGet();
    const float rest = kit ? kit->restLength() : 0.0f;
    // A positive rest length means kit is not null. Without a rope or a length the strain is 0 and
    // cannot blink. Length 5 over rest 2 gives 2.5, which is not yet above the limit of 2.5.
    strain = rest > 0.0f ? kit->CalculateLength() / rest : 0.0f;
    Material* material = RopeMaterial();
    if (!untangled && strain > maxStretch) {
        // The timer counts in phases, not seconds: a frame of 0.01 s adds 0.2, so a phase lasts
        // about five frames before the flip. The index starts at 0, so the first flip shows the
        // own colour and the second one red.
        if (dtColorFlash < 1.0f) {
            dtColorFlash += Time::deltaTime() / kStrainBlinkSeconds;
        } else {
            dtColorFlash = 0.0f;
            colorFlashIndex = 1 - colorFlashIndex;
            if (material) material->setColor(colorFlashIndex == 0 ? kStrainRed : currentColor);
        }
    } else if (material) {
        // Written every frame, so a blink that stops in its red phase, or a rope freed while red,
        // gets its colour back on the next frame.
        material->setColor(currentColor);
    }
}

// Null until InitSkin has made the copy, and afterwards too if the rope has no renderer or no
// material was supplied.
Material* RopeView::RopeMaterial() const {
    return material_.TryGet();
}

void RopeView::CheckTanglement() {
    if (!untangled) EventController::OnCheckRopeTanglement.Invoke();
}

bool RopeView::HasAnyTanglement(const TangleGrid& grid, int owner) const {
    // Before InitialiseSolver has filled the indices the answer is false, so a result means
    // something only once the rope has started.
    if (!rope || solverIndexes.empty()) return false;
    std::vector<float> xz;
    xz.reserve(solverIndexes.size() * 2);
    for (int32_t s : solverIndexes) {
        const Vector3 p = rope->GetParticlePosition(s);
        xz.push_back(p.x);
        xz.push_back(p.z);
    }
    // Both radii must be no larger than those the grid was built with, or neighbours beyond the
    // searched cells would be missed.
    return grid.AnyTouch(xz.data(), static_cast<int>(solverIndexes.size()), owner, checkRadius,
                         kPostRadius);
}

void RopeView::Untangle() {
    if (untangled) return;
    // Leaves the list before the event at the end is raised, so its listeners already see the
    // level without this rope. With no current level the rest still runs.
    if (LevelView* level = CurrentLevel()) {
        auto& list = level->ropeViews;
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [this](const Ref<RopeView>& r) { return r.TryGet() == this; }),
                   list.end());
    }
    untangled = true;

    // The pin moved last is the one that flies; if none was moved, entry 0 flies onto entry 1.
    PinView* first = lastMovedPin ? lastMovedPin.get() : pinViews[0].TryGet();
    PinView* second = first ? GetOtherPin(first) : pinViews[1].TryGet();
    const Ref<CirclePointView> secondSlot = second ? second->circlePointView : nullptr;

    StartCoroutine(IE_RopeSuccessSound());
    if (keyView) keyView->Unlock();

    if (first && second) {
        // The callbacks run up to 0.9 s later, so they hold Refs and test them instead of relying
        // on raw pointers or on this rope.
        const Ref<PinView> firstRef = first, secondRef = second;
        // The target is read once, here, and not followed. The flight runs from 0.2 s to 0.5 s,
        // the item peaks at 0.7 s and is gone at 0.9 s.
        Tween::Move(first->gameObject(), second->transform()->position(), kPinFlightSeconds)
            .SetDelay(kUntangleDelay)
            .SetEase(Ease::Linear)
            .OnComplete([firstRef, secondRef, secondSlot] {
                if (secondSlot && secondSlot->effect) secondSlot->effect->SetActive(true);
                if (firstRef && firstRef->pinItem) {
                    GameObject* item = firstRef->pinItem->gameObject();
                    const Ref<GameObject> itemRef = item;
                    Tween::Scale(item, kItemPopScale, kItemPopSeconds).OnComplete([itemRef] {
                        if (itemRef) Tween::Scale(itemRef.get(), 0.0f, kItemPopSeconds);
                    });
                }
                // Hidden at the moment the first pin lands on it, so just one pin is seen popping.
                if (secondRef) secondRef->gameObject()->SetActive(false);
            });
    }

    const Ref<RopeCursor> cursorRef = cursor;
    const Ref<Rope> ropeRef = rope;
    // Shares the delay and duration of the flight, so the rope is gone as the pins meet. The
    // length starts from 2 whatever the rope measured before.
    Tween::Value(gameObject(), kShrinkFromLength, 0.0f, kShrinkSeconds,
                 [cursorRef](float length) {
                     if (cursorRef) cursorRef->ChangeLength(length);
                 })
        .SetDelay(kUntangleDelay)
        .SetEase(Ease::Linear)
        .OnComplete([ropeRef] {
            if (ropeRef) ropeRef->gameObject()->SetActive(false);
        });

    // The pins outlive the rope until the reload (the first one at scale 0); they must not catch
    // the press meant for a pin dropped later into the slot they merged on.
    for (PinView* pin : {first, second}) {
        if (!pin) continue;
        // Only the slot's link to the pin is cleared, which frees the slot; the pin keeps its own
        // link to the slot.
        if (pin->circlePointView) pin->circlePointView->pinView = nullptr;
        if (Collider* collider = pin->GetComponent<Collider>()) collider->setEnabled(false);
    }

    // Raised directly because CheckTanglement stays silent once untangled is set, and last so that
    // listeners find the list and slots already updated.
    EventController::OnCheckRopeTanglement.Invoke();
}

PinView* RopeView::GetOtherPin(PinView* pin) const {
    return pin == pinViews[0].TryGet() ? pinViews[1].TryGet() : pinViews[0].TryGet();
}

float RopeView::GetCurrentPinDistance() const {
    if (!pinViews[0] || !pinViews[1]) return 0.0f;
    const Vector3 a = pinViews[0]->transform()->position();
    const Vector3 b = pinViews[1]->transform()->position();
    // Height is left out, so lifting a pin for a drag does not change the measure.
    return std::hypot(a.x - b.x, a.z - b.z) / kPinDistanceScale;
}

// Includes height and is not scaled, so it cannot be compared directly with GetCurrentPinDistance:
// level pins 3.6 apart give 3.6 here and 2.0 there.
float RopeView::GetCurrentDistance(PinView* pin, Vector3 position) const {
    PinView* other = GetOtherPin(pin);
    return other ? Vector3::Distance(other->transform()->position(), position) : 0.0f;
}

void RopeView::InitSkin() {
    RopeController* controller = RopeController::instance.TryGet();
    // Each call takes another material pair, so calling InitSkin again can change the rope's
    // colour. Without a controller the info is empty and the rope keeps its present material.
    const RopeInfo info = controller ? controller->GetRopeInfo() : RopeInfo{};
    ropeRenderer = rope ? rope->GetComponent<MeshRenderer>() : nullptr;
    if (ropeRenderer && info.ropeMaterial) {
        // A copy of its own, because blinking writes the colour and would otherwise tint every
        // rope sharing the material.
        Material* copy = Material::Instantiate(*info.ropeMaterial);
        ropeRenderer->setMaterial(copy);
        material_ = copy;
        // Update writes currentColor back each frame, so a lasting colour change must be made
        // there and not on the material.
        currentColor = copy->color();
        // Without a matching skin the maps of the copied material stay as they are.
        if (const std::optional<RopeTextureInfo> skin = GetCurrentItem()) {
            copy->SetTexture("_BumpMap", skin->normal.TryGet());
            copy->SetTexture("_OcclusionMap", skin->occlusion.TryGet());
        }
    }
    for (const Ref<PinView>& pin : pinViews) {
        if (!pin) continue;
        if (Material* material = material_.TryGet()) pin->ChangeMaterial(material);
        Debug::Log("Changing pin color " +
                   (info.pinMaterial ? info.pinMaterial->name : std::string()));
    }
}

// The first entry with the selected name wins and is returned as a copy; no controller or no match
// gives none.
std::optional<RopeTextureInfo> RopeView::GetCurrentItem() const {
    const std::string selected = PurchaseManager::GetLastSelectedItem("rope", "rope1");
    if (RopeController* controller = RopeController::instance.TryGet())
        for (const RopeTextureInfo& info : controller->ropeTextureInfos)
            if (info.ropeName == selected) return info;
    return std::nullopt;
}

void RopeView::InitialiseSolver() {
    if (!rope) return;
    // Seeded with the indices already present, so a repeated call adds no duplicates and keeps the
    // order. A list of 4 and particles 4, 5, 5 end as 4, 5.
    std::unordered_set<int32_t> seen(solverIndexes.begin(), solverIndexes.end());
    const int active = rope->activeParticleCount();
    for (int i = 0; i < active; ++i) {
        const int32_t s = rope->SolverIndex(i);
        if (seen.insert(s).second) solverIndexes.push_back(s);
    }
}

void RopeView::FinishDesign() {
    for (const Ref<PinView>& pin : pinViews) {
        if (!pin) continue;
        // GetCircle must come first: it sets the slot that the next call snaps the pin into.
        pin->GetCircle();
        pin->QuickAssignToLastVisitedAvailableCircle();
    }
}

Routine RopeView::IE_RopeSuccessSound() {
    // The same 0.2 s as the untangle delay, so the sound starts as the pin takes off.
    co_await WaitForSeconds(kSuccessSoundDelay);
    SoundManager::Play(&SoundManager::ropSuccess);
}
