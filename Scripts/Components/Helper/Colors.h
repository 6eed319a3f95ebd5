// Colors: colours from channel values 0..255. Nothing is clamped: 510 gives a component of 2.
#pragma once

#include "platform/Core/Component.h"
#include "platform/Math/Color.h"

// A component type with static members only.
class Colors : public Component {
public:
    static Color RGBA(float r, float g, float b, float a);
    static Color RGB(float r, float g, float b);
    // `color` with its alpha replaced by a / 255.
    static Color Alpha(Color color, float a);
};
