/*
 * Finds the particle system on its own object at start, replacing any `ps` set before, and then
 * polls it every frame to decide when the object can go.
 */
#include "Components/Helper/ParticleEffect.h"

#include "platform/Presentation/ParticleSystem.h"
#include "platform/Scene/TypeRegistry.h"

namespace {
const RegisterComponent<ParticleEffect> registration("ParticleEffect", 0, [](auto& t) {
    t.Field("ps", &ParticleEffect::ps);
});
}

void ParticleEffect::Start() {
    ps = GetComponent<ParticleSystem>();
    if (ParticleSystem* system = ps.TryGet()) system->Play();
}

void ParticleEffect::Update() {
    // Without a system there is nothing to wait for.
    const ParticleSystem* system = ps.TryGet();
    if (!system || system->isStopped()) gameObject()->SetActive(false);
}
