// The front end refuses bad options and files before the run, naming them, and its exit status
// says whether the progress of the run reached the disk.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "FrontEnd.h"
#include "app/LevelWinScript.h"
#include "platform/Core/Log.h"
#include "platform/Core/TempFolder.h"
#include "support/ScopedEnv.h"

namespace fs = std::filesystem;
using test_support::ScopedEnv;

namespace {

// Drives the front end inside the test process at its two entry points: ParseCommandLine for what
// can be refused from the words alone, RunGame for what shows only when a run starts or ends.
// Parse turns a list of words into an argv, and the fixture supplies a five-frame headless run
// whose data stays in a temporary folder. The tests then compare the exit status with the text on
// stderr. Options are filled in place, so a test can parse further words over a set it has already
// used.
int Parse(std::vector<std::string> args, FrontEndOptions& options) {
    // The program name goes in before any pointer is taken: a later insert could move the strings
    // and leave argv pointing at freed memory. The pointers last only as long as this call's own
    // copy of args.
    args.insert(args.begin(), "quorvane");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    return ParseCommandLine(static_cast<int>(argv.size()), argv.data(), options);
}

class FrontEndTest : public ::testing::Test {
protected:
    FrontEndOptions Headless() {
        FrontEndOptions o;
        o.headless = true;
        o.frames = 5;
        o.dataDir = (temp_.path() / "data").string();
        return o;
    }
    // Runs the game and returns its exit status; what it printed is in `printed`.
    int Run(const FrontEndOptions& o) {
        ::testing::internal::CaptureStderr();
        const int status = RunGame(o);
        printed = ::testing::internal::GetCapturedStderr();
        return status;
    }
    testutil::TempFolder temp_;
    std::string printed;
};

TEST_F(FrontEndTest, EmptyFolderAndFileNamesAreRefused) {
    for (const char* option : {"--data-dir", "--assets", "--input", "--screenshot"}) {
        FrontEndOptions o;
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(Parse({option, ""}, o), kExitBadOptions) << option;
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find(std::string(option) + " wants a "), std::string::npos) << said;
        EXPECT_NE(said.find("got ''"), std::string::npos) << said;
    }
}

TEST_F(FrontEndTest, ASceneOutsideTheBuildListIsRefusedBeforeTheRun) {
    FrontEndOptions o = Headless();
    // A negative number fails in the parser, while 99 parses and is refused only by RunGame, which
    // compares it with the build list.
    EXPECT_EQ(Parse({"--scene", "-1"}, o), kExitBadOptions);
    ASSERT_EQ(Parse({"--scene", "99"}, o), 0);
    EXPECT_EQ(Run(o), kExitBadOptions);
    EXPECT_NE(printed.find("--scene 99 is not in the build list"), std::string::npos) << printed;
    // Parses over the same options, replacing 99, so the scene number alone turns the refusal into
    // a normal run.
    ASSERT_EQ(Parse({"--scene", "2"}, o), 0);
    EXPECT_EQ(Run(o), kExitOk) << printed;
}

// A level scene has no controller of its own: it is refused, and the message lists the screens.
TEST_F(FrontEndTest, ALevelSceneIsRefusedNamingTheScreens) {
    struct Case {
        const char* index;
        const char* level;
    };
    for (const Case& c : {Case{"3", "\"Level 0\""}, Case{"42", "\"Level 39\""},
                          Case{"43", "\"Level Boss 0\""}, Case{"52", "\"Level Challenge 4\""}}) {
        FrontEndOptions o = Headless();
        ASSERT_EQ(Parse({"--scene", c.index}, o), 0);
        EXPECT_EQ(Run(o), kExitBadOptions) << c.index << ": " << printed;
        EXPECT_NE(
            printed.find(std::string("--scene ") + c.index + " is the level scene " + c.level),
            std::string::npos)
            << printed;
        EXPECT_NE(printed.find("the screens are 0 (Main), 1 (Menu), 2 (Showcase)\n"),
                  std::string::npos)
            << printed;
        EXPECT_EQ(printed.find("destroyed"), std::string::npos) << printed;
    }
}

