#include "Controller/CameraController.h"

#include <algorithm>
#include <cmath>

#include "Controller/LevelController.h"
#include "Controller/RopeController.h"
#include "Views/CirclePointView.h"
#include "platform/Camera/Camera.h"
#include "platform/Camera/Screen.h"
#include "platform/Camera/ViewFit.h"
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
    const bool inPlayOnArrival = LevelController::isBossLevel || LevelController::isChallengeLevel;
    return inPlayOnArrival ? BannerStripPixels() : MenuStripPixels();
}

void CameraController::LateUpdate() {
    RopeController* ropes = RopeController::instance.TryGet();
    Camera* main = mainCamera.TryGet();
    if (!ropes || !main) return;
    // The slots as they can be hit and lit, not only their discs, and the board under them.
    Bounds board;
    bool any = false;
    auto take = [&](const Bounds& b) {
        if (any)
            board.Encapsulate(b);
        else
            board = b;
        any = true;
    };
    Transform* set = nullptr;
    for (const auto& slot : ropes->circlePointViews) {
        const CirclePointView* view = slot.TryGet();
        if (!view) continue;
        const Collider* collider = view->GetComponent<Collider>();
        take(collider ? collider->bounds() : Bounds(view->transform()->position(), {}));
        if (!set) set = view->transform()->parent();
    }
    if (!any) return;
    // The slab is one of the set's own children; their children are the slots' markers, which
    // lie inside it, so the walk stops there (this runs every frame).
    for (int i = 0; set && i < set->childCount(); ++i) {
        GameObject* child = set->GetChild(i)->gameObject();
        const Renderer* r = child->GetComponent<Renderer>();
        if (r && child->activeSelf()) take(r->bounds());
    }
    const float margin =
        kFrameMargin * static_cast<float>(std::min(Screen::width(), Screen::height()));
    const ScreenInsets insets{margin, margin, margin + BottomStripPixels(),
                              margin + HeaderStripPixels()};
    ViewFit fit;
    if (!ViewFit::Compute(*main, board, insets, fit)) return;
    fit.ApplyTo(*main);
    if (Camera* touch = touchCamera.TryGet(); touch && touch != main) fit.ApplyTo(*touch);
}

}  // namespace Cam
