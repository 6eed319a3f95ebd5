// Test fixture: a fresh application per test (engine state and every registered static reset),
// a temporary data folder, frames stepped with a fixed frame time, and the log capture. Brings
// the object model (objects, components, transforms, destroy, find, instantiate) with it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/Core/Log.h"
#include "platform/Core/SceneObjects.h"
#include "platform/Core/Transform.h"
#include "platform/Runtime/Engine.h"
#include "platform/Scene/Instantiate.h"

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Re-initialises the engine on a temporary assets folder that the test fills with WriteAsset.
    void UseTempAssets();
    // Writes a file under the current assets folder (e.g. "Scenes/Main.json").
    void WriteAsset(const std::string& relative, const std::string& content);
    // Restarts the application on the same data and assets folders (a player quitting and
    // coming back): statics reset, the preference store is read again from disk.
    void Restart();

    void Step(int frames = 1, float frameTime = 0.125f);
    // Steps at most `frames` frames until `done` holds; whether it holds at the end.
    bool StepUntil(const std::function<bool()>& done, int frames, float frameTime);
    // Steps at most `frames` frames until `done` holds, pausing 1 ms before each so a worker
    // thread gets on; whether it holds at the end.
    bool StepWhileWorkerRuns(const std::function<bool()>& done, int frames = 60000);
    static bool Logged(std::string_view text) { return LogCapture::Contains(text); }
    static int LoggedCount(std::string_view text) { return LogCapture::Count(text); }

    std::filesystem::path dataDir;
    std::filesystem::path assetsDir;

private:
    void Init();
    std::filesystem::path tempAssets_;
};
