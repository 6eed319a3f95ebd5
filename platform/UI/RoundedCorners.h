// RoundedCorners: rounds the corners of the plain-colour Image on the same object (the renderer
// draws it as an anti-aliased rounded box). Raycasts still hit the whole rect.
#pragma once

#include "platform/Core/Component.h"

class RoundedCorners : public Component {
public:
    // Canvas units; clamped to half the rect's shorter side when drawn.
    float radius = 12;
};
