// Light: a light source. The renderer shades meshes and terrains by the first enabled
// directional light on an active object (its transform's forward is the direction the light
// travels); without one, by a fixed sun: the direction of a light turned (50, -30, 0).
#pragma once

#include <array>
#include <string>
#include <utility>

#include "platform/Core/Component.h"
#include "platform/Math/Color.h"
#include "platform/Math/Vector3.h"
#include "platform/Scene/EnumNames.h"

enum class LightType { Spot, Directional, Point };
template <>
struct EnumNames<LightType> {
    static constexpr bool defined = true;
    static std::array<std::pair<std::string, int>, 3> names() {
        return {{{"Spot", 0}, {"Directional", 1}, {"Point", 2}}};
    }
};

// Data: {"type": "Light", "lightType": "Directional", "color": [1, 1, 1, 1], "intensity": 1}.
class Light : public Component {
public:
    LightType type = LightType::Directional;
    Color color = Color::white;
    float intensity = 1;

    // The direction light travels when no directional light is in the scenes (unit length).
    static Vector3 DefaultDirection();
};
