// ClearSight: every frame, whatever its forward ray passes through within `DistanceToPlayer`
// turns see-through for a moment (see AutoTransparent). Put it on a camera that looks at the
// player, with the distance to the player.
#pragma once

#include "platform/Core/Component.h"

class Shader;

class ClearSight : public Component {
public:
    float DistanceToPlayer = 5;
    Ref<Shader> transparentShader;

protected:
    void Update() override;
};
