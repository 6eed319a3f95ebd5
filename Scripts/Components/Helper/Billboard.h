// Billboard: turns its object to face the main camera every frame (world up).
#pragma once

#include "platform/Core/Component.h"

class Camera;

class Billboard : public Component {
public:
    Ref<Camera> mainCamera;  // the scene's main camera, taken at start

protected:
    void Start() override;
    void Update() override;
};
