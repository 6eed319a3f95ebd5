/*
 * Keeps the camera found in Start and turns towards its position in each Update; while no camera
 * is held, the object keeps its rotation.
 */
#include "Components/Helper/Billboard.h"

#include "platform/Camera/Camera.h"
#include "platform/Core/Transform.h"
#include "platform/Scene/TypeRegistry.h"

namespace {
const RegisterComponent<Billboard> registration("Billboard", 0, [](auto& t) {
    t.Field("mainCamera", &Billboard::mainCamera);
});
}

void Billboard::Start() {
    mainCamera = Camera::main();
}

void Billboard::Update() {
    if (const Camera* cam = mainCamera.TryGet())
        transform()->LookAt(cam->transform()->position(), Vector3::up);
}
