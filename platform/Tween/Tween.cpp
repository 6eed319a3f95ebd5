/*
 * All tweens live in one registry. The factories wrap the reading and writing of a target in two
 * closures and pass them to Start; Update steps the tweens once per frame, taking the start value
 * when the delay is over and writing eased values until the end. Handles carry just an id that is
 * looked up at each use, so a handle to a finished tween does nothing. Cancelling only marks a
 * tween as ended, and Update removes it after its pass, which keeps the list intact while
 * callbacks run.
 */
#include "platform/Tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <unordered_map>
#include <vector>

#include "platform/Core/FrameSystems.h"
#include "platform/Core/Log.h"
#include "platform/Core/RunState.h"
#include "platform/Core/Time.h"
#include "platform/Core/Transform.h"
#include "platform/Presentation/Material.h"
#include "platform/Presentation/ParticleSystem.h"
#include "platform/Presentation/Renderer.h"
#include "platform/Presentation/TextMesh.h"

namespace {

// Game time is a sum of float frame times, so 0.2 + 0.3 s of tween may be a few nanoseconds
// more than ten 0.05 s frames. Anything this close counts as reached.
constexpr double kTimeEpsilon = 1e-5;

// One tween, whatever the type of its value: capture and write hide that type. Once ended is set,
// by completion, cancelling, an exception or a destroyed target, it is never cleared.
struct TweenState {
    int id = 0;
    // Both keys are only compared, never followed, so they need not outlive their objects.
    const Object* key = nullptr;                   // what Cancel(target) matches
    const GameObject* keyObject = nullptr;         // the game object of a component target
    std::shared_ptr<platform::detail::Life> life;  // of the object written to; null: none
    double startTime = 0;
    double delay = 0;
    double duration = 0;
    Ease ease = Ease::OutQuad;
    bool started = false;
    bool ended = false;
    std::function<void()> capture;            // takes the start value
    std::function<float(float, bool)> write;  // (eased, last) -> value reported to OnUpdate
    std::function<void(float)> onUpdate;
    std::function<void()> onComplete;
};

// The vector owns the states and byId points at them. Each state has its own heap block, so those
// pointers survive growth of the vector; an entry must leave both together.
struct Registry {
    std::vector<std::unique_ptr<TweenState>> tweens;  // in start order
    std::unordered_map<int, TweenState*> byId;
    int nextId = 1;
};
Registry& registry() {
    static Registry r;
    return r;
}

// An ended tween that Update has not removed yet already counts as gone.
TweenState* Live(int id) {
    auto it = registry().byId.find(id);
    return it == registry().byId.end() || it->second->ended ? nullptr : it->second;
}

TweenHandle Start(const Object* key, const GameObject* keyObject, const Object* written,
                  double duration, std::function<void()> capture,
                  std::function<float(float, bool)> write) {
    Registry& r = registry();
    auto s = std::make_unique<TweenState>();
    s->id = r.nextId++;
    s->key = key;
    s->keyObject = keyObject;
    // The token is shared, so Update can still read it after the object itself is destroyed.
    // Without a written object the tween has no such check.
    if (written) s->life = written->LifeToken();
    s->startTime = Time::timeAsDouble();
    s->duration = std::max(0.0, duration);
    s->capture = std::move(capture);
    s->write = std::move(write);
    r.byId[s->id] = s.get();
    const int id = s->id;
    r.tweens.push_back(std::move(s));
    return TweenHandle(id);
}

// A tween of something a game object carries: T is the value, read/set access it.
template <class T, class Lerp>
TweenHandle StartOn(GameObject* target, T to, float duration, std::function<T()> read,
                    std::function<void(const T&)> set, Lerp lerp) {
    if (!target) {
        Debug::LogError("Tween: no target object");
        return {};
    }
    // The two closures share this value: capture fills it on the first update and write reads it
    // from then on. The last write passes the target value itself, as the lerp at 1 could miss it
    // by a rounding error.
    auto from = std::make_shared<T>();
    return Start(
        target, target, target, duration, [from, read] { *from = read(); },
        [from, to, set, lerp](float eased, bool last) {
            set(last ? to : lerp(*from, to, eased));
            return eased;
        });
}

void Update() {
    Registry& r = registry();
    const double now = Time::timeAsDouble();
    // Tweens started during this pass wait for the next frame.
    const size_t count = r.tweens.size();
    // Indexed up to the old size, because a callback may start tweens and so reallocate the
    // vector. The pointer s stays valid, as only the owning pointers move.
    for (size_t i = 0; i < count; ++i) {
        TweenState* s = r.tweens[i].get();
        if (s->ended) continue;
        if (s->life && !s->life->alive) {
            s->ended = true;
            Debug::Log("Tween " + std::to_string(s->id) + " dropped: its target was destroyed");
            continue;
        }
        // Made at 10.0 with delay 0.2 and duration 0.3: at 10.1 elapsed is -0.1 and the tween
        // waits, at 10.35 it is 0.15 and progress is 0.5, at 10.5 it is 0.3 and the tween ends.
        const double elapsed = now - s->startTime - s->delay;
        if (elapsed < -kTimeEpsilon) continue;
        try {
            if (!s->started) {
                s->started = true;
                s->capture();
            }
            // With a zero duration this holds on the first update past the delay check, so the
            // division below never divides by zero.
            const bool last = elapsed >= s->duration - kTimeEpsilon;
            const float progress =
                last ? 1.0f : static_cast<float>(std::max(0.0, elapsed) / s->duration);
            // The callback of a Value tween runs inside write, so it comes before OnUpdate.
            const float value = s->write(last ? 1.0f : Evaluate(s->ease, progress), last);
            if (s->onUpdate) s->onUpdate(value);
            // write or onUpdate may have cancelled this tween a moment ago; it then ends without
            // onComplete.
            if (last && !s->ended) {
                // Set before the callback, so inside onComplete the tween already reads as
                // inactive.
                s->ended = true;
                if (s->onComplete) {
                    auto complete = std::move(s->onComplete);
                    complete();
                }
            }
        } catch (const std::exception& e) {
            s->ended = true;
            Debug::LogException(e);
        } catch (...) {
            s->ended = true;
            Debug::LogError("exception: unknown exception");
        }
    }
    // Also sweeps tweens cancelled by callbacks during the pass. The id is erased while the state
    // still exists, and the remaining tweens keep their start order.
    std::erase_if(r.tweens, [&r](const std::unique_ptr<TweenState>& s) {
        if (!s->ended) return false;
        r.byId.erase(s->id);
        return true;
    });
}

const bool registered = [] {
    platform::RegisterFrameSystem(FramePhase::Tweens, Update);
    // The ids start at 1 again, so a handle must not be carried over from one run to the next.
    platform::RegisterRunReset([] { registry() = Registry(); });
    return true;
}();

}  // namespace

