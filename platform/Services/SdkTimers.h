// SdkTimers: the delayed calls of the SDK stand-ins. Delays are real (unscaled) time, as an
// outside SDK does not stop when the game's time scale does. Calls are delivered on the engine
// thread in the frame loop's BeforeUpdate phase (before the frame's Starts and Updates): each in
// the first such phase, after the one it was scheduled in, whose real time has reached its due
// time; calls due in the same frame run in due order, then in scheduling order. Every Init
// forgets the pending calls.
#pragma once

#include <cstdint>
#include <functional>

struct SdkTimers {
    using Id = uint64_t;  // 0 is never handed out

    static Id After(double seconds, std::function<void()> call);
    static void Cancel(Id id);
    static int pending();
};
