// Audio: clips (sounds with a length) and the sources that play them in game time. The sound
// itself comes out of whatever the front end plugs into AudioSource::SetOutput.
#pragma once

#include <functional>
#include <string>

#include "platform/Core/Component.h"
#include "platform/Core/Object.h"
#include "platform/Scene/SerializerFwd.h"

// Loaded from Assets/Resources/<path>.json: {"length": 0.4, "file": "Audio/pop.wav"}
// length in seconds (>= 0, required); file relative to Assets/, optional.
class AudioClip : public Object {
public:
    std::string name;
    float length = 0;
    std::string file;

    std::string TypeName() const override { return "AudioClip"; }
};

// Data names it as {"asset": "Audio/X"}.
template <>
struct Serializer<Ref<AudioClip>> {
    static void Read(const nlohmann::json& j, Ref<AudioClip>& out, ReadContext& ctx);
    static nlohmann::json Write(const Ref<AudioClip>& ref, WriteContext& ctx);
};

class AudioSource : public Component {
public:
    Ref<AudioClip> clip;
    float volume = 1;  // 0..1
    float pitch = 1;   // playback speed; a clip lasts length ÷ |pitch| (forever at 0)
    bool loop = false;
    // Plays the clip every time the object becomes active.
    bool playOnAwake = true;
    // A muted source still plays (and reports isPlaying) but sends nothing to the output.
    bool mute = false;

    // Starts `clip` from the beginning (nothing happens without a clip).
    void Play();
    // Plays `oneShot` once over whatever is playing, without changing `clip`.
    void PlayOneShot(AudioClip* oneShot, float volumeScale = 1);
    // Ends the clip and every one-shot.
    void Stop();
    // True while the clip or a one-shot is still sounding, in game time.
    bool isPlaying() const;
    // Seconds into `clip` (scaled by pitch), 0 when it is not playing.
    float time() const;

    // What the front end does with a sound that starts: (source, clip, volume = volume × scale).
    // Called on every Play and PlayOneShot of an unmuted source. Cleared by Engine::Init.
    using Output = std::function<void(const AudioSource&, const AudioClip&, float volume)>;
    static void SetOutput(Output output);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    double Seconds(const AudioClip& c) const;
    bool playing_ = false;
    double startTime_ = 0;
    double oneShotsEnd_ = 0;  // game time when the last one-shot ends
};
