// --stats: the frame times by part and the peak memory that a run prints at its end.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <regex>
#include <string>
#include <vector>

#include "FrameStats.h"
#include "FrontEnd.h"
#include "platform/Core/TempFolder.h"

namespace {

// Feeds known sample series to FrameTimes and compares its count, mean, 95th percentile and worst
// value with figures worked out by hand, then checks the report that whole headless runs print.
// The fixture plays 30 frames through RunGame and returns what went to standard output, and the
// run tests pick figures out of that text with regular expressions. So they depend on the wording
// and spacing of the report as well as on its numbers. The last test covers the command-line
// switch alone.
struct TimesCase {
    const char* what;
    std::vector<double> samples;  // seconds
    double mean, p95, worst;
};

TEST(FrameTimes, MeanP95AndWorstOfASeries) {
    std::vector<double> ramp;  // 1 ms .. 100 ms, one each
    for (int i = 1; i <= 100; ++i) ramp.push_back(i * 1e-3);
    // The pair sits on either side of the 95 % rank. With 95 fast samples of 100 the 95th in order
    // is still 1 ms; with 94 it is already 50 ms. The means follow directly: (95 × 1 + 5 × 50) /
    // 100 = 3.45 ms.
    std::vector<double> fewSlow(95, 1e-3), moreSlow(94, 1e-3);
    fewSlow.insert(fewSlow.end(), 5, 50e-3);
    moreSlow.insert(moreSlow.end(), 6, 50e-3);
    const TimesCase cases[] = {
        {"no frames", {}, 0, 0, 0},
        {"one frame", {2e-3}, 2e-3, 2e-3, 2e-3},
        {"a ramp", ramp, 50.5e-3, 95e-3, 100e-3},
        {"5 % slow: p95 is still fast", fewSlow, 3.45e-3, 1e-3, 50e-3},
        {"6 % slow: p95 is slow", moreSlow, 3.94e-3, 50e-3, 50e-3},
        {"below the first bucket", {1e-9, 1e-9}, 1e-9, 1e-9, 1e-9},
        {"beyond the last bucket", {500.0}, 500.0, 500.0, 500.0},
        {"a clock that went back counts as 0",
         {-1.0, std::numeric_limits<double>::quiet_NaN(), 4e-3},
         4e-3 / 3,
         4e-3,
         4e-3},
    };
    for (const TimesCase& c : cases) {
        SCOPED_TRACE(c.what);
        FrameTimes t;
        for (double s : c.samples) t.Add(s);
        // Samples counted as 0 still count as frames: the series with -1 and NaN has count 3 and
        // mean 4 ms / 3.
        EXPECT_EQ(t.count(), static_cast<int64_t>(c.samples.size()));
        EXPECT_NEAR(t.mean(), c.mean, c.mean * 1e-9);
        EXPECT_DOUBLE_EQ(t.worst(), c.worst);
        // Within the 1 % of a bucket, and never above the worst.
        EXPECT_NEAR(t.p95(), c.p95, c.p95 * 0.011);
        EXPECT_LE(t.p95(), t.worst());
    }
}

class StatsRunTest : public ::testing::Test {
protected:
    // Takes the options by value, so a caller can change one field and run again with the rest
    // intact. Runs of one test share the same data folder.
    std::string Run(FrontEndOptions o) {
        o.headless = true;
        o.frames = 30;
        o.dataDir = (temp_.path() / "data").string();
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        status = RunGame(o);
        ::testing::internal::GetCapturedStderr();
        return ::testing::internal::GetCapturedStdout();
    }
    // The mean of a part's line, in ms; -1 when the line is not there.
    static double MeanOf(const std::string& out, const std::string& part) {
        std::smatch m;
        const std::regex line("  " + part +
                              " +mean ([0-9.]+) ms +p95 ([0-9.]+) ms +worst ([0-9.]+) ms");
        // -1 cannot be mistaken for a measured mean, since the pattern accepts only digits and
        // dots. Tests use it to assert that a line is absent.
        if (!std::regex_search(out, m, line)) return -1;
        const double mean = std::stod(m[1]), p95 = std::stod(m[2]), worst = std::stod(m[3]);
        EXPECT_LE(mean, worst) << part;
        EXPECT_LE(p95, worst) << part;
        return mean;
    }
    testutil::TempFolder temp_;
    int status = -1;
};

TEST_F(StatsRunTest, ARunPrintsItsFramesTimesAndPeakMemory) {
    FrontEndOptions o;
    o.stats = true;
    o.drawEveryFrame = true;
    const std::string out = Run(o);
    EXPECT_EQ(status, kExitOk);
    EXPECT_NE(out.find("stats: 30 frames, 30 drawn\n"), std::string::npos) << out;
    const double step = MeanOf(out, "step"), draw = MeanOf(out, "draw"),
                 frame = MeanOf(out, "frame");
    // A mean of 0 passes here: the check is that the line was printed at all.
    EXPECT_GE(step, 0) << out;
    EXPECT_GT(draw, 0) << out;
    // The step is told without its drawing, and the frame holds both.
    EXPECT_LT(step, frame) << out;
    // The slack absorbs the limited digits of the printed means: for a 5 ms frame it is 0.01 + 0.1
    // = 0.11 ms.
    EXPECT_NEAR(frame, step + draw, 0.01 + frame * 0.02) << out;
    EXPECT_EQ(MeanOf(out, "present"), -1) << "headless runs present nothing\n" << out;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(out, m, std::regex("peak resident memory ([0-9.]+) MiB"))) << out;
    EXPECT_GT(std::stod(m[1]), 4.0) << "a running game holds more than a few MiB";
}

TEST_F(StatsRunTest, OnlyTheFramesDrawnCountAsDrawn) {
    FrontEndOptions o;
    o.stats = true;
    // Without drawEveryFrame, the screenshot is the one thing that asks for a drawn frame.
    o.screenshot = (temp_.path() / "last.png").string();
    std::string out = Run(o);
    EXPECT_EQ(status, kExitOk);
    EXPECT_NE(out.find("stats: 30 frames, 1 drawn\n"), std::string::npos) << out;
    EXPECT_GT(MeanOf(out, "draw"), 0) << out;

    o.screenshot.clear();
    out = Run(o);
    EXPECT_NE(out.find("stats: 30 frames, 0 drawn\n"), std::string::npos) << out;
    // With nothing drawn the part's line is left out, not printed as 0.
    EXPECT_EQ(MeanOf(out, "draw"), -1) << out;

    o.stats = false;
    out = Run(o);
    EXPECT_EQ(out.find("stats:"), std::string::npos) << out;
}

TEST(StatsOption, IsReadFromTheCommandLine) {
    std::vector<std::string> args = {"quorvane", "--headless", "--stats"};
    std::vector<char*> argv;
    // The pointers lead into the strings of args, so args must stay alive and unchanged until
    // parsing is done.
    for (std::string& a : args) argv.push_back(a.data());
    FrontEndOptions o;
    ASSERT_EQ(ParseCommandLine(static_cast<int>(argv.size()), argv.data(), o), 0);
    EXPECT_TRUE(o.stats);
}

}  // namespace
