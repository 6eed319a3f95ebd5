// The preference store through the frame loop: written at the end of a frame that changed it.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/Core/Application.h"
#include "platform/Prefs/PlayerPrefs.h"
#include "support/EngineTest.h"
#include "support/ScopedEnv.h"

namespace {

// Runs the preference store against real files in the fixture's data folder, using engine frames
// and restarts to separate what is in memory from what is on disk. Tests change values, step a
// frame so the store can save, then look at the file or restart and read the values back. Broken,
// unreadable and vanished storage is staged by altering the folder itself. The last test uses no
// fixture, so it starts and shuts down the engine on its own.
class PrefsFrameTest : public EngineTest {
protected:
    std::filesystem::path File() const { return dataDir / "prefs.json"; }
    // A file that cannot be opened reads as an empty string, so a search in it finds nothing.
    std::string Read() const {
        std::ifstream in(File());
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

TEST_F(PrefsFrameTest, ChangedValuesReachTheDiskAtTheEndOfTheFrameAndSurviveARestart) {
    PlayerPrefs::SetInt("Level", 4);
    PlayerPrefs::SetString("rope", "rope3");
    EXPECT_FALSE(std::filesystem::exists(File())) << "nothing is written mid-frame";
    Step();
    EXPECT_NE(Read().find("rope3"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(File().string() + ".tmp"));

    // With the file gone, a write by any of the next three frames would show up as a new file.
    std::filesystem::remove(File());
    Step(3);
    EXPECT_FALSE(std::filesystem::exists(File())) << "frames that change nothing write nothing";

    // Only Level changes here, yet rope is expected back after the restart: a save must hold the
    // whole store, not just the changed keys.
    PlayerPrefs::SetInt("Level", 5);
    Step();
    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("Level"), 5);
    EXPECT_EQ(PlayerPrefs::GetString("rope"), "rope3");
    EXPECT_FALSE(PlayerPrefs::HasKey("hearts"));
    EXPECT_EQ(PlayerPrefs::GetInt("hearts", 5), 5);
}

// A frame whose only change is a deletion writes the file; the key stays gone after a restart.
TEST_F(PrefsFrameTest, AKeyDeletedAloneInAFrameStaysDeletedAfterARestart) {
    PlayerPrefs::SetInt("Level", 4);
    PlayerPrefs::SetString("rope", "rope3");
    Step();
    Restart();
    ASSERT_TRUE(PlayerPrefs::HasKey("rope"));
    // Two frames without changes first, so that the deletion alone has to trigger the save.
    Step(2);
    PlayerPrefs::DeleteKey("rope");
    Step();
    EXPECT_EQ(Read().find("rope3"), std::string::npos) << Read();
    Restart();
    EXPECT_FALSE(PlayerPrefs::HasKey("rope"));
    EXPECT_EQ(PlayerPrefs::GetInt("Level"), 4);
}

TEST_F(PrefsFrameTest, ACorruptFileIsKeptAsideAndTheGameStartsWithAnEmptyStore) {
    std::filesystem::create_directories(dataDir);
    // The JSON stops before Level's value. The temporary stream closes at the end of this
    // statement, so the text is on disk before the restart.
    std::ofstream(File()) << "{\"format\": 1, \"values\": {\"Level\": ";
    Restart();
    EXPECT_TRUE(Logged("prefs.json"));
    EXPECT_EQ(PlayerPrefs::GetInt("Level"), 0);
    bool keptAside = false;
    for (auto& entry : std::filesystem::directory_iterator(dataDir))
        if (entry.path().filename().string().find("corrupt") != std::string::npos) keptAside = true;
    EXPECT_TRUE(keptAside);
    // The store must still be able to save after setting the broken file aside.
    PlayerPrefs::SetInt("Level", 1);
    Step();
    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("Level"), 1);
}

TEST_F(PrefsFrameTest, AFileThatCannotBeReadIsNeverWrittenOver) {
    std::filesystem::create_directories(File());  // in the way: not a file we can read
    Restart();
    EXPECT_TRUE(Logged("kept in memory only"));
    PlayerPrefs::SetInt("Level", 3);
    Step();
    EXPECT_EQ(PlayerPrefs::GetInt("Level"), 3);
    EXPECT_TRUE(std::filesystem::is_directory(File()));
}

TEST_F(PrefsFrameTest, ShutdownSaysWhenTheRunsProgressDidNotReachTheDisk) {
    PlayerPrefs::SetInt("Level", 1);
    Step();
    // A non-empty start value proves that a successful shutdown clears the string.
    std::string lost = "unset";
    EXPECT_TRUE(Engine::Shutdown(&lost));
    EXPECT_EQ(lost, "");

    Restart();
    std::filesystem::remove_all(dataDir);  // the disk refuses every write from now on
    PlayerPrefs::SetInt("Level", 2);
    Step();
    EXPECT_TRUE(Logged("could not save"));
    EXPECT_FALSE(Engine::Shutdown(&lost));
    EXPECT_NE(lost.find("could not save " + File().string()), std::string::npos) << lost;
    Restart();  // for the fixture's own shutdown
}

TEST(PrefsWithoutDataFolder, StayInMemoryAndShutdownSaysSo) {
    const test_support::ScopedEnv xdg("XDG_DATA_HOME", std::nullopt);
    const test_support::ScopedEnv home("HOME", std::nullopt);
    // An empty data path joined with the file name would give a relative path, which lands in this
    // folder.
    const auto before = std::filesystem::current_path();
    Engine::Options options;
    options.echoLog = false;
    Engine::Init(options);
    EXPECT_TRUE(LogCapture::Contains("no data folder"));
    EXPECT_TRUE(Application::persistentDataPath().empty());
    PlayerPrefs::SetInt("Level", 2);
    Engine::Step(0.125f);
    EXPECT_EQ(PlayerPrefs::GetInt("Level"), 2);
    EXPECT_FALSE(std::filesystem::exists(before / "prefs.json")) << "never a relative file";
    std::string lost;
    EXPECT_FALSE(Engine::Shutdown(&lost));
    EXPECT_FALSE(lost.empty());
}

}  // namespace
