// ParticleSystem: a particle effect's play state in game time. No particles are simulated; the
// game reads whether the effect is playing and the renderer may draw a stand-in while it is.
#pragma once

#include "platform/Core/Component.h"
#include "platform/Math/Color.h"

class ParticleSystem : public Component {
public:
    // Seconds of game time one cycle lasts (>= 0).
    float duration = 5;
    // A looping system plays until Stop.
    bool loop = true;
    // Plays from the start every time the object becomes active.
    bool playOnAwake = true;
    // Colour of particles emitted from now on (the main module's start colour).
    Color startColor = Color::white;
    // Size of particles emitted from now on, in world units.
    float startSize = 1;

    // Starts from time 0 unless already playing; resumes a paused system. Does nothing
    // on an inactive object. withChildren: the systems on active descendants too.
    // The overloads without an argument include the children (and are what data may bind).
    void Play(bool withChildren);
    void Play() { Play(true); }
    // Holds the current time until Play.
    void Pause(bool withChildren);
    void Pause() { Pause(true); }
    void Stop(bool withChildren);
    void Stop() { Stop(true); }
    // Removes emitted particles; the play state is unchanged (there are none to remove here).
    void Clear(bool withChildren);
    void Clear() { Clear(true); }

    // True from Play until `duration` seconds of game time have passed (never ending while
    // looping), or until Stop; false while paused.
    bool isPlaying() const;
    bool isPaused() const { return paused_; }
    // Neither playing nor paused.
    bool isStopped() const { return !isPlaying() && !paused_; }
    // Seconds into the current cycle (0..duration).
    float time() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    template <class F>
    void ForTree(bool withChildren, F apply);
    double Elapsed() const;
    bool playing_ = false;
    bool paused_ = false;
    double startTime_ = 0;
    double pausedElapsed_ = 0;
};
