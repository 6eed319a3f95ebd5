// PlayerController: pointer input on pins; for now only the pointer-held flag.
#pragma once

#include "platform/Core/Component.h"

// The pin-dragging work gives it its input handling.
class PlayerController : public Component {
public:
    // True while the pointer is held down on the board; the tangle pass waits while it is.
    bool isDown = false;
};