// Each Out curve is its In curve mirrored, 1 - in(1 - t): OutQuad at 0.25 gives 1 - 0.75 * 0.75 =
// 0.4375. The InOut curves join two scaled halves that meet at 0.5.
float Evaluate(Ease ease, float t) {
    t = Mathf::Clamp01(t);
    constexpr float kBack = 1.70158f;  // about 10 % overshoot
    constexpr float kBackInOut = kBack * 1.525f;
    constexpr float kPi = std::numbers::pi_v<float>;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1 - (1 - t) * (1 - t) * (1 - t);
        case Ease::InOutCubic:
            return t < 0.5f ? 4 * t * t * t : 1 - 4 * (1 - t) * (1 - t) * (1 - t);
        case Ease::InSine:
            // The end is returned directly in the sine curves, so it is exactly 1 however cos and
            // sin round.
            return t >= 1 ? 1 : 1 - std::cos(t * kPi / 2);
        case Ease::OutSine:
            return t >= 1 ? 1 : std::sin(t * kPi / 2);
        case Ease::InOutSine:
            return t >= 1 ? 1 : (1 - std::cos(t * kPi)) / 2;
        case Ease::InBack:
            // Dips below 0 first: at t = 0.5 it gives 0.25 * (1.35079 - 1.70158), about -0.088.
            return t * t * ((kBack + 1) * t - kBack);
        case Ease::OutBack: {
            // u runs from -1 to 0, which mirrors InBack: at t = 0.5 the result is about 1.088.
            const float u = t - 1;
            return 1 + u * u * ((kBack + 1) * u + kBack);
        }
        case Ease::InOutBack: {
            // Each half runs a Back curve at double speed and half height, with the larger
            // constant: t = 0.25 gives u = 0.5 and about -0.1.
            if (t < 0.5f) {
                const float u = 2 * t;
                return u * u * ((kBackInOut + 1) * u - kBackInOut) / 2;
            }
            const float u = 2 * t - 2;
            return (u * u * ((kBackInOut + 1) * u + kBackInOut) + 2) / 2;
        }
    }
    // Reached only by a value that is none of the enumerators.
    return t;
}

// ---- colour targets -------------------------------------------------------------------------

ColorTarget::ColorTarget(Material* material, std::string property)
    : owner(material),
      get([material, id = Material::PropertyToID(property)] { return material->GetColor(id); }),
      set([material, id = Material::PropertyToID(property)](const ::Color& c) {
          // The property name is turned into its id once, when the target is built, not at every
          // update.
          material->SetColor(id, c);
      }) {}

// The closures hold the bare pointer. They rely on Update checking the owner's life before it
// calls them.
ColorTarget::ColorTarget(SpriteRenderer* renderer)
    : owner(renderer),
      get([renderer] { return renderer->color; }),
      set([renderer](const ::Color& c) { renderer->color = c; }) {}

ColorTarget::ColorTarget(TextMesh* text)
    : owner(text),
      get([text] { return text->color; }),
      set([text](const ::Color& c) { text->color = c; }) {}

ColorTarget::ColorTarget(ParticleSystem* system)
    : owner(system),
      get([system] { return system->startColor; }),
      set([system](const ::Color& c) { system->startColor = c; }) {}

