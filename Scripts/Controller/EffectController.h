// EffectController: pooled effects shown at a world point; nothing calls it yet.
#pragma once

#include "platform/Core/Component.h"

class Camera;
class Canvas;

// The pool and Show(position, index, defaultShow, UIShow) come with the object pool.
class EffectController : public Component {
public:
    Ref<Camera> mainCamera;
    Ref<Canvas> uiCanvas;
};
