// Game time (scaled), real time and the fixed step. The front end or a test drives them through
// Engine::Step; nothing here reads a clock.
#pragma once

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
    friend class Engine;
    static void ResetForTests();
    static inline float deltaTime_ = 0;
    static inline float unscaledDeltaTime_ = 0;
    static inline double time_ = 0;
    static inline double unscaledTime_ = 0;
    static inline double fixedTime_ = 0;
    static inline int frameCount_ = 0;
    static inline bool inFixedStep_ = false;
};
