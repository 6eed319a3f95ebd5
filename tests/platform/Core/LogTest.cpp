/*
 * Checks that log calls are stored in a shared static capture and, while echo is on, also written
 * to stderr. Debug adds the lines, and LogCapture hands them back whole, as texts or by substring
 * search. The tests also cover the size limit and logging from several threads.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/Core/Log.h"

namespace {

class LogTest : public ::testing::Test {
protected:
    // Besides dropping old lines, the reset must turn echo back on, because the stderr test never
    // does so itself although others switch it off.
    void SetUp() override { LogCapture::ResetForTests(); }
    void TearDown() override { LogCapture::ResetForTests(); }
};

TEST_F(LogTest, CapturesLevelAndExactText) {
    LogCapture::SetEcho(false);
    Debug::Log("Replacing Level 3");
    Debug::LogWarning("low on coins");
    Debug::LogError("rope missing");
    Debug::LogException(std::runtime_error("bad index"));

    const auto& lines = LogCapture::Lines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].level, LogLevel::Info);
    EXPECT_EQ(lines[0].text, "Replacing Level 3");
    EXPECT_EQ(lines[1].level, LogLevel::Warning);
    EXPECT_EQ(lines[1].text, "low on coins");  // no prefix in the capture
    EXPECT_EQ(lines[2].level, LogLevel::Error);
    EXPECT_EQ(lines[2].text, "rope missing");
    EXPECT_EQ(lines[3].level, LogLevel::Error);
    // Unlike the level prefixes, which appear only on stderr, "exception: " is part of the stored
    // text.
    EXPECT_EQ(lines[3].text, "exception: bad index");
    EXPECT_EQ(LogCapture::Texts(),
              (std::vector<std::string>{"Replacing Level 3", "low on coins", "rope missing",
                                        "exception: bad index"}));
}

TEST_F(LogTest, EchoesToStderrWithLevelPrefixes) {
    ::testing::internal::CaptureStderr();
    Debug::Log("plain");
    Debug::LogWarning("careful");
    Debug::LogError("broken");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "plain\nwarning: careful\nerror: broken\n");
}

TEST_F(LogTest, EchoOffStillCaptures) {
    LogCapture::SetEcho(false);
    ::testing::internal::CaptureStderr();
    Debug::LogError("quiet");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(LogCapture::Contains("quiet"));
}

TEST_F(LogTest, TextWithEmbeddedNulIsKeptWhole) {
    LogCapture::SetEcho(false);
    // The explicit length is needed: built from the literal alone, the string would stop at the
    // NUL and hold just "a".
    const std::string text("a\0b", 3);
    Debug::Log(text);
    ASSERT_EQ(LogCapture::Lines().size(), 1u);
    EXPECT_EQ(LogCapture::Lines()[0].text, text);
}

TEST_F(LogTest, CountAndContainsMatchSubstringsPerLine) {
    LogCapture::SetEcho(false);
    Debug::Log("Level 1 loaded");
    Debug::Log("Level 2 loaded, Level 2 ready");  // counts once
    Debug::LogWarning("no level");
    // Lines are counted, not occurrences, and case matters, so "no level" is left out.
    EXPECT_EQ(LogCapture::Count("Level"), 2);
    EXPECT_EQ(LogCapture::Count("loaded"), 2);
    EXPECT_EQ(LogCapture::Count("missing"), 0);
    EXPECT_TRUE(LogCapture::Contains("no level"));
    EXPECT_FALSE(LogCapture::Contains("Level 3"));
    LogCapture::Clear();
    EXPECT_TRUE(LogCapture::Lines().empty());
    EXPECT_FALSE(LogCapture::Contains("Level"));
}

TEST_F(LogTest, CaptureIsBoundedAndKeepsTheNewestLines) {
    LogCapture::SetEcho(false);
    // Enough lines to pass the limit several times, with an odd remainder so that the end does not
    // fall on a multiple of it.
    const int total = static_cast<int>(LogCapture::kMaxLines) * 3 + 123;
    for (int i = 0; i < total; ++i) Debug::Log("line " + std::to_string(i));
    const auto& lines = LogCapture::Lines();
    ASSERT_LE(lines.size(), LogCapture::kMaxLines);
    // Old lines may be dropped in blocks, so the capture can be up to a tenth below its limit.
    ASSERT_GE(lines.size(), LogCapture::kMaxLines * 9 / 10);
    // Contiguous and ending at the last line logged.
    const int first = total - static_cast<int>(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        ASSERT_EQ(lines[i].text, "line " + std::to_string(first + static_cast<int>(i)));
    }
}

TEST_F(LogTest, ConcurrentLoggingLosesNoLine) {
    LogCapture::SetEcho(false);
    constexpr int kThreads = 4;
    // The product of both constants must stay within LogCapture::kMaxLines, or trimming would drop
    // lines and look like a loss.
    constexpr int kPerThread = 500;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < kPerThread; ++i) Debug::Log("thread " + std::to_string(t));
        });
    }
    // All writers must have finished before Lines is read, since it gives a reference to the live
    // capture.
    for (auto& th : threads) th.join();
    EXPECT_EQ(LogCapture::Lines().size(), static_cast<std::size_t>(kThreads * kPerThread));
    for (int t = 0; t < kThreads; ++t) {
        // Matching is by substring, so this works only while thread numbers have one digit:
        // "thread 1" would also match "thread 10".
        EXPECT_EQ(LogCapture::Count("thread " + std::to_string(t)), kPerThread);
    }
}

}  // namespace
