/*
 * Each Update goes from the hub through its camera controller to the touch camera, projects the
 * target's position plus offset, and damps this object's position towards the result. Without a
 * live target the frame ends silently; a missing link on the way to the camera is logged once.
 */
#include "Components/Helper/WorldUITracker.h"

#include "Components/Helper/WarnOnce.h"
#include "Controller/CameraController.h"
#include "Controller/Controller.h"
#include "platform/Camera/Camera.h"
#include "platform/Core/Time.h"
#include "platform/Core/Transform.h"
#include "platform/Math/Mathf.h"
#include "platform/Scene/TypeRegistry.h"

namespace {
const RegisterComponent<WorldUITracker> registration("WorldUITracker", 0, [](auto& t) {
    t.Field("target", &WorldUITracker::target);
    t.Field("offset", &WorldUITracker::offset);
    t.Field("vel", &WorldUITracker::vel);
});
}

void WorldUITracker::Update() {
    const Transform* goal = target.TryGet();
    if (!goal) return;
    // Outside the main scene there may be no hub to ask: said once, then the element waits.
    const Controller* hub = Controller::self.TryGet();
    const Cam::CameraController* cams = hub ? hub->cameraController.TryGet() : nullptr;
    const Camera* cam = cams ? cams->touchCamera.TryGet() : nullptr;
    if (!cam) {
        WarnOnce(warned_,
                 [&] { return "WorldUITracker on " + name() + ": no touch camera in the hub"; });
        return;
    }
    // The offset is added before the projection, so it is in world units, not pixels, and its
    // effect on screen depends on the view.
    const Vector3 screen = cam->WorldToScreenPoint(goal->position() + offset);
    transform()->SetPosition(Vector3::SmoothDamp(transform()->position(), screen, vel, kSmoothTime,
                                                 Mathf::Infinity, Time::deltaTime()));
}
