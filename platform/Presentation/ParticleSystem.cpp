/*
 * Derives play state from a stored start time and the game clock on each query, so nothing has to
 * advance it per frame. Play, Pause and Stop change the flags through ForTree, on this system
 * alone or on the whole tree, and isPlaying and time read them back. A non-looping system that
 * runs out keeps playing_ set, so that flag alone does not mean it is still playing.
 */
#include "platform/Presentation/ParticleSystem.h"

#include <cmath>

#include "platform/Core/Time.h"
#include "platform/Scene/TypeRegistry.h"

namespace {

// Game time is a sum of float frame times; a duration that ends on a frame boundary must count
// as ended on that frame.
constexpr double kTimeEpsilon = 1e-5;

using NoArgument = void (ParticleSystem::*)();

const RegisterComponent<ParticleSystem> particleSystemType("ParticleSystem", 0, [](auto& t) {
    t.Field("duration", &ParticleSystem::duration);
    t.Field("loop", &ParticleSystem::loop);
    t.Field("playOnAwake", &ParticleSystem::playOnAwake);
    t.Field("startColor", &ParticleSystem::startColor);
    t.Field("startSize", &ParticleSystem::startSize);
    t.Method("Play", static_cast<NoArgument>(&ParticleSystem::Play));
    t.Method("Pause", static_cast<NoArgument>(&ParticleSystem::Pause));
    t.Method("Stop", static_cast<NoArgument>(&ParticleSystem::Stop));
    t.Method("Clear", static_cast<NoArgument>(&ParticleSystem::Clear));
});

}  // namespace

template <class F>
void ParticleSystem::ForTree(bool withChildren, F apply) {
    if (!withChildren) {
        apply(*this);
        return;
    }
    for (ParticleSystem* system : GetComponentsInChildren<ParticleSystem>()) apply(*system);
}

double ParticleSystem::Elapsed() const {
    if (!playing_) return 0;
    return paused_ ? pausedElapsed_ : Time::timeAsDouble() - startTime_;
}

void ParticleSystem::Play(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem& s) {
        if (!s.gameObject()->activeInHierarchy()) return;
        if (s.paused_) {
            // Shifts the start so the pause does not count: held at 2 s and resumed at game time
            // 10, the start becomes 8 and Elapsed continues from 2.
            s.startTime_ = Time::timeAsDouble() - s.pausedElapsed_;
            s.paused_ = false;
            return;
        }
        if (s.isPlaying()) return;  // a playing system carries on
        s.playing_ = true;
        s.startTime_ = Time::timeAsDouble();
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem& s) {
        if (!s.isPlaying()) return;
        // Must be read before paused_ is set, because Elapsed returns pausedElapsed_ itself once
        // paused.
        s.pausedElapsed_ = s.Elapsed();
        s.paused_ = true;
    });
}

void ParticleSystem::Stop(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem& s) {
        s.playing_ = false;
        s.paused_ = false;
    });
}

void ParticleSystem::Clear(bool) {}

bool ParticleSystem::isPlaying() const {
    if (!playing_ || paused_) return false;
    // With duration 5, an elapsed sum of 4.999995 already counts as ended.
    return loop || Elapsed() < static_cast<double>(duration) - kTimeEpsilon;
}

float ParticleSystem::time() const {
    const double elapsed = Elapsed();
    const double cycle = duration;
    if (cycle <= 0) return 0;
    // At 12 s with a 5 s cycle this gives 2; without looping the time stays at 5.
    if (loop) return static_cast<float>(std::fmod(elapsed, cycle));
    return static_cast<float>(elapsed < cycle ? elapsed : cycle);
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
    // Also clears a pause, so the next enable starts from 0 instead of resuming.
    Stop(false);
}
