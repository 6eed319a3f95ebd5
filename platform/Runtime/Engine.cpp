/*
 * Runs the application's whole life: Init resets the shared modules and starts a fresh world, Step
 * advances it by one frame, and Shutdown takes it down and reports preferences that were not
 * saved. The only state kept here is the fixed-step remainder carried between frames and a flag
 * that Init sets and Shutdown clears. Init has to come before LoadFirstScene and Step, because it
 * starts the world and reads the build list they work on.
 */
#include "platform/Runtime/Engine.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/Core/Application.h"
#include "platform/Core/AssetsDir.h"
#include "platform/Core/Clock.h"
#include "platform/Core/Log.h"
#include "platform/Core/Random.h"
#include "platform/Core/Routine.h"
#include "platform/Core/RunState.h"
#include "platform/Core/Time.h"
#include "platform/Core/detail/Lifecycle.h"
#include "platform/Core/detail/World.h"
#include "platform/Prefs/PlayerPrefs.h"
#include "platform/Scene/detail/SceneLoading.h"

using namespace platform::detail;

namespace {
// Game time (s) that no fixed step has used yet. With a step of 0.02 and a frame of 0.05, two
// steps run and 0.01 waits for the next frame.
double fixedAccumulator = 0;
bool engineInitialised = false;
}  // namespace

void Engine::RegisterSystem(FramePhase phase, std::function<void()> run) {
    platform::RegisterFrameSystem(phase, std::move(run));
}

void Engine::RegisterReset(std::function<void()> reset) {
    platform::RegisterRunReset(std::move(reset));
}

void Engine::RegisterStartup(std::function<void()> startup) {
    platform::RegisterStartup(std::move(startup));
}

bool Engine::initialised() {
    return engineInitialised;
}

bool Engine::Init(const Options& options) {
    if (HasWorld()) {
        // Unload quietly: a test that failed half-way must not leak into the next one.
        routines::Reset();
        DiscardWorld();
    }
    ResetScenes();
    // Cleared ahead of the steps that can log errors (no data folder, bad build list), so this
    // call does not wipe their messages.
    LogCapture::Clear();
    LogCapture::SetEcho(options.echoLog);
    TimeDriver::Reset();
    Random::ResetForTests();
    Clock::ResetForTests();
    Clock::UseSystemClock();  // the fixture fixes it for tests
    Application::ResetForTests();
    PlayerPrefs::ResetForTests();
    ResetResources();
    fixedAccumulator = 0;
    platform::ResetRunState();

    StartWorld();
    platform::detail::SetAssetsDir(options.assetsDir);
    if (!options.dataDir.empty()) Application::SetPersistentDataPath(options.dataDir);
    if (const std::filesystem::path data = Application::persistentDataPath(); !data.empty())
        PlayerPrefs::Open(data / PlayerPrefs::kFileName);
    else
        Debug::LogError(
            "no data folder (neither XDG_DATA_HOME nor HOME is set): progress is kept "
            "in memory only");
    engineInitialised = true;
    // Kept instead of returned at once: the startups run even when the build list cannot be read.
    bool buildList = ReadBuildList();
    RunStartups();
    return buildList;
}

bool Engine::Shutdown(std::string* unsaved) {
    if (!HasWorld()) return true;
    std::vector<GameObject*> roots;
    for (auto& s : world().scenes) roots.insert(roots.end(), s.roots.begin(), s.roots.end());
    DestroyTrees(roots);
    FreeDead();
    routines::Reset();
    // Comes after the trees are destroyed, so values that objects store while they go down are
    // written too.
    PlayerPrefs::FlushIfChanged();  // an unchanged store never overwrites the file
    const std::string lost = PlayerPrefs::Close();
    ResetResources();
    DiscardWorld();
    ResetScenes();
    engineInitialised = false;
    if (unsaved) *unsaved = lost;
    return lost.empty();
}

const std::filesystem::path& Engine::assetsDir() {
    return platform::AssetsDir();
}

int Engine::loadedObjectCount() {
    return LoadedObjectCount();
}

bool Engine::LoadFirstScene() {
    return LoadSceneNow(0, false);
}

void Engine::Step(float frameTime) {
    // A NaN let through here would stay in fixedAccumulator and stop the fixed steps of later
    // frames.
    if (!std::isfinite(frameTime) || frameTime < 0) frameTime = 0;

    const float dt = TimeDriver::AdvanceFrame(frameTime);  // 1

    // 2. fixed steps
    fixedAccumulator += static_cast<double>(dt);
    // Read once per frame, so a change made during a fixed step counts from the next frame.
    const double step = static_cast<double>(Time::fixedDeltaTime);
    if (step > 0) {
        // The tolerance absorbs float rounding: 0.01999995 pending still runs a 0.02 step and
        // leaves -0.00000005, which the clamp after the loop turns into 0.
        while (fixedAccumulator + 1e-7 >= step) {
            fixedAccumulator -= step;
            TimeDriver::BeginFixedStep(step);
            RunFixedUpdates();
            RunFrameSystems(FramePhase::FixedStep);
            routines::ResumeFixedStep();
            TimeDriver::EndFixedStep(dt);
        }
    }
    if (fixedAccumulator < 0) fixedAccumulator = 0;

    RunFrameSystems(FramePhase::BeforeUpdate);  // 3
    RunStarts();                                // 4
    RunUpdates();                               // 5
    routines::ResumeFrame();                    // 6
    RunFrameSystems(FramePhase::Tweens);        // 7
    RunLateUpdates();                           // 8
    RunFrameSystems(FramePhase::Render);        // 9
    routines::ResumeEndOfFrame();               // 10
    RunFrameSystems(FramePhase::EndOfFrame);

    // 11. clean-up
    RunDueDestroys();
    ProcessPendingLoads();
    // Runs after the loads, so changes made while a new scene wakes are written in the same frame.
    PlayerPrefs::FlushIfChanged();
    FreeDead();
}