// ---- handle ---------------------------------------------------------------------------------

bool TweenHandle::isActive() const {
    return Live(id_) != nullptr;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
    // Replaces an earlier delay rather than adding to it.
    if (TweenState* s = Live(id_)) s->delay = std::max(0.0f, seconds);
    return *this;
}
TweenHandle& TweenHandle::SetEase(Ease ease) {
    // The curve is read at every update, so a change midway makes the value jump: at progress 0.5,
    // going from Linear to OutQuad moves the eased value from 0.5 to 0.75.
    if (TweenState* s = Live(id_)) s->ease = ease;
    return *this;
}
TweenHandle& TweenHandle::OnUpdate(std::function<void(float)> onUpdate) {
    // There is one slot, so a second call replaces the first callback; OnComplete works the same
    // way.
    if (TweenState* s = Live(id_)) s->onUpdate = std::move(onUpdate);
    return *this;
}
TweenHandle& TweenHandle::OnComplete(std::function<void()> onComplete) {
    if (TweenState* s = Live(id_)) s->onComplete = std::move(onComplete);
    return *this;
}

// ---- factories ------------------------------------------------------------------------------

TweenHandle Tween::Move(GameObject* target, Vector3 to, float duration) {
    // The transform is looked up at every step: a UI rect can take the plain one's place.
    return StartOn<Vector3>(
        target, to, duration, [target] { return target->transform()->position(); },
        [target](const Vector3& v) { target->transform()->SetPosition(v); },
        Vector3::LerpUnclamped);
}

TweenHandle Tween::MoveLocal(GameObject* target, Vector3 to, float duration) {
    return StartOn<Vector3>(
        target, to, duration, [target] { return target->transform()->localPosition; },
        [target](const Vector3& v) { target->transform()->localPosition = v; },
        Vector3::LerpUnclamped);
}

TweenHandle Tween::Scale(GameObject* target, Vector3 to, float duration) {
    return StartOn<Vector3>(
        target, to, duration, [target] { return target->transform()->localScale; },
        [target](const Vector3& v) { target->transform()->localScale = v; },
        Vector3::LerpUnclamped);
}

TweenHandle Tween::Scale(GameObject* target, float uniformTo, float duration) {
    return Scale(target, Vector3(uniformTo, uniformTo, uniformTo), duration);
}

// Each angle is interpolated as a plain number, not along the shortest turn: from 350 to 10 the
// halfway point is 180.
TweenHandle Tween::RotateLocal(GameObject* target, Vector3 eulerTo, float duration) {
    return StartOn<Vector3>(
        target, eulerTo, duration, [target] { return target->transform()->localEulerAngles(); },
        [target](const Vector3& e) { target->transform()->localRotation = Quaternion::Euler(e); },
        Vector3::LerpUnclamped);
}

TweenHandle Tween::Color(ColorTarget target, ::Color to, float duration) {
    if (!target.owner || !target.get || !target.set) {
        Debug::LogError("Tween: no colour target");
        return {};
    }
    // A component's tween also carries its game object as a key, so cancelling the object finds
    // it. A material has no game object and is matched by itself alone.
    const GameObject* keyObject = nullptr;
    if (auto* c = dynamic_cast<Component*>(target.owner)) keyObject = c->gameObject();
    auto from = std::make_shared<::Color>();
    return Start(
        target.owner, keyObject, target.owner, duration,
        [from, get = target.get] { *from = get(); },
        [from, to, set = target.set](float eased, bool last) {
            set(last ? to : ::Color::LerpUnclamped(*from, to, eased));
            return eased;
        });
}

TweenHandle Tween::Value(GameObject* owner, float from, float to, float duration,
                         std::function<void(float)> onUpdate) {
    // The start is given by the caller, so capture has nothing to do. write returns the value
    // instead of the eased progress, which is how OnUpdate gets it. With a null owner only the id
    // can cancel the tween.
    return Start(
        owner, owner, owner, duration, [] {},
        [from, to, apply = std::move(onUpdate)](float eased, bool last) {
            const float value = last ? to : Mathf::LerpUnclamped(from, to, eased);
            if (apply) apply(value);
            return value;
        });
}

// ---- cancelling -----------------------------------------------------------------------------

void Tween::Cancel(const Object* target) {
    // Null must not reach the comparison: it would match tweens without an owner, and those of
    // materials through their null keyObject.
    if (!target) return;
    for (auto& s : registry().tweens)
        if (s->key == target || s->keyObject == target) s->ended = true;
}

void Tween::Cancel(int id) {
    if (TweenState* s = Live(id)) s->ended = true;
}

bool Tween::IsTweening(const Object* target) {
    if (!target) return false;
    // Ended tweens stay in the list until the sweep, so the flag has to be checked as well as the
    // keys.
    for (auto& s : registry().tweens)
        if (!s->ended && (s->key == target || s->keyObject == target)) return true;
    return false;
}

int Tween::activeCount() {
    int n = 0;
    // For the same reason the size of the list would count too many.
    for (auto& s : registry().tweens) n += s->ended ? 0 : 1;
    return n;
}
