// The SDK call log: one complete JSON object per line, written as each call is made.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Core/Application.h"
#include "platform/Core/TempFolder.h"
#include "platform/Files/FolderLock.h"
#include "platform/Services/SdkCallLog.h"
#include "platform/Services/ServiceSettings.h"
#include "support/EngineTest.h"
#include "support/FileText.h"
#include "support/SdkCalls.h"

namespace {

namespace fs = std::filesystem;

class SdkCallLogTest : public EngineTest {};

TEST_F(SdkCallLogTest, EachCallIsALineOnDiskAtOnceAndInTheLog) {
    // Four steps of 0.125 s put the game time at 0.5, a value that a double holds exactly, so the
    // check below can compare for equality.
    Step(4);
    SdkCallLog::Append("analytics", "Initialize");
    {
        // Read while the engine is still running, so a line held back until shutdown would fail
        // here.
        std::ifstream in(SdkCallLog::path());
        std::string line;
        ASSERT_TRUE(std::getline(in, line)) << "flushed with the call";
    }
    // The text value holds a quote, which JSON must escape, and the byte 0xff, which cannot occur
    // in UTF-8. The quote has to come back unchanged and the byte as U+FFFD, the three bytes ef bf
    // bd.
    SdkCallLog::Append("social_network", "LogAppEvent", "free_gift_taken",
                       {{"coins", 25LL}, {"rare", true}, {"name", std::string("a\"b\xff")}});
    const auto calls = test_support::SdkCalls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0]["time"], 0.5);
    EXPECT_EQ(calls[0]["date"], "2026-03-14 09:26:53.000");
    EXPECT_EQ(calls[0]["sdk"], "analytics");
    // A call made without an event or parameters still reads as a null event and an object of
    // parameters, so a reader of the log can treat every line alike.
    EXPECT_TRUE(calls[0]["event"].is_null());
    EXPECT_TRUE(calls[0]["params"].is_object());
    EXPECT_EQ(calls[1]["event"], "free_gift_taken");
    EXPECT_EQ(calls[1]["params"]["coins"], 25);
    EXPECT_EQ(calls[1]["params"]["rare"], true);
    EXPECT_EQ(calls[1]["params"]["name"], "a\"b\xef\xbf\xbd") << "bad UTF-8 is replaced";
    EXPECT_TRUE(Logged("social_network: LogAppEvent free_gift_taken {"));
}

TEST_F(SdkCallLogTest, AFileThatCannotBeWrittenIsReportedOnce) {
    std::filesystem::create_directories(SdkCallLog::path());  // a folder in the file's place
    SdkCallLog::Append("analytics", "Initialize");
    SdkCallLog::Append("analytics", "Initialize");
    EXPECT_EQ(LoggedCount("cannot be written"), 1);
    EXPECT_EQ(LoggedCount("analytics: Initialize"), 2) << "the log still gets every call";
}

// Whatever stands in the file's place that is not a file of ours is left as it is, and so is
// anything it points to; the run says once what stood there.
TEST_F(SdkCallLogTest, ALinkOrAPipeInTheFilesPlaceIsRefusedNamingIt) {
    testutil::TempFolder outside;
    const fs::path victim = outside.path() / "victim.txt";
    const fs::path file = SdkCallLog::path();
    struct Planted {
        const char* what;
        std::function<void()> plant;
        const char* reason;
    };
    // Opening a pipe for writing normally waits until somebody reads it, so the pipe has to be
    // recognised without such a wait or the test would hang. The second link's target does not
    // exist, and opening it for creation would make the file outside.
    const Planted cases[] = {
        {"a link to a file outside", [&] { fs::create_symlink(victim, file); }, "is a link"},
        {"a link to a new file outside",
         [&] { fs::create_symlink(outside.path() / "new.jsonl", file); }, "is a link"},
        {"a pipe", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }, "is a pipe"}};
    for (const Planted& c : cases) {
        // The refusal is reported once per run, so each case needs a run of its own; the counts
        // below are per case as well.
        Restart();
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the link is planted.
        std::ofstream(victim) << "12345678";
        // Removes the link or pipe left by the case before, not what a link points to; a missing
        // file is no error.
        fs::remove(file);
        c.plant();
        SdkCallLog::Append("analytics", "Initialize");
        SdkCallLog::Append("analytics", "Initialize");
        EXPECT_EQ(test_support::FileText(victim), "12345678") << c.what;
        EXPECT_FALSE(fs::exists(outside.path() / "new.jsonl")) << c.what;
        EXPECT_EQ(LoggedCount("SDK call log " + file.string() + " cannot be written (" +
                              file.string() + ": " + c.reason),
                  1)
            << c.what;
        EXPECT_EQ(LoggedCount("analytics: Initialize"), 2) << c.what;
    }
}

