/*
 * Plays named clips by writing interpolated key values onto the objects their curves name, once
 * per frame. Play records the clip and its start time, Bind turns each curve's path into an entry
 * of targets_, and Sample evaluates the curves and offers the values to the registered writers
 * before the built-in transform one. AnimationSystem then calls Advance in the tween phase for
 * enabled, active animations. Advance works from the start time instead of summing frame deltas,
 * so timing errors do not build up. Bind must run before Sample, because the two match curves and
 * targets by index.
 */
#include "platform/Presentation/Animation.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/Core/FrameSystems.h"
#include "platform/Core/GameObject.h"
#include "platform/Core/Log.h"
#include "platform/Core/RunState.h"
#include "platform/Core/Time.h"
#include "platform/Core/Transform.h"
#include "platform/Scene/TypeRegistry.h"

namespace {

// Slack for clock rounding: with a length of 0.3, an elapsed time of 0.299995 already counts as
// the end instead of costing one more frame.
constexpr double kTimeEpsilon = 1e-5;  // see ParticleSystem.cpp
// Size of the stack buffer in Sample. RegisterProperty clamps to it, so Evaluate cannot write past
// the end.
constexpr int kMaxValues = 4;
// Values per key of the properties the transform writes itself.
constexpr int kTransformValues = 3;

const RegisterStruct<AnimationCurveInfo> curveInfoType("AnimationCurveInfo", [](auto& s) {
    s.Field("path", &AnimationCurveInfo::path);
    s.Field("property", &AnimationCurveInfo::property);
    s.Field("keys", &AnimationCurveInfo::keys);
    s.Field("interpolation", &AnimationCurveInfo::interpolation);
});

const RegisterStruct<AnimationClipInfo> clipInfoType("AnimationClipInfo", [](auto& s) {
    s.Field("name", &AnimationClipInfo::name);
    s.Field("length", &AnimationClipInfo::length);
    s.Field("loop", &AnimationClipInfo::loop);
    s.Field("curves", &AnimationClipInfo::curves);
    s.Field("event", &AnimationClipInfo::event);
});

struct PropertyKind {
    int values = 0;
    std::vector<AnimatedPropertyWriter> writers;
};

// A function-local static, so registrations from other source files during static initialisation
// find the map already built. The three transform properties are seeded with their value count and
// no writers; they fall through to WriteTransform when no writer takes the target.
std::map<std::string, PropertyKind>& Properties() {
    static std::map<std::string, PropertyKind> kinds = {{"position", {kTransformValues, {}}},
                                                        {"scale", {kTransformValues, {}}},
                                                        {"rotation", {kTransformValues, {}}}};
    return kinds;
}

void WriteTransform(const std::string& property, GameObject& target, const float* v) {
    Transform* t = target.transform();
    if (property == "position") {
        t->localPosition = Vector3(v[0], v[1], v[2]);
    } else if (property == "scale") {
        t->localScale = Vector3(v[0], v[1], v[2]);
    } else if (property == "rotation") {
        t->SetLocalEulerAngles(Vector3(v[0], v[1], v[2]));
    }
}

bool IsTransformProperty(const std::string& property) {
    return property == "position" || property == "scale" || property == "rotation";
}

// Enabled animations, in the order they were enabled.
std::vector<Ref<Animation>>& Enabled() {
    static std::vector<Ref<Animation>> list;
    return list;
}

// The curve's values at `seconds` into `out`.
void Evaluate(const AnimationCurveInfo& curve, float seconds, int count, float* out) {
    const auto& keys = curve.keys;
    // Ends as the index of the first key later than seconds. Since equal times are stepped over,
    // the last of several keys at the same time wins, which allows an instant jump.
    size_t next = 0;
    while (next < keys.size() && keys[next][0] <= seconds) ++next;
    if (next == 0 || next == keys.size()) {
        const auto& k = next == 0 ? keys.front() : keys.back();
        for (int i = 0; i < count; ++i) out[i] = k[static_cast<size_t>(i) + 1];
        return;
    }
    const auto& a = keys[next - 1];
    const auto& b = keys[next];
    const float span = b[0] - a[0];
    float f = span > 0 ? (seconds - a[0]) / span : 1.0f;
    // Smoothstep: a quarter of the way, 0.25 becomes 0.0625 * 2.5 = 0.15625, while 0, 0.5 and 1
    // stay as they are.
    if (curve.interpolation == AnimationInterpolation::Smooth) f = f * f * (3 - 2 * f);
    for (size_t i = 1; i <= static_cast<size_t>(count); ++i) out[i - 1] = a[i] + (b[i] - a[i]) * f;
}

}  // namespace

