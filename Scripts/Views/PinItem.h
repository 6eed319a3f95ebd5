// PinItem: the visual part of a pin: its body renderer and the marker shown while it is moved.
#pragma once

#include "platform/Core/Component.h"

class MeshRenderer;

class PinItem : public Component {
public:
    // Shown while the pin is moved.
    Ref<GameObject> selected;
    // The pin body; the rope's skin step gives it its own material.
    Ref<MeshRenderer> meshRenderer;
};
