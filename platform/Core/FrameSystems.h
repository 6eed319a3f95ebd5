// Frame systems: engine modules that run at fixed places of every frame (the input state, the UI
// event system, tweens, the renderer; platform/Runtime/Engine.h gives the order), and startups
// that run once at the end of every Engine::Init.
#pragma once

#include <functional>

enum class FramePhase { FixedStep, BeforeUpdate, Tweens, Render, EndOfFrame };

namespace platform {
// Systems run in their phase, in registration order. Register once, at static-init time.
void RegisterFrameSystem(FramePhase phase, std::function<void()> run);
// Runs at the end of every Engine::Init, once the assets folder is known (project settings
// files), in registration order. Register once, at static-init time.
void RegisterStartup(std::function<void()> startup);

namespace detail {
// Called by the frame loop. An exception of any type that escapes a system is logged and ends
// only that system's run.
void RunFrameSystems(FramePhase phase);
void RunStartups();
}  // namespace detail
}  // namespace platform
