// The main of every bench_* program: Google Benchmark's own run, except that the exit status
// says whether every case ran.
#pragma once

#include <benchmark/benchmark.h>

#include <functional>

namespace bench {

// Called with every run as it is reported (each repetition and aggregate too).
using RunSeen = std::function<void(const benchmark::BenchmarkReporter::Run&)>;

// Runs the registered benchmarks that the command line selects, reporting as Google Benchmark
// does. Returns 0 when at least one case ran and none stopped with an error; 1 when a case
// stopped with an error (each is named on stderr), when the filter selects no case, or when the
// command line holds an option Google Benchmark does not know.
// `seen`, when given, sees every run before it is printed.
int RunBenchmarks(int argc, char** argv, const RunSeen& seen = {});

}  // namespace bench