struct AnimationRegistration {
    static void Build(TypeBuilder<Animation>& t) {
        t.Field("clips", &Animation::clips);
        t.Field("clip", &Animation::clip);
        t.Field("playAutomatically", &Animation::playAutomatically);
        // PlayDefault stands in for the overloaded Play, whose address alone would be ambiguous.
        t.Method("Play", &Animation::PlayDefault);
        t.Method("Stop", &Animation::Stop);
    }
};

// Poses are written after the routines, in the tween phase, so they see this frame's Updates and
// are in place before the canvases lay out and the frame is drawn.
struct AnimationSystem {
    static void Run() {
        // Iterates over a copy because an event sent by Advance can enable or disable animations,
        // which edits the live list. For the same reason each entry is checked again just before
        // its turn.
        std::vector<Ref<Animation>> snapshot = Enabled();
        for (const Ref<Animation>& a : snapshot)
            if (Animation* animation = a.TryGet();
                animation && animation->isActiveAndEnabled() && animation->active_)
                animation->Advance();
    }
};

namespace {
const RegisterComponent<Animation> animationType("Animation", 0, AnimationRegistration::Build);
const bool registered = [] {
    platform::RegisterFrameSystem(FramePhase::Tweens, AnimationSystem::Run);
    platform::RegisterRunReset([] { Enabled().clear(); });
    return true;
}();
}  // namespace

// The first registration of a name fixes its value count; later ones only append a writer and
// their valueCount is ignored. Writers are tried in registration order.
void Animation::RegisterProperty(const std::string& property, int valueCount,
                                 AnimatedPropertyWriter writer) {
    PropertyKind& kind = Properties()[property];
    if (kind.values == 0) kind.values = std::clamp(valueCount, 1, kMaxValues);
    kind.writers.push_back(std::move(writer));
}

// With duplicate names the first entry wins.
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
    const AnimationClipInfo* c = GetClip(clipName);
    if (!c) {
        Debug::LogWarning("Animation on '" + name() + "' has no clip '" + clipName + "'");
        return false;
    }
    // Set before Bind, which looks the clip up by this name. The failure path above returns before
    // any state changes, so a running clip continues.
    playing_ = clipName;
    active_ = true;
    startTime_ = Time::timeAsDouble();
    cycles_ = 0;
    Bind();
    Sample(*c, 0);
    return true;
}

void Animation::Stop() {
    active_ = false;
}

bool Animation::isPlaying() const {
    return IsPlaying(playing_);
}

// Compares the clock as well as active_, because active_ is cleared only in the tween phase: code
// running earlier in the frame already sees a finished clip as stopped.
bool Animation::IsPlaying(const std::string& clipName) const {
    if (!active_ || clipName != playing_) return false;
    const AnimationClipInfo* c = GetClip(clipName);
    if (!c) return false;
    return c->loop ||
           Time::timeAsDouble() - startTime_ < static_cast<double>(c->length) - kTimeEpsilon;
}

// Leaves exactly one entry in targets_ per curve, in curve order, so Sample can pair them by
// index.
void Animation::Bind() {
    targets_.clear();
    const AnimationClipInfo* c = GetClip(playing_);
    if (!c) return;
    auto skip = [&](const AnimationCurveInfo& curve, const std::string& why) {
        Debug::LogWarning("Animation on '" + name() + "', clip '" + c->name + "': the " +
                          curve.property + " curve of '" + curve.path + "' " + why);
        // An empty reference holds the skipped curve's place; without it, later curves would drive
        // the wrong objects.
        targets_.emplace_back();
    };
    for (const AnimationCurveInfo& curve : c->curves) {
        auto kind = Properties().find(curve.property);
        if (kind == Properties().end()) {
            skip(curve, "animates no known property");
            continue;
        }
        // One more than the value count for the leading time: a position key has 4 floats.
        const size_t width = static_cast<size_t>(kind->second.values) + 1;
        bool ordered = !curve.keys.empty();
        bool sized = true;
        for (size_t i = 0; i < curve.keys.size(); ++i) {
            sized = sized && curve.keys[i].size() == width;
            // The times are read only while every key so far has the right size, so an empty key
            // is never indexed. Equal neighbouring times pass.
            if (i > 0 && sized && curve.keys[i][0] < curve.keys[i - 1][0]) ordered = false;
        }
        if (!sized || !ordered) {
            skip(curve, "needs keys of a time and " + std::to_string(width - 1) +
                            " values, in ascending time");
            continue;
        }
        Transform* t = curve.path.empty() ? transform() : transform()->Find(curve.path);
        if (!t) {
            skip(curve, "names no object");
            continue;
        }
        targets_.emplace_back(t->gameObject());
    }
}

