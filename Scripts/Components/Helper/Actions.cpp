#include "Components/Helper/Actions.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "Components/Helper/Noise.h"
#include "platform/Core/Random.h"
#include "platform/Core/Time.h"
#include "platform/Core/Transform.h"
#include "platform/Math/Mathf.h"
#include "platform/Presentation/Material.h"
#include "platform/Presentation/ParticleSystem.h"
#include "platform/Presentation/Renderer.h"
#include "platform/Presentation/TextMesh.h"
#include "platform/Scene/TypeRegistry.h"
#include "platform/UI/Graphic.h"

namespace {
// A shake starts at a random place within this distance of 0 along the noise.
constexpr float kShakeNoiseSpread = 1000.0f;
// RotateAgainstTarget turns this share of the way per second of game time.
constexpr float kFaceTargetRate = 8.0f;

const RegisterComponent<Actions> registration("Actions", 0);

// One step of progress. A zero duration jumps to the end even when the frame time is 0 too,
// where the quotient would be NaN and the routine would never end.
void Advance(float& t, float step, float duration) {
    // A step of 0.02 s in a duration of 0.2 s adds 0.1, so about ten steps reach 1. Infinity
    // clamps to 1 and also passes the callers' t >= 1 test, so a zero duration needs one step.
    t += duration == 0 ? std::numeric_limits<float>::infinity() : step / duration;
}

// The whole number a count shows at progress t: count × clamp(t) in single precision, truncated
// toward zero, and the count itself once t reaches 1. The float product may round past the
// count (a count near the 32-bit limit has no float of its own), so it is kept between 0 and the
// count before it becomes an int again.
int CountShown(int count, float t) {
    const float k = Mathf::Clamp01(t);
    if (k >= 1) return count;
    const double shown = static_cast<double>(static_cast<float>(count) * k);
    const double lo = std::min(0, count), hi = std::max(0, count);
    return static_cast<int>(std::clamp(shown, lo, hi));
}

// start + (target - start) × clamp(t), but exactly the target once t reaches 1.
Vector3 Lerp(Vector3 a, Vector3 b, float t) {
    // The target itself is returned at the end because a + (b - a) can miss b by a rounding error.
    const float k = Mathf::Clamp01(t);
    return k >= 1 ? b : a + (b - a) * k;
}
Color Lerp(Color a, Color b, float t) {
    const float k = Mathf::Clamp01(t);
    return k >= 1 ? b : Color::LerpUnclamped(a, b, k);
}
Quaternion Slerp(Quaternion a, Quaternion b, float t) {
    const float k = Mathf::Clamp01(t);
    return k >= 1 ? b : Quaternion::Slerp(a, b, k);
}
Color WithAlpha(Color c, float alpha) {
    c.a = alpha;
    return c;
}

// Looks the component up at each call, so the fades built on it keep no component pointer from one
// frame to the next.
SpriteRenderer* SpriteOf(const Ref<GameObject>& obj) {
    return Ref<SpriteRenderer>(obj->GetComponent<SpriteRenderer>()).get();
}

// A renderer with no material to fade ends the routine with a logged error, as a missing
// component does.
Material* MaterialOf(const Ref<MeshRenderer>& mr) {
    Material* material = mr->material();
    if (!material)
        throw MissingReferenceError("the MeshRenderer of '" + mr->name() +
                                    "' has no material to fade");
    return material;
}

// The family rule for a property with get/set, from the value at the first step.
template <class T, class Get, class Set>
Routine Transition(T target, float duration, Get get, Set set) {
    // A fixed start makes the change linear: from 0 to 10 over 1 s, frames of 0.1 s give 1, 2, 3.
    const T start = get();
    float t = 0;
    for (;;) {
        Advance(t, Time::deltaTime(), duration);
        set(Lerp(start, target, t));
        co_await NextFrame;
        // Tested after the wait, so the final value stands for a frame before an awaiting caller
        // goes on.
        if (t >= 1) co_return;
    }
}

// The same, interpolating from the value read at every step.
template <class T, class Get, class Set>
Routine TransitionFromCurrent(T target, float duration, Get get, Set set) {
    float t = 0;
    for (;;) {
        // Progress applies to what is left, so the change runs ahead of a linear one: from 0 to 10
        // with steps of 0.1 the values are 1, then 1 + 9 × 0.2 = 2.8, then 2.8 + 7.2 × 0.3 = 4.96.
        Advance(t, Time::deltaTime(), duration);
        set(Lerp(get(), target, t));
        co_await NextFrame;
        if (t >= 1) co_return;
    }
}

// Alpha only; red, green and blue stay as they were at the first step.
template <class Get, class Set>
Routine Fade(float aValue, float duration, Get get, Set set) {
    const Color start = get();
    // The whole colour is written at each step, so a change of red, green or blue made elsewhere
    // during the fade is overwritten.
    const Color target = WithAlpha(start, aValue);
    float t = 0;
    for (;;) {
        Advance(t, Time::deltaTime(), duration);
        set(Lerp(start, target, t));
        co_await NextFrame;
        if (t >= 1) co_return;
    }
}
}  // namespace

