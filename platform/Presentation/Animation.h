// Animation: the legacy clip player. Named clips with lengths play by default or by name, in game
// time. A clip's curves pose what they name (position, scale, rotation or alpha of the object or
// of a child), and a clip can send a method by name to its object when it ends.
//
// Clip data (the entries of "clips"):
//   {"name": "CloseUI", "length": 0.3, "loop": false, "event": "OnClose",
//    "curves": [
//      {"path": "Box", "property": "scale", "interpolation": "Smooth",
//       "keys": [[0, 1, 1, 1], [0.3, 0, 0, 1]]},
//      {"path": "Dim", "property": "alpha", "keys": [[0, 0.7], [0.3, 0]]}]}
// - path: a child of the Animation's object, names joined by '/' (inactive children count); empty
//   or absent: the object itself. Resolved when the clip starts to play.
// - property and the values after each key's time (seconds from the clip's start):
//     "position"  x, y, z  local position; on a UI element x and y are its anchored position
//     "scale"     x, y, z  local scale
//     "rotation"  x, y, z  local Euler angles in degrees, each angle interpolated on its own, so
//                          keys 60 and -60 swing through 0
//     "alpha"     a        a canvas group's alpha on that object, else its UI graphic's colour
//   "position" on UI elements and "alpha" are written by the UI module (RegisterProperty).
// - keys: ascending times. Before the first key a curve holds the first key's values, after the
//   last key the last one's. interpolation: "Linear" (default) or "Smooth" (eased in and out at
//   every key: a pendulum's swing between two extremes).
// A curve with keys of the wrong size, times out of order, a path that names nothing or nothing
// to write logs one warning when its clip starts and is skipped.
//
// Timing: Play samples the clip's start at once; every frame, in the Tweens phase (after Update
// and the routines, before LateUpdate and the canvases' layout), each playing clip is sampled at
// its game time. A clip that reaches its length is sampled at its end exactly, stops playing and
// then sends its event (SendMessage on the Animation's object, logged when nothing receives it);
// a looping clip wraps and sends its event once per frame in which a cycle ended. Stop and
// deactivation freeze the pose where it is and send nothing.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Core/Component.h"
#include "platform/Scene/Serialization.h"

class GameObject;

enum class AnimationInterpolation { Linear = 0, Smooth = 1 };

// One animated property of a clip.
struct AnimationCurveInfo {
    std::string path;
    std::string property;
    std::vector<std::vector<float>> keys;  // each: time, then the property's values
    AnimationInterpolation interpolation = AnimationInterpolation::Linear;
};

// One clip of an Animation component.
struct AnimationClipInfo {
    AnimationClipInfo() = default;
    AnimationClipInfo(std::string clipName, float seconds, bool looping)
        : name(std::move(clipName)), length(seconds), loop(looping) {}

    std::string name;
    float length = 1;  // seconds, >= 0
    bool loop = false;
    std::vector<AnimationCurveInfo> curves;
    std::string event;  // method sent to the object's components when the clip ends; empty: none
};

// Writes a sampled value (valueCount floats) to `target`; false when the target has nothing this
// writer handles, so the next writer (and last the built-in transform one) is tried.
using AnimatedPropertyWriter = std::function<bool(GameObject& target, const float* values)>;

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
    // Ends the clip where it is: the pose stays, no event is sent.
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

    // Adds a writer for a property (a new name, or "position", "scale" or "rotation" for targets
    // the transform writer should not handle). valueCount: the values after each key's time; it
    // must match the built-in count of those three (3). Register at static-init time.
    static void RegisterProperty(const std::string& property, int valueCount,
                                 AnimatedPropertyWriter writer);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void PlayDefault() { Play(); }
    friend struct AnimationRegistration;
    friend struct AnimationSystem;
    // Resolves the playing clip's curves; logs the ones that cannot play.
    void Bind();
    // Writes the playing clip's pose at `seconds` from its start.
    void Sample(const AnimationClipInfo& c, double seconds);
    // Samples this frame's pose; ends the clip or counts its cycles, and sends its event.
    void Advance();
    void Send(std::string event);

    std::string playing_;
    bool active_ = false;
    double startTime_ = 0;
    long cycles_ = 0;  // whole cycles of a looping clip already reported
    // Per curve of the playing clip: its target (empty when the curve is skipped).
    std::vector<Ref<GameObject>> targets_;
};

template <>
struct EnumNames<AnimationInterpolation> {
    static constexpr bool defined = true;
    static std::vector<std::pair<std::string, int>> names() {
        return {{"Linear", 0}, {"Smooth", 1}};
    }
};
