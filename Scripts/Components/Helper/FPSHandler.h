// FPSHandler: when created, turns vertical sync off and asks for `fps` frames per second.
#pragma once

#include "platform/Core/Component.h"

class FPSHandler : public Component {
public:
    static float currentFps;  // kept for scenes that name it; nothing reads or writes it
    int fps = 60;

protected:
    void Awake() override;
};
