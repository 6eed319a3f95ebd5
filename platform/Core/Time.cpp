/*
 * Keeps the clock values behind Time: AdvanceFrame sets the frame's delta, BeginFixedStep
 * overwrites it, and EndFixedStep puts back the value its caller kept.
 */
#include "platform/Core/Time.h"

#include <algorithm>

#include "platform/Core/GamePause.h"

namespace platform::detail {

void TimeDriver::Reset() {
    Time::timeScale = 1.0f;
    Time::fixedDeltaTime = 0.02f;
    Time::maximumDeltaTime = 0.3333333f;
    Time::deltaTime_ = 0;
    Time::unscaledDeltaTime_ = 0;
    Time::time_ = 0;
    Time::unscaledTime_ = 0;
    Time::fixedTime_ = 0;
    Time::frameCount_ = 0;
    Time::inFixedStep_ = false;
}

float TimeDriver::AdvanceFrame(float frameTime) {
    Time::frameCount_++;
    Time::unscaledDeltaTime_ = frameTime;
    Time::unscaledTime_ += static_cast<double>(frameTime);
    // The cap applies before the scale, so a 0.5 s frame at timeScale 2 gives about 0.667 s.
    float dt = GamePause::active()
                   ? 0.0f
                   : std::min(frameTime, Time::maximumDeltaTime) * std::max(0.0f, Time::timeScale);
    Time::deltaTime_ = dt;
    Time::time_ += static_cast<double>(dt);
    return dt;
}

void TimeDriver::BeginFixedStep(double step) {
    Time::fixedTime_ += step;
    Time::inFixedStep_ = true;
    // Read anew at each step, so a changed fixedDeltaTime shows here at once, while fixedTime_
    // still advances by the caller's `step`.
    Time::deltaTime_ = Time::fixedDeltaTime;
}

void TimeDriver::EndFixedStep(float frameDelta) {
    Time::inFixedStep_ = false;
    Time::deltaTime_ = frameDelta;
}

}  // namespace platform::detail
