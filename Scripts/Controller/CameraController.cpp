/*
 * Every frame LateUpdate asks MeasureBoard for the world box around the slots and their slab,
 * turns the margin and the top and bottom strips into pixel insets, and fits the main camera to
 * the space left. The touch camera then receives the same fit. MeasureBoard keeps its last result
 * together with the inputs it came from, so a still board costs a comparison instead of a new
 * measurement.
 */
#include "Controller/CameraController.h"

#include <algorithm>
#include <cmath>

#include "Controller/LevelController.h"
#include "Controller/RopeController.h"
#include "Views/CirclePointView.h"
#include "platform/Camera/Camera.h"
#include "platform/Camera/Screen.h"
#include "platform/Camera/ViewFit.h"
#include "platform/Core/Hierarchy.h"
#include "platform/Core/Transform.h"
#include "platform/Physics/Collider.h"
#include "platform/Presentation/Renderer.h"
#include "platform/Scene/TypeRegistry.h"

namespace {

const RegisterComponent<Cam::CameraController> registration("CameraController", 103, [](auto& t) {
    t.Field("mainCamera", &Cam::CameraController::mainCamera);
    t.Field("touchCamera", &Cam::CameraController::touchCamera);
    t.Field("playerCamera", &Cam::CameraController::playerCamera);
    t.Field("menuCamera", &Cam::CameraController::menuCamera);
});

// The canvases' layout size; they scale by the geometric mean of the two ratios to the screen.
constexpr float kLayoutWidth = 540.0f, kLayoutHeight = 960.0f;

}  // namespace

namespace Cam {

namespace {
// Canvases scale with the screen by the geometric mean of its two ratios to the layout.
float LayoutScale() {
    // A 1080 x 1920 screen gives sqrt(2 * 2) = 2, so the 75-unit banner strip becomes 150 pixels.
    return std::sqrt(static_cast<float>(Screen::width()) / kLayoutWidth *
                     static_cast<float>(Screen::height()) / kLayoutHeight);
}
}  // namespace

float CameraController::BannerStripPixels() {
    return kBannerStripHeight * LayoutScale();
}

float CameraController::HeaderStripPixels() {
    return kHeaderStripHeight * LayoutScale();
}

float CameraController::MenuStripPixels() {
    return kMenuStripHeight * LayoutScale();
}

float CameraController::BottomStripPixels() {
    // On a 1080 x 1920 screen this chooses between 150 pixels (boss or challenge) and 560
    // (normal).
    const bool inPlayOnArrival = LevelController::isBossLevel || LevelController::isChallengeLevel;
    return inPlayOnArrival ? BannerStripPixels() : MenuStripPixels();
}

// Needs a live RopeController, which LateUpdate checks first. Returns false, leaving `board`
// untouched, when there is nothing to measure.
bool CameraController::MeasureBoard(Bounds& board) {
    RopeController* ropes = RopeController::instance.TryGet();
    inputs_.clear();
    objects_.clear();
    auto place = [&](const Transform* t) {
        const Vector3& p = t->localPosition;
        const Quaternion& q = t->localRotation;
        const Vector3& k = t->localScale;
        inputs_.insert(inputs_.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w, k.x, k.y, k.z});
    };
    Transform* set = nullptr;
    for (const auto& slot : ropes->circlePointViews) {
        const CirclePointView* view = slot.TryGet();
        // Empty slots are recorded as null too, so a slot that fills or empties changes the list.
        // These pointers are only compared, never followed.
        objects_.push_back(view);
        if (!view) continue;
        if (!set) set = view->transform()->parent();
        // The set's own children are placed below.
        if (view->transform()->parent() != set) place(view->transform());
    }
    // Starts at the set itself and climbs to the root, since moving any ancestor moves the board
    // while the local values below it stay the same.
    for (const Transform* t = set; t; t = t->parent()) place(t);
    for (int i = 0; set && i < set->childCount(); ++i) {
        const Transform* child = set->GetChild(i);
        place(child);
        const Renderer* r = child->GetComponent<Renderer>();
        const MeshRenderer* mesh = child->GetComponent<MeshRenderer>();
        objects_.push_back(r);
        objects_.push_back(mesh ? mesh->mesh() : nullptr);
    }
    const std::uint64_t version = Hierarchy::version(), toggles = Hierarchy::toggles();
    // boardKnown_ stays false after a measurement that found nothing, so an empty result is never
    // reused.
    if (boardKnown_ && version == measuredVersion_ && toggles == measuredToggles_ &&
        inputs_ == measuredFrom_ && objects_ == measuredObjects_) {
        board = board_;
        return true;
    }

    // The slots as they can be hit and lit, not only their discs, and the board under them.
    bool any = false;
    // The first box replaces whatever the caller passed in; growing that instead would mix its old
    // contents into the result.
    auto take = [&](const Bounds& b) {
        if (any)
            board.Encapsulate(b);
        else
            board = b;
        any = true;
    };
    for (const auto& slot : ropes->circlePointViews) {
        const CirclePointView* view = slot.TryGet();
        if (!view) continue;
        const Collider* collider = view->GetComponent<Collider>();
        // A slot without a collider still counts, as a point at its position.
        take(collider ? collider->bounds() : Bounds(view->transform()->position(), {}));
    }
    // The slab is one of the set's own children; their children are the slots' markers, which
    // lie inside it, so the walk stops there.
    for (int i = 0; set && i < set->childCount(); ++i) {
        GameObject* child = set->GetChild(i)->gameObject();
        const Renderer* r = child->GetComponent<Renderer>();
        if (r && child->activeSelf()) take(r->bounds());
    }
    boardKnown_ = any;
    board_ = board;
    measuredVersion_ = version;
    measuredToggles_ = toggles;
    // Swapping hands over the new key without copying; the old buffers are cleared and refilled on
    // the next call.
    std::swap(measuredFrom_, inputs_);
    std::swap(measuredObjects_, objects_);
    return any;
}

void CameraController::LateUpdate() {
    RopeController* ropes = RopeController::instance.TryGet();
    Camera* main = mainCamera.TryGet();
    if (!ropes || !main) return;
    Bounds board;
    if (!MeasureBoard(board)) return;
    const float margin =
        kFrameMargin * static_cast<float>(std::min(Screen::width(), Screen::height()));
    // On a normal level at 1080 x 1920 the margin is 64.8 pixels, the bottom inset 624.8 and the
    // top 414.8.
    const ScreenInsets insets{margin, margin, margin + BottomStripPixels(),
                              margin + HeaderStripPixels()};
    ViewFit fit;
    // Without a usable fit both cameras keep their previous framing.
    if (!ViewFit::Compute(*main, board, insets, fit)) return;
    fit.ApplyTo(*main);
    if (Camera* touch = touchCamera.TryGet(); touch && touch != main) fit.ApplyTo(*touch);
}

}  // namespace Cam
