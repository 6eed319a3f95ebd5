// ParticleEffects: plays its systems when enabled and switches its object off once all of them
// have stopped (at once with none).
#pragma once

#include <vector>

#include "platform/Core/Component.h"

class ParticleSystem;

class ParticleEffects : public Component {
public:
    std::vector<Ref<ParticleSystem>> ps;
    bool isToDisable = false;

protected:
    void OnEnable() override;
    void Update() override;
};