// One refused file: `what` labels a failure, and `reason` is a part of the message that must be
// printed. `file` owns its text because some cases are built from temporary strings.
struct BadInput {
    const char* what;
    std::string file;
    const char* reason;
};

TEST_F(FrontEndTest, AnInputThatIsNotAScriptEndsTheRunNamingTheFile) {
    // Nothing ever writes to this pipe, so a plain blocking open for reading would hang the test
    // instead of failing it.
    const fs::path fifo = temp_.path() / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path huge = temp_.path() / "huge.txt";
    std::ofstream(huge) << "0 key Escape\n";
    // The size becomes 4194304 + 1 bytes, one past the limit. The file begins with a valid event
    // line, so its beginning gives no cause for refusal.
    fs::resize_file(huge, (4u << 20) + 1);  // an endless file, as far as a reader can tell
    const BadInput cases[] = {
        {"a folder", "/", "input script /: is a folder, not a file"},
        {"a device", "/dev/zero", "input script /dev/zero: is a device, not a file"},
        {"a pipe", fifo.string(), "pipe: is a pipe, not a file"},
        {"too large", huge.string(), "huge.txt: is larger than 4 MiB"},
        {"missing", (temp_.path() / "absent.txt").string(), "absent.txt: no such file"}};
    for (const BadInput& c : cases) {
        FrontEndOptions o = Headless();
        o.inputScript = c.file;
        EXPECT_EQ(Run(o), kExitBadOptions) << c.what;
        EXPECT_NE(printed.find(c.reason), std::string::npos) << c.what << ": " << printed;
    }
}

TEST_F(FrontEndTest, WithoutAnyDataFolderTheGameRefusesToStart) {
    const ScopedEnv xdg("XDG_DATA_HOME", std::nullopt);
    const ScopedEnv home("HOME", std::nullopt);
    FrontEndOptions o = Headless();
    // Clears the folder that Headless filled in; with the two variables gone as well, nothing
    // names a place for the data.
    o.dataDir.clear();
    EXPECT_EQ(Run(o), kExitBadOptions);
    EXPECT_NE(printed.find("no folder for saved data"), std::string::npos) << printed;
    EXPECT_NE(printed.find("--data-dir"), std::string::npos) << printed;

    // A data folder that is a file is refused too.
    std::ofstream(temp_.path() / "file") << "x";
    o.dataDir = (temp_.path() / "file").string();
    EXPECT_EQ(Run(o), kExitBadOptions);
    EXPECT_NE(printed.find("is not a folder"), std::string::npos) << printed;
}

// The exit status of a run that wins Level 0: 0 when the win reached the disk, 3 when the disk
// refused it (a file-size limit of a few bytes stands in for a full disk).
TEST_F(FrontEndTest, TheExitStatusSaysWhenTheProgressWasNotSaved) {
    const fs::path script = temp_.path() / "win.txt";
    // The script is worked out on a scratch folder of its own, so both runs below start from fresh
    // data.
    ASSERT_TRUE(apptest::WriteLevelWin(0, script, temp_.path() / "scratch"));
    for (const bool diskFull : {false, true}) {
        FrontEndOptions o = Headless();
        o.dataDir = (temp_.path() / (diskFull ? "full" : "roomy")).string();
        o.inputScript = script.string();
        o.frames = apptest::kWonByFrame;
        // Frame time and size must be those the script was made for: its events are tied to frame
        // numbers and its positions to pixels of that screen.
        o.frameTime = apptest::kScriptFrameTime;
        o.width = apptest::kWidth;
        o.height = apptest::kHeight;
        rlimit old{};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
        // Writing past the limit raises SIGXFSZ, which by default ends the process. Ignored, it
        // lets the write fail with an error the game can report.
        const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
        if (diskFull) {
            rlimit tiny = old;
            // Only the soft limit drops to 16 bytes. The hard limit stays as it was, so the old
            // value can be put back without special rights.
            tiny.rlim_cur = 16;
            ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tiny), 0);
        }
        const int status = RunGame(o);  // stderr is not captured: that file would be limited too
        // Restored before the results are checked, since the limit holds for the whole process and
        // would also cut short files written by later tests.
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &old), 0);
        std::signal(SIGXFSZ, oldSignal);

        const fs::path prefs = fs::path(o.dataDir) / "prefs.json";
        if (diskFull) {
            EXPECT_EQ(status, kExitNotSaved);
            EXPECT_TRUE(LogCapture::Contains("could not save " + prefs.string()));
            // Not even a file cut off at 16 bytes may be left under the final name.
            EXPECT_FALSE(fs::exists(prefs));
        } else {
            EXPECT_EQ(status, kExitOk);
            std::ifstream in(prefs);
            // A missing file or key makes the JSON library throw, which also fails the test. The 1
            // is the level after the one won.
            EXPECT_EQ(nlohmann::json::parse(in).at("values").at("Level").at("int"), 1)
                << "the script wins Level 0";
        }
    }
}

