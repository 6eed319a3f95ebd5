#include "Controller/CameraController.h"

#include "platform/Camera/Camera.h"
#include "platform/Scene/TypeRegistry.h"

namespace {
const RegisterComponent<Cam::CameraController> registration("CameraController", 103, [](auto& t) {
    t.Field("mainCamera", &Cam::CameraController::mainCamera);
    t.Field("touchCamera", &Cam::CameraController::touchCamera);
    t.Field("playerCamera", &Cam::CameraController::playerCamera);
    t.Field("menuCamera", &Cam::CameraController::menuCamera);
});
}  // namespace
