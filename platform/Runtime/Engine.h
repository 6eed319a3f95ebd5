// Engine: the frame loop that composes the engine modules, and the start of a fresh application
// (the reset that tests use).
//
// One call of Engine::Step(frameTime) runs, in this order:
//   1. time advance     frame count + 1; real time += frameTime; game time += min(frameTime,
//                       Time::maximumDeltaTime) × Time::timeScale (nothing while a GamePause
//                       is held, platform/Core/GamePause.h)
//   2. fixed steps      while a whole Time::fixedDeltaTime of game time is pending: FixedUpdate,
//                       the FixedStep systems (the rope solver), routines waiting for the fixed
//                       step
//   3. BeforeUpdate     systems (input state for this frame, the UI event system)
//   4. Start            pending Starts, by execution order then creation order
//   5. Update
//   6. routines         those waiting for the next frame, for seconds (game or real time) or for a
//                       predicate, in start order; a routine that ends resumes its waiters at once
//   7. Tweens           systems (the tweening library)
//   8. LateUpdate
//   9. Render           systems (only when a renderer is attached)
//  10. end of frame     routines waiting for the end of the frame
//  11. clean-up         deferred destroys, then pending scene loads, then the preference store is
//                       written if a value changed during the frame
// An exception of any type that escapes a lifecycle call or a system is logged and ends only that
// call.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "platform/Core/FrameSystems.h"

class Engine {
public:
    struct Options {
        std::filesystem::path assetsDir = QUORVANE_ASSETS_DIR;
        // Empty: Application::persistentDataPath(); when that is empty too (no HOME and no
        // XDG_DATA_HOME), the preference store stays in memory and an error is logged.
        std::filesystem::path dataDir;
        bool echoLog = true;
    };

    // Starts a fresh application: every engine module and every registered static is reset,
    // the build list is read from assetsDir and the preference store is opened in dataDir.
    // Returns false (and logs why) when the build list cannot be read; the engine still runs.
    static bool Init(const Options& options);
    // Unloads every scene (OnDisable/OnDestroy run) and writes the preference store. Returns
    // false, with the reason in *unsaved, when changes of the run did not reach the disk (another
    // instance holds the data folder, the last write failed, there is no data folder).
    static bool Shutdown(std::string* unsaved = nullptr);
    static bool initialised();

    // Loads build index 0 at once (no frame needs to pass).
    static bool LoadFirstScene();
    static void Step(float frameTime);

    // The same as platform::RegisterFrameSystem (platform/Core/FrameSystems.h).
    static void RegisterSystem(FramePhase phase, std::function<void()> run);
    // The same as platform::RegisterRunReset (platform/Core/RunState.h): runs at the start of
    // every Init, so that statics that outlive scene loads start fresh for every test.
    static void RegisterReset(std::function<void()> reset);
    // The same as platform::RegisterStartup (platform/Core/FrameSystems.h).
    static void RegisterStartup(std::function<void()> startup);

    // The same as platform::AssetsDir (platform/Core/AssetsDir.h).
    static const std::filesystem::path& assetsDir();
    // Objects of loaded scenes (templates not counted).
    static int loadedObjectCount();
};
