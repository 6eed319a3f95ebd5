/*
 * A system's active flag marks it as in use. Update first switches off those that have stopped,
 * which frees them, then either calls Burst or advances the timer. Burst takes the first free
 * system in the list. Disable only sets a flag, and later Updates wait for the running systems
 * before switching off the whole object.
 */
#include "Components/Helper/CelebrationParticleSystem.h"

#include "Components/Helper/WarnOnce.h"
#include "platform/Core/Random.h"
#include "platform/Core/Time.h"
#include "platform/Core/Transform.h"
#include "platform/Presentation/ParticleSystem.h"
#include "platform/Scene/TypeRegistry.h"

namespace {
const RegisterComponent<CelebrationParticleSystem> registration(
    "CelebrationParticleSystem", 0, [](auto& t) {
        t.Field("particleSystems", &CelebrationParticleSystem::particleSystems);
        t.Field("maxWaitForNextParticle", &CelebrationParticleSystem::maxWaitForNextParticle);
        t.Field("minRandomXRange", &CelebrationParticleSystem::minRandomXRange);
        t.Field("maxRandomXRange", &CelebrationParticleSystem::maxRandomXRange);
        t.Field("minRandomYRange", &CelebrationParticleSystem::minRandomYRange);
        t.Field("maxRandomYRange", &CelebrationParticleSystem::maxRandomYRange);
        t.Field("time", &CelebrationParticleSystem::time);
        t.Field("isDisable", &CelebrationParticleSystem::isDisable);
        t.Method("Disable", &CelebrationParticleSystem::Disable);
    });
}  // namespace

void CelebrationParticleSystem::Disable() {
    isDisable = true;
}

void CelebrationParticleSystem::Update() {
    for (auto& system : particleSystems) {
        ParticleSystem* s = system.TryGet();
        if (s && s->gameObject()->activeSelf() && s->isStopped()) s->gameObject()->SetActive(false);
    }
    // The test is strict and a bursting frame adds no time: from 0, with a wait of 2 s and frames
    // of 0.5 s, five Updates bring time to 1.25 and the sixth bursts.
    if (time > 1 && !isDisable) {
        Burst();
        // Reset even when Burst found no free system, so that burst is skipped and a full wait
        // follows.
        time = 0;
    } else if (maxWaitForNextParticle == 0) {
        WarnOnce(warned_, [&] {
            return "CelebrationParticleSystem on " + name() +
                   ": maxWaitForNextParticle is 0, no bursts";
        });
    } else {
        time += Time::deltaTime() / maxWaitForNextParticle;
    }
    if (isDisable) {
        // Unset entries are passed over, so an empty list switches the object off at once.
        for (const auto& system : particleSystems) {
            const ParticleSystem* s = system.TryGet();
            if (s && s->gameObject()->activeSelf()) return;
        }
        gameObject()->SetActive(false);
    }
}

void CelebrationParticleSystem::Burst() {
    for (auto& system : particleSystems) {
        ParticleSystem* s = system.TryGet();
        // An active system is still playing and must not be moved or restarted.
        if (!s || s->gameObject()->activeSelf()) continue;
        s->gameObject()->SetActive(true);
        s->transform()->localPosition = {Random::Range(minRandomXRange, maxRandomXRange),
                                         Random::Range(minRandomYRange, maxRandomYRange), 0};
        s->Play();
        return;
    }
}
