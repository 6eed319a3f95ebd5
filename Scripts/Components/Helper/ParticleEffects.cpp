/*
 * Restarts a list of particle systems at each enabling, so the object can be reused by switching
 * it on again, and polls them until none is running.
 */
#include "Components/Helper/ParticleEffects.h"

#include "platform/Presentation/ParticleSystem.h"
#include "platform/Scene/TypeRegistry.h"

namespace {
const RegisterComponent<ParticleEffects> registration("ParticleEffects", 0, [](auto& t) {
    t.Field("ps", &ParticleEffects::ps);
    t.Field("isToDisable", &ParticleEffects::isToDisable);
});
}

void ParticleEffects::OnEnable() {
    for (auto& system : ps)
        if (ParticleSystem* s = system.TryGet()) s->Play();
}

void ParticleEffects::Update() {
    // Assumes completion until one running system disproves it.
    isToDisable = true;
    for (const auto& system : ps) {
        // A system that is gone has stopped for good.
        const ParticleSystem* s = system.TryGet();
        if (s && !s->isStopped()) {
            isToDisable = false;
            break;
        }
    }
    if (isToDisable) gameObject()->SetActive(false);
}
