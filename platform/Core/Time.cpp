#include "platform/Core/Time.h"

void Time::ResetForTests() {
    timeScale = 1.0f;
    fixedDeltaTime = 0.02f;
    maximumDeltaTime = 0.3333333f;
    deltaTime_ = 0;
    unscaledDeltaTime_ = 0;
    time_ = 0;
    unscaledTime_ = 0;
    fixedTime_ = 0;
    frameCount_ = 0;
    inFixedStep_ = false;
}
