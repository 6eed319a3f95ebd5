// A benchmark that cannot run its case is a fault of its own: the program says so in its status,
// so a smoke run in CI fails instead of printing an error nobody reads.
#include "BenchMain.h"

#include <iostream>
#include <string>
#include <vector>

namespace bench {
namespace {

// Passes every report to the reporter the command line chose and keeps the failed cases.
class FailureRecorder : public benchmark::BenchmarkReporter {
public:
    FailureRecorder(benchmark::BenchmarkReporter& display, const RunSeen& seen)
        : display_(display), seen_(seen) {}

    bool ReportContext(const Context& context) override { return display_.ReportContext(context); }
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred)
                failed_.push_back(run.benchmark_name() + ": " + run.error_message);
            if (seen_) seen_(run);
        }
        display_.ReportRuns(runs);
    }
    void Finalize() override { display_.Finalize(); }

    const std::vector<std::string>& failed() const { return failed_; }

private:
    benchmark::BenchmarkReporter& display_;
    const RunSeen& seen_;
    std::vector<std::string> failed_;
};

}  // namespace

int RunBenchmarks(int argc, char** argv, const RunSeen& seen) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    // Google Benchmark keeps the reporter it makes here for the whole run; it is not ours to free.
    benchmark::BenchmarkReporter* display = benchmark::CreateDefaultDisplayReporter();
    FailureRecorder recorder(*display, seen);
    const size_t ran = benchmark::RunSpecifiedBenchmarks(&recorder);
    const std::string filter = benchmark::GetBenchmarkFilter();
    benchmark::Shutdown();
    const char* program = argc > 0 ? argv[0] : "benchmark";
    if (ran == 0) {
        std::cerr << program << ": no benchmark case matches \"" << filter << "\"\n";
        return 1;
    }
    if (recorder.failed().empty()) return 0;
    std::cerr << program << ": " << recorder.failed().size() << " case(s) could not run:\n";
    for (const std::string& line : recorder.failed()) std::cerr << "  " << line << "\n";
    return 1;
}

}  // namespace bench
