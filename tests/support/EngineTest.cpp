/*
 * Starts and stops the engine around each test, on a new data folder and a fixed clock. Init reads
 * the two folder members, so they must be set before it runs. UseTempAssets and Restart both shut
 * the engine down and call Init again, and the data folder survives that until TearDown.
 * WriteAsset writes into the current assets folder, so UseTempAssets has to come first.
 */
#include "support/EngineTest.h"

#include <chrono>
#include <fstream>
#include <random>
#include <thread>

#include "platform/Core/Clock.h"

namespace {
std::filesystem::path MakeTempDir(const std::string& prefix) {
    static std::mt19937_64 gen(std::random_device{}());
    auto dir =
        std::filesystem::temp_directory_path() / (prefix + std::to_string(gen() % 1000000000ULL));
    std::filesystem::create_directories(dir);
    return dir;
}
}  // namespace

void EngineTest::SetUp() {
    dataDir = MakeTempDir("quorvane-data-");
    assetsDir = QUORVANE_ASSETS_DIR;
    Init();
}

void EngineTest::TearDown() {
    Engine::Shutdown();
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing.
    std::filesystem::remove_all(dataDir, ec);
    if (!tempAssets_.empty()) std::filesystem::remove_all(tempAssets_, ec);
}

void EngineTest::Init() {
    Engine::Options options;
    options.assetsDir = assetsDir;
    options.dataDir = dataDir;
    options.echoLog = false;
    Engine::Init(options);
    // A known local time, so nothing in a test reads the real clock by accident.
    Clock::SetFixed(DateTime(2026, 3, 14, 9, 26, 53));
}

void EngineTest::UseTempAssets() {
    // A second call reuses the folder and the files already in it.
    if (tempAssets_.empty()) tempAssets_ = MakeTempDir("quorvane-assets-");
    assetsDir = tempAssets_;
    Engine::Shutdown();
    Init();
}

void EngineTest::WriteAsset(const std::string& relative, const std::string& content) {
    auto file = assetsDir / relative;
    std::filesystem::create_directories(file.parent_path());
    // The temporary stream closes at the end of the statement, so the content can be read right
    // after.
    std::ofstream(file) << content;
}

void EngineTest::Restart() {
    Engine::Shutdown();
    Init();
}

void EngineTest::Step(int frames, float frameTime) {
    for (int i = 0; i < frames; ++i) Engine::Step(frameTime);
}

bool EngineTest::StepUntil(const std::function<bool()>& done, int frames, float frameTime) {
    for (int i = 0; i < frames && !done(); ++i) Engine::Step(frameTime);
    // Checked again because the last step may have met the condition.
    return done();
}

bool EngineTest::StepWhileWorkerRuns(const std::function<bool()>& done, int frames) {
    for (int i = 0; i < frames && !done(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        Step();
    }
    return done();
}