Routine Actions::MoveWithFixedTime(Ref<GameObject> obj, Vector3 position, float duration) {
    const Vector3 start = obj->transform()->localPosition;
    float t = 0;
    for (;;) {
        // Counts a fixed step for each frame, not the time the frame took: with a fixed step of
        // 0.02 s a duration of 1 takes about 50 frames, and its real length follows the frame
        // rate.
        Advance(t, Time::fixedDeltaTime, duration);
        obj->transform()->localPosition = Lerp(start, position, t);
        co_await NextFrame;
        if (t >= 1) co_return;
    }
}

Routine Actions::Move(Ref<GameObject> obj, Vector3 position, float duration) {
    // The lambdas capture the Ref by value because the routine goes on using them after this
    // function has returned.
    return Transition(
        position, duration, [obj] { return obj->transform()->localPosition; },
        [obj](Vector3 v) { obj->transform()->localPosition = v; });
}

Routine Actions::Move(Ref<Transform> trans, Vector3 position, float duration) {
    return Transition(
        position, duration, [trans] { return trans->localPosition; },
        [trans](Vector3 v) { trans->localPosition = v; });
}

Routine Actions::FadeTo(Ref<GameObject> obj, float aValue, float aTime) {
    return Fade(
        aValue, aTime, [obj] { return SpriteOf(obj)->color; },
        [obj](Color c) { SpriteOf(obj)->color = c; });
}

Routine Actions::FadeTo(Ref<MeshRenderer> mr, float aValue, float aTime) {
    return Fade(
        aValue, aTime, [mr] { return MaterialOf(mr)->color(); },
        [mr](Color c) { MaterialOf(mr)->setColor(c); });
}

Routine Actions::FadeTo(Ref<SpriteRenderer> sr, float aValue, float aTime) {
    return Fade(
        aValue, aTime, [sr] { return sr->color; }, [sr](Color c) { sr->color = c; });
}

Routine Actions::FadeTo(Ref<ParticleSystem> obj, float aValue, float aTime) {
    return Fade(
        aValue, aTime, [obj] { return obj->startColor; }, [obj](Color c) { obj->startColor = c; });
}

Routine Actions::FadeTo(Ref<Text> text, float aValue, float duration) {
    return Fade(
        aValue, duration, [text] { return text->color; }, [text](Color c) { text->color = c; });
}

Routine Actions::FadeTo(Ref<TextMesh> text, float aValue, float duration) {
    return Fade(
        aValue, duration, [text] { return text->color; }, [text](Color c) { text->color = c; });
}

Routine Actions::FadeTo(Ref<Image> image, float aValue, float duration) {
    return Fade(
        aValue, duration, [image] { return image->color; }, [image](Color c) { image->color = c; });
}

Routine Actions::ZoomTo(Ref<GameObject> obj, Vector3 scale, float duration) {
    return Transition(
        scale, duration, [obj] { return obj->transform()->localScale; },
        [obj](Vector3 v) { obj->transform()->localScale = v; });
}

Routine Actions::ChangeColor(Ref<Image> g, Color targetColor, float duration) {
    return TransitionFromCurrent(
        targetColor, duration, [g] { return g->color; }, [g](Color c) { g->color = c; });
}

Routine Actions::ChangeColor(Ref<GameObject> obj, Color targetColor, float aTime) {
    SpriteRenderer* sr = SpriteOf(obj);
    // A factor of 0 writes the colour back unchanged, so the first visible change comes a frame
    // later.
    sr->color = Color::LerpUnclamped(sr->color, targetColor, 0);
    co_await NextFrame;
    float t = 0;
    for (;;) {
        Advance(t, Time::deltaTime(), aTime);
        // Leaves before writing, unlike the template loops: the last colour written belongs to a
        // progress below 1, and a zero duration leaves the colour as it was.
        if (t >= 1) co_return;
        sr = SpriteOf(obj);
        sr->color = Color::LerpUnclamped(sr->color, targetColor, t);
        co_await NextFrame;
    }
}

Routine Actions::ChangeColor(Ref<Material> m, int propertyId, Color targetColor, float duration) {
    // Starts from the colour found at the first step, so this change is linear while the Image
    // overload's is not.
    return Transition(
        targetColor, duration, [m, propertyId] { return m->GetColor(propertyId); },
        [m, propertyId](Color c) { m->SetColor(propertyId, c); });
}

Routine Actions::RotateTo(Ref<GameObject> obj, Vector3 target, float duration) {
    const Quaternion targetRotation = Quaternion::Euler(target);
    float t = 0;
    for (;;) {
        Advance(t, Time::deltaTime(), duration);
        Transform* tr = obj->transform();
        // Works on the local rotation and starts from the current one at each step, so the turn
        // runs ahead of a linear one.
        tr->localRotation = Slerp(tr->localRotation, targetRotation, t);
        co_await NextFrame;
        if (t >= 1) co_return;
    }
}