// A second instance on the folder plays and logs its calls, but only the lock holder appends.
TEST_F(SdkCallLogTest, AnInstanceWithoutTheFoldersLockLogsItsCallsAndWritesNothing) {
    // Written while this instance holds the lock, so that there is a text to compare with later.
    SdkCallLog::Append("analytics", "Initialize");
    const std::string before = test_support::FileText(SdkCallLog::path());
    ASSERT_FALSE(before.empty());
    // Shutting down gives up the folder's lock; otherwise the test could not take it below.
    Engine::Shutdown();
    // An flock belongs to the opened file, not to the process, so this separate descriptor
    // conflicts with the engine's own and lets one process play both instances.
    const int other = ::open((dataDir / platform::FolderLock::kFileName).c_str(),
                             O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0) << "held as another running copy holds it";
    Restart();
    SdkCallLog::Append("social_network", "LogAppEvent", "free_gift_taken");
    SdkCallLog::Append("social_network", "LogAppEvent", "free_gift_taken");
    // Gives anything put off to a later frame 30 steps in which to reach the file, before it is
    // compared with the earlier text.
    Step(30);
    EXPECT_EQ(test_support::FileText(SdkCallLog::path()), before);
    EXPECT_EQ(LoggedCount("social_network: LogAppEvent free_gift_taken"), 2);
    EXPECT_EQ(LoggedCount("cannot be written (another instance of the game is using"), 1);
    ::close(other);
}

// Past the setting's size the file becomes analytics.1.jsonl and a new one begins: two files of
// whole lines, together the latest calls in order.
TEST_F(SdkCallLogTest, PastItsLimitTheFileBecomesTheOlderGeneration) {
    // 4 << 20 is 4,194,304 bytes. The fallback of 0 makes a missing setting fail here instead of
    // passing as the default.
    EXPECT_EQ(ServiceSettings::Number(SdkCallLog::kMaxBytesSetting, 0), 4 << 20)
        << "the shipped limit";
    // A small limit, so that 120 short calls are enough to go past it.
    ServiceSettings::Set(SdkCallLog::kMaxBytesSetting, 4096);
    for (int i = 0; i < 120; ++i)
        SdkCallLog::Append("analytics", "Track", "call " + std::to_string(i));
    const fs::path older = dataDir / "analytics.1.jsonl";
    ASSERT_TRUE(fs::exists(older));
    std::vector<int> order;
    // The older file is read first, so the numbers gathered from both should rise by one
    // throughout.
    for (const fs::path& file : {older, SdkCallLog::path()}) {
        EXPECT_LE(fs::file_size(file), 4096u) << file;
        std::istringstream lines(test_support::FileText(file));
        for (std::string line; std::getline(lines, line);) {
            // With exceptions turned off, a broken line parses to a discarded value, which is not
            // an object; a line cut at the change of files is caught this way.
            const auto call = nlohmann::json::parse(line, nullptr, false);
            ASSERT_TRUE(call.is_object()) << line;
            // Skips the five characters of "call ", so "call 37" gives 37.
            order.push_back(std::stoi(call["event"].get<std::string>().substr(5)));
        }
    }
    ASSERT_FALSE(order.empty());
    // The newest call must be present and the numbers without a gap. The first number is left
    // open, because the oldest calls may be gone after more than one change of files.
    EXPECT_EQ(order.back(), 119);
    for (size_t i = 1; i < order.size(); ++i) EXPECT_EQ(order[i], order[i - 1] + 1) << i;
    EXPECT_GT(order.size(), 30u) << "both generations are kept";
}

}  // namespace
