// Animation: the legacy clip player. Named clips with lengths play by default or by name, in game
// time; the game reads back what is playing. Poses are not evaluated.
#pragma once

#include <string>
#include <vector>

#include "platform/Core/Component.h"

// One clip of an Animation component. Data: {"name": "Show", "length": 0.5, "loop": false}.
struct AnimationClipInfo {
    std::string name;
    float length = 1;  // seconds, >= 0
    bool loop = false;
};

class Animation : public Component {
public:
    std::vector<AnimationClipInfo> clips;
    // The clip Play() plays; empty: the first clip.
    std::string clip;
    // Plays the default clip every time the object becomes active.
    bool playAutomatically = true;

    // Plays the default clip from its start. False (with a warning) when there is none.
    bool Play();
    // Plays the named clip from its start, ending any other. False (with a warning) when no clip
    // has that name; what was playing goes on.
    bool Play(const std::string& clipName);
    void Stop();
    // True while a clip plays: until its length has passed in game time (forever when looping),
    // or until Stop or another Play.
    bool isPlaying() const;
    bool IsPlaying(const std::string& clipName) const;
    // The clip's entry, or nullptr. Valid until `clips` changes.
    const AnimationClipInfo* GetClip(const std::string& clipName) const;
    // Seconds; 0 for an unknown name.
    float GetClipLength(const std::string& clipName) const;
    // The clip that played last (empty before the first Play).
    const std::string& playingClip() const { return playing_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void PlayDefault() { Play(); }
    friend struct AnimationRegistration;
    std::string playing_;
    bool active_ = false;
    double startTime_ = 0;
};
