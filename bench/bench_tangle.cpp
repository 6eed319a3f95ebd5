// Cost of one tangle pass (every rope of a level tested against the others and the posts): the
// plain all-pairs rule against the grid, by rope count, with the speed-up printed at the end.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>

#include "Views/TangleGrid.h"
#include "tests/Scripts/Views/TangleReference.h"

namespace {

using tangletest::Layout;

constexpr int kParticles = 100;

// `ropes` ropes of 100 particles as random wavy chords over an 8 m board (about as crowded as a
// level gets at 20), and four posts. Seeded, so both families see the same board.
Layout Board(int ropes) {
    std::mt19937 rng(7u + static_cast<unsigned>(ropes));
    std::uniform_real_distribution<float> u(-4.0f, 4.0f);
    Layout l;
    for (int r = 0; r < ropes; ++r) {
        const Vector3 a{u(rng), 0.05f, u(rng)}, b{u(rng), 0.05f, u(rng)};
        std::vector<Vector3> points;
        for (int i = 0; i < kParticles; ++i) {
            const float t = static_cast<float>(i) / (kParticles - 1);
            Vector3 p = a + (b - a) * t;
            p.z += 0.4f * std::sin(6.0f * t + static_cast<float>(r));
            points.push_back(p);
        }
        l.ropes.push_back(points);
        l.radius.push_back(0.22f);
    }
    l.posts = {{-2, 0, -2}, {2, 0, 2}, {-2, 0, 2}, {2, 0, -2}};
    return l;
}

void TangleReference(benchmark::State& state) {
    const Layout l = Board(static_cast<int>(state.range(0)));
    int tangled = 0;
    for (auto _ : state) {
        tangled = 0;
        for (size_t r = 0; r < l.ropes.size(); ++r) tangled += tangletest::ReferenceTangled(l, r);
        benchmark::DoNotOptimize(tangled);
    }
    state.counters["tangled"] = tangled;
}

// One pass as the rope controller runs it: the grid rebuilt, then every rope queried.
void TanglePass(benchmark::State& state) {
    const Layout l = Board(static_cast<int>(state.range(0)));
    TangleGrid grid;
    std::vector<float> scratch;
    int tangled = 0;
    for (auto _ : state) {
        tangletest::FillGrid(l, grid);
        tangled = 0;
        for (size_t r = 0; r < l.ropes.size(); ++r)
            tangled += tangletest::GridTangled(l, grid, r, scratch);
        benchmark::DoNotOptimize(tangled);
    }
    int expected = 0;
    for (size_t r = 0; r < l.ropes.size(); ++r) expected += tangletest::ReferenceTangled(l, r);
    if (expected != tangled) state.SkipWithError("the grid disagrees with the reference");
    state.counters["tangled"] = tangled;
}

// The worst cascade: every rope free, each freed rope leaving the list and raising a nested pass
// that rebuilds the grid and tests the rest, as the re-entrant pass does.
void CascadeLevel(const Layout& all, std::vector<bool>& listed, TangleGrid& grid,
                  std::vector<float>& scratch, int& freed) {
    Layout l;
    std::vector<size_t> map;
    for (size_t r = 0; r < all.ropes.size(); ++r)
        if (listed[r]) {
            l.ropes.push_back(all.ropes[r]);
            l.radius.push_back(all.radius[r]);
            map.push_back(r);
        }
    tangletest::FillGrid(l, grid);
    for (size_t i = 0; i < map.size(); ++i) {
        if (!listed[map[i]]) continue;
        if (tangletest::GridTangled(l, grid, i, scratch)) continue;
        listed[map[i]] = false;
        ++freed;
        CascadeLevel(all, listed, grid, scratch, freed);
        return;  // the nested passes have tested everything that was left
    }
}

void TangleCascade(benchmark::State& state) {
    // Ropes spaced 0.5 m apart, none touching: one pass frees them all.
    Layout l;
    for (int r = 0; r < state.range(0); ++r) {
        std::vector<Vector3> points;
        for (int i = 0; i < kParticles; ++i)
            points.push_back({-4.0f + 0.08f * static_cast<float>(i), 0.05f,
                              -5.0f + 0.5f * static_cast<float>(r)});
        l.ropes.push_back(points);
        l.radius.push_back(0.22f);
    }
    TangleGrid grid;
    std::vector<float> scratch;
    for (auto _ : state) {
        std::vector<bool> listed(l.ropes.size(), true);
        int freed = 0;
        CascadeLevel(l, listed, grid, scratch, freed);
        benchmark::DoNotOptimize(freed);
    }
}

BENCHMARK(TangleReference)
    ->ArgName("ropes")
    ->Arg(5)
    ->Arg(20)
    ->Arg(50)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(TanglePass)->ArgName("ropes")->Arg(5)->Arg(20)->Arg(50)->Unit(benchmark::kMicrosecond);
BENCHMARK(TangleCascade)->ArgName("ropes")->Arg(20)->Unit(benchmark::kMicrosecond);

// Keeps the time per iteration of every run so main can print the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> perIteration;  // run name -> ns
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.iterations > 0)
                perIteration[run.benchmark_name()] =
                    run.GetAdjustedRealTime() *
                    (run.time_unit == benchmark::kMicrosecond ? 1e3 : 1.0);
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (int ropes : {5, 20, 50}) {
        const std::string suffix = "/ropes:" + std::to_string(ropes);
        const auto ref = reporter.perIteration.find("TangleReference" + suffix);
        const auto pass = reporter.perIteration.find("TanglePass" + suffix);
        if (ref == reporter.perIteration.end() || pass == reporter.perIteration.end()) continue;
        std::printf("ropes %2d: reference %10.1f us, grid pass %8.2f us, ratio %7.1fx\n", ropes,
                    ref->second / 1e3, pass->second / 1e3, ref->second / pass->second);
    }
    benchmark::Shutdown();
    return 0;
}
