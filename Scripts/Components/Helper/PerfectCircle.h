// PerfectCircle: an expanding ring. When enabled it plays its particles, starts the sprite at
// scale 1 and opaque, and fades it out over 0.5 s, switching its object off at the end; the
// sprite grows by `scaleSpeed` per second meanwhile.
#pragma once

#include "platform/Core/Component.h"

class ParticleSystem;
class SpriteRenderer;

class PerfectCircle : public Component {
public:
    static constexpr float kFadeSeconds = 0.5f;

    Ref<SpriteRenderer> sprite;
    float scaleSpeed = 5;
    Ref<ParticleSystem> ps;

protected:
    void OnEnable() override;
    void Update() override;
};
