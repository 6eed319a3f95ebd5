// BackToMainScene: a button target for scenes outside the main one; goes back to build index 0.
#pragma once

#include "platform/Core/Component.h"

class BackToMainScene : public Component {
public:
    // Bound to a button's click in scene data.
    void Go();
};
