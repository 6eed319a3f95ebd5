// TimeManager: slow motion. DoSlowmotion drops the time scale to `slowdownFactor` (physics keeps
// stepping 50 times per real second); the recovery waits 0.2 s of real time, then climbs the
// time scale linearly back to 1 over 0.4 s of real time, whatever the time scale.
#pragma once

#include "platform/Core/Component.h"
#include "platform/Core/Routine.h"
#include "platform/Core/RunState.h"

class TimeManager : public Component {
public:
    static constexpr float kNormalFixedStep = 0.02f;  // seconds
    static constexpr float kClimbSeconds = 0.4f;      // real time from s0 to 1

    // The first live instance; nothing reads it.
    static inline StaticInstance<TimeManager, InstanceClaim::FirstLiveWins> Instance;

    // The recovery's pause; made once, shared by every recovery.
    WaitForSecondsRealtime waitForSecondsRealtime{0.2f};
    float slowdownFactor = 0.05f;
    float slowdownLength = 2;  // kept for scenes that name it; nothing reads it

    // Slows the game now; with `autoOff` the recovery starts at once.
    void DoSlowmotion(bool autoOff);
    // Starts the recovery afresh from the current time scale.
    void StopSlowmotion();
    Routine IE_StopSlowmotion();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool slowed_ = false;  // from DoSlowmotion until a recovery reaches normal speed
};