Routine Actions::RotateTo(Ref<GameObject> obj, Quaternion target, float duration) {
    // Here the rotation is the world one and the start is fixed, so progress is even; the overload
    // taking Euler angles differs in both.
    const Quaternion startRotation = obj->transform()->rotation();
    float t = 0;
    for (;;) {
        Advance(t, Time::deltaTime(), duration);
        obj->transform()->SetRotation(Slerp(startRotation, target, t));
        co_await NextFrame;
        if (t >= 1) co_return;
    }
}

Routine Actions::RotateBy(Ref<GameObject> obj, Vector3 target, float duration) {
    const Quaternion startRotation = obj->transform()->rotation();
    // The angles are added in degrees, but the result is only an orientation, so whole turns are
    // lost: adding 360 about an axis gives the start again.
    const Quaternion targetRotation = Quaternion::Euler(startRotation.eulerAngles() + target);
    float t = 0;
    for (;;) {
        Advance(t, Time::deltaTime(), duration);
        obj->transform()->SetRotation(Slerp(startRotation, targetRotation, t));
        co_await NextFrame;
        if (t >= 1) co_return;
    }
}

Routine Actions::Jump(Ref<Transform> t, Vector3 startPosition, Vector3 endPosition,
                      float jumpDuration, float jumpHeight) {
    float dt = 0;
    for (;;) {
        Advance(dt, Time::deltaTime(), jumpDuration);
        Vector3 position = Lerp(startPosition, endPosition, dt);
        // The arc takes the clamped progress, so a frame longer than the jump lands on the end
        // rather than somewhere along a second arc; sin(pi) is a hair below 0 and counts as 0.
        const float arc = std::sin(Mathf::PI * Mathf::Clamp01(dt));
        if (arc > 0) position.y += jumpHeight * arc;
        t->localPosition = position;
        co_await NextFrame;
        if (dt >= 1) co_return;
    }
}

Routine Actions::JumpTo(Ref<Transform> t, Vector3 startPosition, Vector3 endPosition,
                        float jumpDuration, float jumpHeight) {
    return Jump(std::move(t), startPosition, endPosition, jumpDuration, jumpHeight);
}

Routine Actions::Count(Ref<Text> text, int count, float duration) {
    float dt = 0;
    for (;;) {
        Advance(dt, Time::deltaTime(), duration);
        text->text = std::to_string(CountShown(count, dt));
        co_await NextFrame;
        if (dt >= 1) co_return;
    }
}

Routine Actions::DoShake(Ref<GameObject> g, float duration, float magnitude, float shakingSpeed) {
    float elapsed = 0;
    const Vector3 saved = g->transform()->localPosition;
    const float randomStart = Random::Range(-kShakeNoiseSpread, kShakeNoiseSpread);
    // With a zero duration the loop is skipped, so the division by duration below is not reached.
    while (elapsed < duration) {
        elapsed += Time::deltaTime();
        const float p = elapsed / duration;
        // Full strength for the first half, then a linear fade: p = 0.5 gives the whole magnitude,
        // 0.75 half of it and 1 nothing.
        const float strength = magnitude * (1 - Mathf::Clamp01(2 * p - 1));
        const double a = static_cast<double>(randomStart + p * shakingSpeed);
        // The two axes read the noise along different lines, so x and y do not simply move
        // together. Below, 2n - 1 turns a noise value of 0 into -strength, 0.5 into no offset and
        // 1 into +strength.
        const float nx = Util::Noise::GetNoise(a, 0, 0);
        const float ny = Util::Noise::GetNoise(0, a, 0);
        g->transform()->localPosition =
            Vector3((2 * nx - 1) * strength, (2 * ny - 1) * strength, saved.z);
        co_await NextFrame;
    }
    Transform* tr = g->transform();
    tr->localPosition = Lerp(tr->localPosition, saved, duration);
    co_await NextFrame;
}

// Has no end of its own, so an awaiting caller does not get past it; whoever starts it has to stop
// it. Scaling by the frame time keeps the turn per second independent of the frame rate.
Routine Actions::RotateAlways(Ref<GameObject> g, Vector3 rotateDirection, float speed) {
    for (;;) {
        g->transform()->Rotate(rotateDirection, speed * Time::deltaTime(), Transform::Space::Self);
        co_await NextFrame;
    }
}

// A single step and not a routine, so it has to be called each frame to keep turning. Both
// pointers are dereferenced at once and must not be null.
void Actions::RotateAgainstTarget(GameObject* obj, GameObject* target) {
    Transform* tr = obj->transform();
    const Vector3 direction = target->transform()->position() - tr->position();
    const Quaternion look = Quaternion::LookRotation(direction, Vector3::forward);
    // Dropping x and y leaves only the part of the look rotation about z, which keeps the object
    // in the plane.
    const Quaternion flat(0, 0, look.z, look.w);
    // A frame of 0.02 s gives 8 × 0.02 = 0.16 of the remaining turn, so the motion slows as it
    // nears the target.
    tr->SetRotation(Quaternion::Slerp(tr->rotation(), flat, kFaceTargetRate * Time::deltaTime()));
}
