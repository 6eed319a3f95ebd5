/*
 * Slows the game and brings it back through a coroutine timed in real seconds. Both public calls
 * stop a running recovery before they start another, so two never write the time scale at once.
 */
#include "Components/Helper/TimeManager.h"

#include "platform/Core/Time.h"
#include "platform/Math/Mathf.h"
#include "platform/Scene/TypeRegistry.h"

namespace {
const RegisterComponent<TimeManager> registration("TimeManager", 0, [](auto& t) {
    t.Field("slowdownFactor", &TimeManager::slowdownFactor);
    t.Field("slowdownLength", &TimeManager::slowdownLength);
    t.Method("DoSlowmotion", &TimeManager::DoSlowmotion);
    t.Method("StopSlowmotion", &TimeManager::StopSlowmotion);
});
}  // namespace

void TimeManager::Awake() {
    Instance.Claim(this);
}

void TimeManager::OnDestroy() {
    // Only a slowdown begun here and not yet recovered is undone; otherwise the time scale is left
    // as it is.
    if (!slowed_) return;
    Time::timeScale = 1;
    Time::fixedDeltaTime = kNormalFixedStep;
}

void TimeManager::DoSlowmotion(bool autoOff) {
    StopAllCoroutines();
    slowed_ = true;
    Time::timeScale = slowdownFactor;
    // The step shrinks with the time scale: 0.05 x 0.02 is 0.001 s of game time, which lasts 0.02
    // s of real time.
    Time::fixedDeltaTime = slowdownFactor * kNormalFixedStep;
    if (autoOff) StartCoroutine(IE_StopSlowmotion());
}

void TimeManager::StopSlowmotion() {
    StopAllCoroutines();
    StartCoroutine(IE_StopSlowmotion());
}

Routine TimeManager::IE_StopSlowmotion() {
    float t = 0;
    const float s0 = Time::timeScale;
    co_await waitForSecondsRealtime;
    Time::fixedDeltaTime = kNormalFixedStep;
    while (t < 1) {
        t += Time::unscaledDeltaTime() / kClimbSeconds;
        // From s0 = 0.05, half the climb gives 0.525. The last frame can carry t past 1, and the
        // clamp makes it end on exactly full speed.
        Time::timeScale = s0 + (1 - s0) * Mathf::Clamp01(t);
        co_await NextFrame;
    }
    slowed_ = false;
}
