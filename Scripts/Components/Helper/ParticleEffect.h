// ParticleEffect: plays the particle system on its object when it starts and switches the object
// off once the system has stopped.
#pragma once

#include "platform/Core/Component.h"

class ParticleSystem;

class ParticleEffect : public Component {
public:
    Ref<ParticleSystem> ps;

protected:
    void Start() override;
    void Update() override;
};
