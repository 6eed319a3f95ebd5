// Tween: the tweening library. Moves, scales, rotations, colours and plain values of a target,
// each with a duration, a delay, an ease and callbacks, run in game time once per frame (the
// Tweens phase of Engine::Step, after the routines and before LateUpdate).
//
//   Tween::Move(pin, slotPosition, 0.3f).SetDelay(0.2f).SetEase(Ease::Linear)
//       .OnComplete([=] { ... });
//
// Timing: a tween counts game time from the call that made it (a time scale of 0 freezes it).
// Once its delay has passed, each update takes the start value (on the first update only: the
// target's value at that moment), writes the eased value, then calls OnUpdate. The update on
// which delay + duration has passed writes the end value exactly, calls OnUpdate, then
// OnComplete once. A zero duration completes on the first update after its delay. A tween made
// during an update (inside a callback) gets its first update in the next frame.
// A tween whose target has been destroyed is dropped with one log line: no write, no callback.
// An exception from a callback is logged and drops that tween only.
#pragma once

#include <functional>
#include <string>

#include "platform/Math/Color.h"
#include "platform/Math/Vector3.h"

class Object;
class GameObject;
class Material;
class SpriteRenderer;
class TextMesh;
class ParticleSystem;

// Easing curves: progress 0..1 in, eased progress out; every curve maps 0 to 0 and 1 to 1.
// The Back curves overshoot (leave 0..1) on the way.
enum class Ease {
    Linear,
    InQuad,
    OutQuad,  // the default: starts fast, settles gently
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InBack,
    OutBack,
    InOutBack,
};
// t is clamped to 0..1 first.
float Evaluate(Ease ease, float t);

// Anything with a colour that a colour tween can drive. `owner` is what must stay alive (and
// what Tween::Cancel matches); get and set read and write the colour.
struct ColorTarget {
    Object* owner = nullptr;
    std::function<::Color()> get;
    std::function<void(const ::Color&)> set;

    ColorTarget(Object* ownerObject, std::function<::Color()> getter,
                std::function<void(const ::Color&)> setter)
        : owner(ownerObject), get(std::move(getter)), set(std::move(setter)) {}
    // A material's colour slot ("_BaseColor" unless named).
    ColorTarget(Material* material, std::string property = "_BaseColor");
    ColorTarget(SpriteRenderer* renderer);
    ColorTarget(TextMesh* text);
    // The start colour: the colour of particles emitted from then on.
    ColorTarget(ParticleSystem* system);
};

// A started tween, by id. Setters apply to a tween that has not ended and are ignored after;
// the handle itself can be kept and copied freely.
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(int tweenId) : id_(tweenId) {}

    // Positive and unique for the run; 0 for a handle of nothing.
    int id() const { return id_; }
    // Pending or running (not completed, not cancelled, not dropped).
    bool isActive() const;

    // Seconds of game time before the tween starts (>= 0; negative counts as 0). Counted from
    // the call that made the tween, so set it in the same frame.
    TweenHandle& SetDelay(float seconds);
    TweenHandle& SetEase(Ease ease);
    // Called after every write with the value of a Value tween, or the eased progress of others.
    TweenHandle& OnUpdate(std::function<void(float)> onUpdate);
    // Called once, after the end value has been written.
    TweenHandle& OnComplete(std::function<void()> onComplete);

private:
    int id_ = 0;
};

struct Tween {
    // World position.
    static TweenHandle Move(GameObject* target, Vector3 to, float duration);
    static TweenHandle MoveLocal(GameObject* target, Vector3 to, float duration);
    // Local scale.
    static TweenHandle Scale(GameObject* target, Vector3 to, float duration);
    static TweenHandle Scale(GameObject* target, float uniformTo, float duration);
    // Local rotation, as Euler degrees counted on from the current local Euler angles (as read
    // back, 0..360), so a tween to (0, 0, 360) from zero turns once around.
    static TweenHandle RotateLocal(GameObject* target, Vector3 eulerTo, float duration);
    static TweenHandle Color(ColorTarget target, ::Color to, float duration);
    // onUpdate receives from..to. `owner` (may be null) is what the tween belongs to: it is
    // dropped when the owner is destroyed and cancelled with it.
    static TweenHandle Value(GameObject* owner, float from, float to, float duration,
                             std::function<void(float)> onUpdate);

    // Cancels every tween of the target (an object, a component or a material; for a game object
    // also the tweens of its components), without writing the end or completing.
    static void Cancel(const Object* target);
    static void Cancel(int id);
    static void Cancel(const TweenHandle& handle) { Cancel(handle.id()); }
    static bool IsTweening(const Object* target);
    // Pending and running tweens.
    static int activeCount();
};
