// EnvironmentView: the root of an environment template (the scenery around the board).
#pragma once

#include <vector>

#include "platform/Core/Component.h"
#include "platform/Math/Color.h"

class Material;

class EnvironmentView : public Component {
public:
    // Colour ramps of the scenery's water; nothing reads them.
    std::vector<Color> absorptionRamp;
    std::vector<Color> scatterRamp;
    Ref<Material> skybox;
    Color fogColor{1.0f, 1.0f, 1.0f, 1.0f};

protected:
    // Sets the scene's sky and fog colour.
    void Start() override;
};
