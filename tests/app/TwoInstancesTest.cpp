// Two copies of the game started on one data folder, each winning Level 0 headless: the first
// keeps the folder and saves, the second plays on without saving and says so at its start and in
// its exit status. The built executable is run, as a player would run it twice.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "FrontEnd.h"
#include "app/LevelWinScript.h"
#include "platform/Core/TempFolder.h"
#include "support/FileText.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;
// Generous: the sanitizer build runs the game many times slower.
constexpr auto kPatience = std::chrono::seconds(100);

// One running copy of the game, its output going to a file.
class Instance {
public:
    Instance(const std::vector<std::string>& args, const fs::path& output) {
        std::vector<std::string> all{QUORVANE_GAME_BINARY};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, output.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);
        started_ = posix_spawn(&pid_, argv[0], &files, nullptr, argv.data(), environ) == 0;
        posix_spawn_file_actions_destroy(&files);
    }
    ~Instance() {
        if (running()) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;

    bool started() const { return started_; }
    bool running() const { return started_ && !status_; }
    void Stop() const { ::kill(pid_, SIGTERM); }
    // The exit status once it has ended within the patience, else nothing.
    std::optional<int> Wait() {
        const auto until = Clock::now() + kPatience;
        while (running() && Clock::now() < until) {
            int raw = 0;
            if (::waitpid(pid_, &raw, WNOHANG) == pid_)
                status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return status_;
    }

private:
    pid_t pid_ = -1;
    bool started_ = false;
    std::optional<int> status_;
};

// The stored level, once the preference file holds one.
std::optional<int> StoredLevel(const fs::path& prefs) {
    if (!fs::exists(prefs)) return std::nullopt;
    const auto doc = nlohmann::json::parse(test_support::FileText(prefs), nullptr, false);
    if (doc.is_discarded()) return -1;  // never seen: the file is always whole
    const auto& values = doc.at("values");
    if (!values.contains("Level")) return std::nullopt;
    return values.at("Level").at("int").get<int>();
}

TEST(TwoInstancesTest, TheFirstKeepsTheFolderAndTheSecondSaysItsProgressWasNotSaved) {
    testutil::TempFolder temp;
    // The first wins Level 0 and stores Level 1; the second, starting on that, wins Level 1 and
    // would store Level 2: the file tells whose progress it holds.
    const fs::path winZero = temp.path() / "win0.txt", winOne = temp.path() / "win1.txt";
    ASSERT_TRUE(apptest::WriteLevelWin(0, winZero, temp.path() / "scratch"));
    ASSERT_TRUE(apptest::WriteLevelWin(1, winOne, temp.path() / "scratch"));
    const fs::path data = temp.path() / "data";
    const fs::path prefs = data / "prefs.json";
    auto args = [&](int frames, const fs::path& script) {
        return std::vector<std::string>{
            "--headless",
            "--frames",
            std::to_string(frames),
            "--frame-time",
            std::to_string(apptest::kScriptFrameTime),
            "--size",
            std::to_string(apptest::kWidth) + "x" + std::to_string(apptest::kHeight),
            "--data-dir",
            data.string(),
            "--input",
            script.string()};
    };

    // The first plays on until it is told to stop, so both run at once.
    Instance first(args(1000000, winZero), temp.path() / "first.log");
    ASSERT_TRUE(first.started());
    const auto until = Clock::now() + kPatience;
    while (StoredLevel(prefs) != 1 && first.running() && Clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_EQ(StoredLevel(prefs), 1) << "the first won and saved\n"
                                     << test_support::FileText(temp.path() / "first.log");
    const std::string firstResult = test_support::FileText(prefs);

    Instance second(args(apptest::kWonByFrame, winOne), temp.path() / "second.log");
    ASSERT_TRUE(second.started());
    EXPECT_EQ(second.Wait(), kExitNotSaved);
    const std::string said = test_support::FileText(temp.path() / "second.log");
    EXPECT_NE(said.find("another instance of the game is using " + data.string() +
                        "; the progress of this run will not be saved"),
              std::string::npos)
        << said;
    EXPECT_NE(said.find("LevelFinish: levelName: 1"), std::string::npos)
        << "the second won Level 1\n"
        << said;
    EXPECT_NE(said.find("quorvane: the progress of this run was not saved: another instance"),
              std::string::npos)
        << said;
    EXPECT_TRUE(first.running()) << "both ran at once";
    EXPECT_EQ(test_support::FileText(prefs), firstResult);

    first.Stop();
    EXPECT_EQ(first.Wait(), kExitOk) << test_support::FileText(temp.path() / "first.log");
    EXPECT_EQ(StoredLevel(prefs), 1) << "the file parses and holds the first one's win";
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(data)) names.insert(e.path().filename().string());
    // The SDK stand-ins' call log is appended to by both runs and the game services' record is
    // the first one's; nothing else may be left behind.
    EXPECT_EQ(names, (std::set<std::string>{"analytics.jsonl", "gameservices.json", "prefs.json",
                                            "quorvane.lock"}));
}

}  // namespace
