// CelebrationParticleSystem: a small pool of particle systems that bursts one, at a random spot,
// about every `maxWaitForNextParticle` seconds, switching finished ones off; after Disable it
// switches itself off once the last one has finished. A zero wait is logged once and no burst
// comes.
#pragma once

#include <vector>

#include "platform/Core/Component.h"

class ParticleSystem;

class CelebrationParticleSystem : public Component {
public:
    std::vector<Ref<ParticleSystem>> particleSystems;
    float maxWaitForNextParticle = 1;  // seconds of game time between bursts
    float minRandomXRange = -1;
    float maxRandomXRange = 1;
    float minRandomYRange = 0;
    float maxRandomYRange = 2;
    float time = 0;  // progress towards the next burst, 1 = due
    bool isDisable = false;

    // No new bursts; the object switches itself off once its systems are done.
    void Disable();

protected:
    void Update() override;

private:
    void Burst();
    bool warned_ = false;
};