// A lock file that cannot be locked tells nothing about other instances: the run plays as a
// second instance does, keeps its progress in memory, says so and ends with status 3, leaving
// the saved progress as it was.
TEST_F(FrontEndTest, ALockThatCannotBeTakenRunsTheGameAsASecondInstance) {
    const fs::path script = temp_.path() / "win.txt";
    ASSERT_TRUE(apptest::WriteLevelWin(0, script, temp_.path() / "scratch"));
    const fs::path data = temp_.path() / "data";
    fs::create_directories(data / "quorvane.lock");  // a folder in its place
    const std::string saved = R"({"format": 1, "values": {"Coins": {"int": 40}}})";
    std::ofstream(data / "prefs.json") << saved;

    FrontEndOptions o = Headless();
    o.inputScript = script.string();
    o.frames = apptest::kWonByFrame;
    o.frameTime = apptest::kScriptFrameTime;
    o.width = apptest::kWidth;
    o.height = apptest::kHeight;
    LogCapture::Clear();
    EXPECT_EQ(Run(o), kExitNotSaved);
    const std::string lockFile = (data / "quorvane.lock").string();
    EXPECT_TRUE(LogCapture::Contains("cannot open the lock file " + lockFile));
    EXPECT_TRUE(LogCapture::Contains("the progress of this run will not be saved"));
    EXPECT_NE(printed.find("the progress of this run was not saved"), std::string::npos) << printed;
    std::ifstream in(data / "prefs.json");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), saved);
    EXPECT_TRUE(fs::is_directory(data / "quorvane.lock"));
}

// While another copy holds the folder, a run writes none of the folder's files: not the
// preferences, not the game-services record, not a line of the SDK call log.
TEST_F(FrontEndTest, ARunBesideAnotherInstanceLeavesEveryFileOfTheFolderAsItWas) {
    const fs::path data = temp_.path() / "data";
    fs::create_directories(data);
    const std::string saved = R"({"format": 1, "values": {"Coins": {"int": 40}}})";
    std::ofstream(data / "prefs.json") << saved;
    std::ofstream(data / "analytics.jsonl") << "{}\n";
    const int other = ::open((data / "quorvane.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0) << "held as another running copy holds it";

    FrontEndOptions o = Headless();
    o.frames = 240;  // the stand-ins start, sign in and load their ads meanwhile
    LogCapture::Clear();
    EXPECT_EQ(Run(o), kExitNotSaved) << printed;
    EXPECT_TRUE(LogCapture::Contains("social_network: Init")) << "calls are still logged";
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(data)) names.insert(e.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{"analytics.jsonl", "prefs.json", "quorvane.lock"}));
    std::ifstream prefs(data / "prefs.json"), calls(data / "analytics.jsonl");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(prefs), {}), saved);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(calls), {}), "{}\n");
    ::close(other);
}

}  // namespace
