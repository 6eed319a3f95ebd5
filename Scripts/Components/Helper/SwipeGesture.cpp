/*
 * Records where and when button 0 goes down, and on release turns the difference into a length and
 * a speed. Check then decides whether that counts as a swipe and which direction it has. The press
 * is kept in fields because the release comes in a later frame, and the handler list is static, so
 * all instances raise the same event.
 */
#include "Components/Helper/SwipeGesture.h"

#include <cmath>

#include "Components/Helper/WarnOnce.h"
#include "platform/Core/RunState.h"
#include "platform/Core/Time.h"
#include "platform/Input/Input.h"
#include "platform/Math/Mathf.h"
#include "platform/Scene/TypeRegistry.h"

namespace {
const RegisterComponent<SwipeGesture> registration("SwipeGesture", 0, [](auto& t) {
    t.Field("startPos", &SwipeGesture::startPos);
    t.Field("endPos", &SwipeGesture::endPos);
    t.Field("startTime", &SwipeGesture::startTime);
    t.Field("endTime", &SwipeGesture::endTime);
    t.Field("minVelocity", &SwipeGesture::minVelocity);
    t.Field("minSwipeDistance", &SwipeGesture::minSwipeDistance);
    t.Field("mXAxis", &SwipeGesture::mXAxis);
    t.Field("mYAxis", &SwipeGesture::mYAxis);
    t.Field("angleRange", &SwipeGesture::angleRange);
});
const RunStatics resets{SwipeGesture::OnSwipe};

// The angle between two directions from the arc cosine of their dot product, in degrees.
float AngleBetween(Vector2 a, Vector2 b) {
    // Both directions must have length 1. Rounding can still push their dot product slightly past
    // 1, where the arc cosine has no value, hence the clamp.
    return std::acos(Mathf::Clamp(Vector2::Dot(a, b), -1.0f, 1.0f)) * Mathf::Rad2Deg;
}
}  // namespace

void SwipeGesture::Update() {
    if (OnSwipe.empty()) return;
    const Vector3 pointer = Input::mousePosition();
    if (Input::GetMouseButtonDown(0)) {
        startPos = {pointer.x, pointer.y};
        startTime = Time::time();
    } else if (Input::GetMouseButtonUp(0)) {
        endPos = {pointer.x, pointer.y};
        const Vector2 swipe = endPos - startPos;
        // Released without game time passing (paused) or without moving: no speed to judge.
        const float elapsed = Time::time() - startTime;
        if (elapsed <= 0 || swipe.sqrMagnitude() == 0) {
            WarnOnce(warned_, [&] {
                return "SwipeGesture on " + name() + ": a swipe without time or length";
            });
            return;
        }
        // A drag of 300 pixels in 0.2 s gives 1500 pixels per second, above the default minimum of
        // 500.
        Check(swipe.magnitude() / elapsed, swipe);
    }
}

void SwipeGesture::Check(float speed, Vector2 swipe) {
    // Stated as a negated condition so that a speed that is not a number is turned away too.
    if (!(speed > minVelocity && swipe.magnitude() > minSwipeDistance)) return;
    const Vector2 d = swipe.normalized();
    const float a = AngleBetween(d, mXAxis);
    // The horizontal axis is tried first, so it wins where an angleRange above 45 makes sectors
    // overlap. A swipe of (100, 50) is about 27 degrees off the x axis and goes right; (50, 100)
    // is about 63 degrees off and falls through to up.
    if (a < angleRange) {
        OnSwipe.Invoke("right", {0, 0, -90}, {0, 0, -90});
    } else if (180 - a < angleRange) {
        // The angle to the opposite direction is 180 minus this one, so one arc cosine serves both
        // ends of the axis.
        OnSwipe.Invoke("left", {0, 0, 90}, {0, 0, 90});
    } else {
        const float b = AngleBetween(d, mYAxis);
        if (b < angleRange)
            OnSwipe.Invoke("up", {90, 0, 0}, {0, 0, 0});
        else if (180 - b < angleRange)
            OnSwipe.Invoke("down", {-90, 0, 0}, {0, 0, 180});
    }
}
