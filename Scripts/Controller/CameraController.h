// Cam::CameraController: holds the cameras that the pin input and the HUD use.
#pragma once

#include "platform/Core/Component.h"

class Camera;

namespace Cam {

class CameraController : public Component {
public:
    Ref<Camera> mainCamera;
    // The camera the pin input casts its rays from.
    Ref<Camera> touchCamera;
    // The virtual cameras' objects; nothing reads them.
    Ref<GameObject> playerCamera;
    Ref<GameObject> menuCamera;
};

}  // namespace Cam