void Animation::Sample(const AnimationClipInfo& c, double seconds) {
    // The clips are public and may have changed since Bind, so the shorter of the two lists sets
    // the limit.
    const size_t count = std::min(c.curves.size(), targets_.size());
    for (size_t i = 0; i < count; ++i) {
        GameObject* target = targets_[i].TryGet();
        // Empty for a skipped curve, or when the object has since been destroyed.
        if (!target) continue;
        const AnimationCurveInfo& curve = c.curves[i];
        auto kind = Properties().find(curve.property);
        if (kind == Properties().end()) continue;
        float values[kMaxValues] = {};
        Evaluate(curve, static_cast<float>(seconds), kind->second.values, values);
        bool written = false;
        // The first writer that returns true claims the value, so a registered writer takes
        // precedence over the transform for targets it handles.
        for (const AnimatedPropertyWriter& write : kind->second.writers)
            if (write(*target, values)) {
                written = true;
                break;
            }
        if (written) continue;
        if (IsTransformProperty(curve.property)) {
            WriteTransform(curve.property, *target, values);
        } else {
            Debug::LogWarning("Animation on '" + name() + "': '" + target->name() + "' has no " +
                              curve.property + " to animate");
            // Dropping the target makes the warning appear once per Play instead of every frame.
            targets_[i].Reset();
        }
    }
}

void Animation::Advance() {
    const AnimationClipInfo* c = GetClip(playing_);
    if (!c) {
        active_ = false;
        return;
    }
    const double elapsed = Time::timeAsDouble() - startTime_;
    const double length = std::max(0.0, static_cast<double>(c->length));
    if (c->loop) {
        // A loop without length has no cycle to count: it holds its first pose, stays active and
        // sends no event.
        if (length <= 0) {
            Sample(*c, 0);
            return;
        }
        // With length 0.5 and 1.2 seconds elapsed, 2 cycles are done and the pose is sampled at
        // 0.2. At 0.999995 the slack also gives 2 cycles, and the remainder of -0.000005 is raised
        // to 0.
        const long cycles = static_cast<long>(std::floor((elapsed + kTimeEpsilon) / length));
        Sample(*c, std::max(0.0, elapsed - static_cast<double>(cycles) * length));
        // Several cycles finished in one long frame give a single event, since the counter jumps
        // straight to the latest cycle.
        if (cycles > cycles_) {
            cycles_ = cycles;
            Send(c->event);
        }
        return;
    }
    if (elapsed < length - kTimeEpsilon) {
        Sample(*c, elapsed);
        return;
    }
    Sample(*c, length);
    // Cleared before the event goes out, so that a receiver calling Play leaves the new clip
    // active instead of having it stopped here.
    active_ = false;
    Send(c->event);
}

void Animation::Send(std::string event) {
    // A copy: the receiver may change the clips, play another one or deactivate the object.
    if (!event.empty()) gameObject()->SendMessage(event);
}

void Animation::OnEnable() {
    Enabled().emplace_back(this);
    // The check keeps a component without any clip from logging a warning each time it is enabled.
    if (playAutomatically && (!clip.empty() || !clips.empty())) Play();
}

void Animation::OnDisable() {
    Stop();
    auto& list = Enabled();
    // Also sweeps out references whose animation no longer exists.
    list.erase(std::remove_if(list.begin(), list.end(),
                              [this](const Ref<Animation>& a) { return a.TryGet() == this || !a; }),
               list.end());
}
