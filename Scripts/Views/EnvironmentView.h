// EnvironmentView: the root of an environment template (the scenery around the board).
#pragma once

#include "platform/Core/Component.h"
#include "platform/Math/Color.h"

class EnvironmentView : public Component {
public:
    // The fog colour this environment sets when it starts. The skybox material and the two
    // colour ramps come with the render settings; until then starting sets nothing.
    Color fogColor{1.0f, 1.0f, 1.0f, 1.0f};

protected:
    void Start() override;
};
