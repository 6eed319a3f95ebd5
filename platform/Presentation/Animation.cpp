#include "platform/Presentation/Animation.h"

#include "platform/Core/Log.h"
#include "platform/Core/Time.h"
#include "platform/Scene/TypeRegistry.h"

namespace {

constexpr double kTimeEpsilon = 1e-5;  // see ParticleSystem.cpp

const RegisterStruct<AnimationClipInfo> clipInfoType("AnimationClipInfo", [](auto& s) {
    s.Field("name", &AnimationClipInfo::name);
    s.Field("length", &AnimationClipInfo::length);
    s.Field("loop", &AnimationClipInfo::loop);
});

}  // namespace

struct AnimationRegistration {
    static void Build(TypeBuilder<Animation>& t) {
        t.Field("clips", &Animation::clips);
        t.Field("clip", &Animation::clip);
        t.Field("playAutomatically", &Animation::playAutomatically);
        t.Method("Play", &Animation::PlayDefault);
        t.Method("Stop", &Animation::Stop);
    }
};

namespace {
const RegisterComponent<Animation> animationType("Animation", 0, AnimationRegistration::Build);
}

const AnimationClipInfo* Animation::GetClip(const std::string& clipName) const {
    for (const AnimationClipInfo& c : clips)
        if (c.name == clipName) return &c;
    return nullptr;
}

float Animation::GetClipLength(const std::string& clipName) const {
    const AnimationClipInfo* c = GetClip(clipName);
    return c ? c->length : 0.0f;
}

bool Animation::Play() {
    if (clip.empty() && !clips.empty()) return Play(clips.front().name);
    if (clip.empty()) {
        Debug::LogWarning("Animation on '" + name() + "' has no clip to play");
        return false;
    }
    return Play(clip);
}

bool Animation::Play(const std::string& clipName) {
    if (!GetClip(clipName)) {
        Debug::LogWarning("Animation on '" + name() + "' has no clip '" + clipName + "'");
        return false;
    }
    playing_ = clipName;
    active_ = true;
    startTime_ = Time::timeAsDouble();
    return true;
}

void Animation::Stop() {
    active_ = false;
}

bool Animation::isPlaying() const {
    return IsPlaying(playing_);
}

bool Animation::IsPlaying(const std::string& clipName) const {
    if (!active_ || clipName != playing_) return false;
    const AnimationClipInfo* c = GetClip(clipName);
    if (!c) return false;
    return c->loop ||
           Time::timeAsDouble() - startTime_ < static_cast<double>(c->length) - kTimeEpsilon;
}

void Animation::OnEnable() {
    if (playAutomatically && (!clip.empty() || !clips.empty())) Play();
}

void Animation::OnDisable() {
    Stop();
}
