// The SDK call log: one complete JSON object per line, written as each call is made.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/Core/Application.h"
#include "platform/Services/SdkCallLog.h"
#include "support/EngineTest.h"
#include "support/SdkCalls.h"

namespace {

// Appends calls and checks both places they must reach: the file at SdkCallLog::path(), parsed
// back as JSON by SdkCalls(), and the engine log. The file may fail, and the second test shows
// that the engine log then still carries the calls.
class SdkCallLogTest : public EngineTest {};

TEST_F(SdkCallLogTest, EachCallIsALineOnDiskAtOnceAndInTheLog) {
    // Four frames of 0.125 s give the time 0.5 expected below.
    Step(4);
    SdkCallLog::Append("analytics", "Initialize");
    {
        std::ifstream in(SdkCallLog::path());
        std::string line;
        ASSERT_TRUE(std::getline(in, line)) << "flushed with the call";
    }
    // The lone byte 0xFF is not valid UTF-8 and comes back as U+FFFD, whose three bytes are EF BF
    // BD; the quote must survive escaping.
    SdkCallLog::Append("social_network", "LogAppEvent", "free_gift_taken",
                       {{"coins", 25LL}, {"rare", true}, {"name", std::string("a\"b\xff")}});
    const auto calls = test_support::SdkCalls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0]["time"], 0.5);
    EXPECT_EQ(calls[0]["date"], "2026-03-14 09:26:53.000");
    EXPECT_EQ(calls[0]["sdk"], "analytics");
    // Without an event the key is still there as null, while params is an object even when none
    // are given.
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

}  // namespace
