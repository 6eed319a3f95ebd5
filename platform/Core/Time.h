// Game time (scaled), real time and the fixed step. The front end or a test drives them through
// Engine::Step; nothing here reads a clock.
#pragma once

namespace platform::detail {
struct TimeDriver;
}

struct Time {
    // Settings.
    static inline float timeScale = 1.0f;               // 0 freezes game time; fixed steps stop too
    static inline float fixedDeltaTime = 0.02f;         // seconds of game time per fixed step
    static inline float maximumDeltaTime = 0.3333333f;  // a longer frame counts as this long

    // Read-outs of the current frame. During the fixed-step phase deltaTime() is fixedDeltaTime.
    static float deltaTime() { return deltaTime_; }
    static float unscaledDeltaTime() { return unscaledDeltaTime_; }
    static float time() { return static_cast<float>(time_); }
    static double timeAsDouble() { return time_; }
    static float unscaledTime() { return static_cast<float>(unscaledTime_); }
    static float realtimeSinceStartup() { return static_cast<float>(unscaledTime_); }
    static double realtimeAsDouble() { return unscaledTime_; }
    static float fixedTime() { return static_cast<float>(fixedTime_); }
    static int frameCount() { return frameCount_; }
    static bool inFixedTimeStep() { return inFixedStep_; }

private:
    friend struct platform::detail::TimeDriver;
    static inline float deltaTime_ = 0;
    static inline float unscaledDeltaTime_ = 0;
    static inline double time_ = 0;
    static inline double unscaledTime_ = 0;
    static inline double fixedTime_ = 0;
    static inline int frameCount_ = 0;
    static inline bool inFixedStep_ = false;
};

namespace platform::detail {
// The frame loop's side of Time (Engine::Init and Engine::Step only).
struct TimeDriver {
    // Every setting and read-out back to its start value.
    static void Reset();
    // A new frame of `frameTime` real seconds (finite, >= 0): the frame count, real time and game
    // time advance. Returns the frame's game-time step, min(frameTime, maximumDeltaTime) ×
    // timeScale (a negative scale counts as 0), or 0 while the game is paused (GamePause.h).
    static float AdvanceFrame(float frameTime);
    // Around one fixed step: fixed time advances by `step` (fixedDeltaTime when the frame's fixed
    // steps began) and deltaTime reads fixedDeltaTime; after it, deltaTime reads the frame's step
    // `frameDelta` again.
    static void BeginFixedStep(double step);
    static void EndFixedStep(float frameDelta);
};
}  // namespace platform::detail
