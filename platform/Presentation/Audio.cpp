/*
 * Keeps playback as arithmetic on game time: Play stores a start time, PlayOneShot pushes an end
 * time later, and isPlaying and time compare these with the clock when asked, so nothing is
 * updated per frame. Starting sounds go to one output callback shared by all sources; the run
 * reset clears it, so it has to be set again afterwards. The clip loader and the component's
 * fields are registered during static initialisation.
 */
#include "platform/Presentation/Audio.h"

#include <cmath>
#include <limits>

#include "platform/Core/RunState.h"
#include "platform/Core/Time.h"
#include "platform/Presentation/AssetData.h"
#include "platform/Scene/Resources.h"
#include "platform/Scene/TypeRegistry.h"

namespace {

constexpr double kTimeEpsilon = 1e-5;  // see ParticleSystem.cpp

// The static lives inside the function so that it is built on first use, whatever order files are
// initialised in.
AudioSource::Output& output() {
    static AudioSource::Output o;
    return o;
}

std::unique_ptr<Object> LoadClip(const std::filesystem::path& stem, const std::string& path) {
    nlohmann::json data = platform::detail::ReadAssetJson(stem, path);
    ReadContext ctx = platform::detail::AssetReadContext(path);
    platform::detail::RejectUnknownKeys(data, {"length", "file"}, ctx);
    auto clip = std::make_unique<AudioClip>();
    clip->name = platform::detail::AssetNameOf(path);
    if (!data.contains("length")) ctx.Fail("a clip needs its \"length\" in seconds");
    {
        ReadContext::Scope scope(ctx, "length");
        Serializer<float>::Read(data["length"], clip->length, ctx);
        if (clip->length < 0) ctx.Fail("expected a length of 0 seconds or more");
    }
    if (data.contains("file")) {
        ReadContext::Scope scope(ctx, "file");
        Serializer<std::string>::Read(data["file"], clip->file, ctx);
    }
    return clip;
}

const bool registered = [] {
    Resources::RegisterLoader(typeid(AudioClip), LoadClip);
    platform::RegisterRunReset([] { output() = nullptr; });
    return true;
}();

const RegisterComponent<AudioSource> audioSourceType("AudioSource", 0, [](auto& t) {
    t.Field("clip", &AudioSource::clip);
    t.Field("volume", &AudioSource::volume);
    t.Field("pitch", &AudioSource::pitch);
    t.Field("loop", &AudioSource::loop);
    t.Field("playOnAwake", &AudioSource::playOnAwake);
    t.Field("mute", &AudioSource::mute);
    t.Method("Play", &AudioSource::Play);
    t.Method("Stop", &AudioSource::Stop);
});

}  // namespace

void AudioSource::SetOutput(Output o) {
    output() = std::move(o);
}

double AudioSource::Seconds(const AudioClip& c) const {
    // The sign of pitch does not matter for duration: a 0.4 s clip lasts 0.2 s at pitch 2 and at
    // -2.
    const double speed = std::fabs(static_cast<double>(pitch));
    // Zero speed is handled apart because a clip of length 0 would otherwise give 0 / 0, which is
    // NaN and makes comparisons false.
    return speed == 0 ? std::numeric_limits<double>::infinity()
                      : static_cast<double>(c.length) / speed;
}

void AudioSource::Play() {
    AudioClip* c = clip.TryGet();
    if (!c) return;
    playing_ = true;
    startTime_ = Time::timeAsDouble();
    // Mute is looked at only when a sound starts, so unmuting later does not send the running
    // clip. The start time is already stored, so a callback that asks the source sees the new
    // playback.
    if (!mute && output()) output()(*this, *c, volume);
}

void AudioSource::PlayOneShot(AudioClip* oneShot, float volumeScale) {
    if (!oneShot) return;
    const double end = Time::timeAsDouble() + Seconds(*oneShot);
    // One end time covers overlapping one-shots: with ends at 3.0 and 2.5 it stays 3.0. Pitch is
    // fixed into it here, while the clip's duration follows later pitch changes.
    if (end > oneShotsEnd_) oneShotsEnd_ = end;
    if (!mute && output()) output()(*this, *oneShot, volume * volumeScale);
}

void AudioSource::Stop() {
    playing_ = false;
    oneShotsEnd_ = 0;
}

bool AudioSource::isPlaying() const {
    const double now = Time::timeAsDouble();
    // A one-shot counts even when there is no clip. The margin lets a sound end slightly early:
    // with an end at 2.0 it is over at 1.999995, as the 0.000005 left is below 0.00001.
    if (oneShotsEnd_ - now > kTimeEpsilon) return true;
    const AudioClip* c = clip.TryGet();
    if (!playing_ || !c) return false;
    // playing_ stays set when a clip runs out; the clock decides here. A looping clip goes on
    // until Stop.
    return loop || now - startTime_ < Seconds(*c) - kTimeEpsilon;
}

float AudioSource::time() const {
    const AudioClip* c = clip.TryGet();
    if (!playing_ || !c || !isPlaying()) return 0;
    const double played =
        (Time::timeAsDouble() - startTime_) * std::fabs(static_cast<double>(pitch));
    // A 2 s loop at pitch 1.5, started 3 s ago, has played 4.5 s and reads 0.5. The length test
    // keeps fmod from dividing by 0, which gives NaN.
    return static_cast<float>(
        loop && c->length > 0 ? std::fmod(played, static_cast<double>(c->length)) : played);
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    // The position is not kept: enabling again starts from the beginning, and only with
    // playOnAwake.
    Stop();
}

void Serializer<Ref<AudioClip>>::Read(const nlohmann::json& j, Ref<AudioClip>& out,
                                      ReadContext& ctx) {
    platform::detail::AssetRefSerializer<AudioClip>::Read(j, out, ctx);
}
nlohmann::json Serializer<Ref<AudioClip>>::Write(const Ref<AudioClip>& ref, WriteContext& ctx) {
    return platform::detail::AssetRefSerializer<AudioClip>::Write(ref, ctx);
}
