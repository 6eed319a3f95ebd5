// EffectController: pooled effects shown at a world point; nothing calls it.
#pragma once

#include "platform/Core/Component.h"
#include "platform/Math/Vector3.h"

class Camera;
class Canvas;
class ObjectPool;

class EffectController : public Component {
public:
    Ref<ObjectPool> pool;
    Ref<Camera> mainCamera;
    Ref<Canvas> uiCanvas;

    // Takes an effect of template `index` from the pool and places it at `position` (or, for a
    // UI effect, under the canvas at the position's screen point); plays its particles.
    GameObject* Show(Vector3 position, int index, bool defaultShow, bool UIShow);
};
