// The exit status of a benchmark program: a case that cannot run, or no case at all, fails it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BenchMain.h"

namespace {

void Runs(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(state.iterations());
}

// An error set before the loop makes the loop end without entering its body, so no iteration is
// timed.
void CannotRun(benchmark::State& state) {
    state.SkipWithError("the fixture is missing");
    for (auto _ : state) {
    }
}

// Stops during its timed loop, as a bench that checks its board afterwards does.
void StopsAfterTiming(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(state.iterations());
    // The loop is already over here, yet the error still marks the run as failed, so it is listed
    // just like a case that never started.
    state.SkipWithError("the board changed while timed");
}

struct Outcome {
    int status;
    std::string out, err;
    std::vector<std::string> seen;
};

Outcome RunProgram(std::vector<std::string> args) {
    // Registration is global to the process, so it happens once; repeating it per call would run
    // each case several times and put duplicates in `seen`.
    static const bool registered = [] {
        benchmark::RegisterBenchmark("Runs", Runs);
        benchmark::RegisterBenchmark("CannotRun", CannotRun);
        benchmark::RegisterBenchmark("StopsAfterTiming", StopsAfterTiming);
        return true;
    }();
    (void)registered;
    args.insert(args.begin(), "bench_test");
    // Flags keep their values from one run to the next, so every run names each one.
    args.push_back("--benchmark_min_time=0");
    // Pointers are taken only after the last insertion into `args`, since growing the vector may
    // move the strings and leave them dangling.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    // The closing null follows the convention for argv; the count passed on comes from `args` and
    // leaves it out.
    argv.push_back(nullptr);
    Outcome o;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    o.status = bench::RunBenchmarks(static_cast<int>(args.size()), argv.data(),
                                    [&](const benchmark::BenchmarkReporter::Run& run) {
                                        o.seen.push_back(run.benchmark_name());
                                    });
    o.err = testing::internal::GetCapturedStderr();
    o.out = testing::internal::GetCapturedStdout();
    return o;
}

TEST(BenchMain, ExitStatusSaysWhetherEveryCaseRan) {
    struct Case {
        const char* filter;
        int status;
        const char* err;  // a piece of stderr; "" when nothing is expected there
    };
    // In the fourth row Runs passes and CannotRun fails, so one failure out of two cases gives "1
    // case(s)" and status 1.
    const Case cases[] = {
        {"^Runs$", 0, ""},
        {"^CannotRun$", 1, "CannotRun: the fixture is missing"},
        {"^StopsAfterTiming$", 1, "StopsAfterTiming: the board changed while timed"},
        {"^(Runs|CannotRun)$", 1, "1 case(s) could not run"},
        {"^NoSuchCase$", 1, "no benchmark case matches \"^NoSuchCase$\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        const Outcome o = RunProgram({std::string("--benchmark_filter=") + c.filter});
        EXPECT_EQ(o.status, c.status) << o.out << o.err;
        EXPECT_NE(o.err.find(c.err), std::string::npos) << o.err;
    }
}

TEST(BenchMain, PassingRunIsReportedAndSeen) {
    const Outcome o = RunProgram({"--benchmark_filter=^Runs$"});
    EXPECT_EQ(o.status, 0);
    EXPECT_NE(o.out.find("Runs"), std::string::npos) << o.out;
    // One case without repetitions or aggregates reports a single run, so the callback fires
    // exactly once.
    EXPECT_EQ(o.seen, std::vector<std::string>{"Runs"});
    EXPECT_EQ(o.err.find("could not run"), std::string::npos) << o.err;
}

TEST(BenchMain, UnknownOptionIsRefused) {
    const Outcome o = RunProgram({"--benchmark_filter=^Runs$", "--no-such-option"});
    EXPECT_EQ(o.status, 1);
    EXPECT_NE(o.err.find("--no-such-option"), std::string::npos) << o.err;
    // RunBenchmarks returns on the unknown option before running anything, so the callback is not
    // called even though the filter matches a case.
    EXPECT_TRUE(o.seen.empty());
}

}  // namespace
