/*
 * Resets the ring and starts its fade in OnEnable, while Update does the growing, so each enabling
 * replays the effect from the beginning.
 */
#include "Components/Helper/PerfectCircle.h"

#include "Global/PV.h"
#include "platform/Core/Time.h"
#include "platform/Core/Transform.h"
#include "platform/Presentation/ParticleSystem.h"
#include "platform/Presentation/Renderer.h"
#include "platform/Scene/TypeRegistry.h"
#include "platform/Tween/Tween.h"

namespace {
const RegisterComponent<PerfectCircle> registration("PerfectCircle", 0, [](auto& t) {
    t.Field("sprite", &PerfectCircle::sprite);
    t.Field("scaleSpeed", &PerfectCircle::scaleSpeed);
    t.Field("ps", &PerfectCircle::ps);
});
}

void PerfectCircle::OnEnable() {
    if (ParticleSystem* system = ps.TryGet()) system->Play();
    SpriteRenderer* ring = sprite.TryGet();
    if (!ring) return;
    ring->transform()->localScale = PV::v_1_1_1;
    ring->color.a = 1;
    // Copied from the ring so that the tween changes only alpha.
    Color faded = ring->color;
    faded.a = 0;
    // The callback holds a Ref and checks it, because the object may be destroyed before the fade
    // ends.
    Tween::Color(ColorTarget(ring), faded, kFadeSeconds)
        .OnComplete([self = Ref<GameObject>(gameObject())] {
            if (self) self->SetActive(false);
        });
}

void PerfectCircle::Update() {
    // Growth is linear: at scaleSpeed 5 the ring goes from 1 to 3.5 in half a second.
    if (SpriteRenderer* ring = sprite.TryGet())
        ring->transform()->localScale += PV::v_1_1_1 * Time::deltaTime() * scaleSpeed;
}
