// Cost of one tangle pass (every rope of a level tested against the others and the posts): the
// plain all-pairs rule against the grid, by rope count, and of a cascade of freed ropes with one
// grid against a grid rebuilt per nested pass; the speed-ups are printed at the end.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>

#include "Views/TangleGrid.h"
#include "support/BenchMain.h"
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

// The worst cascade: every rope free, so the pass frees one rope after another, each raising a
// nested pass over the ropes left. Ropes 0.5 m apart, none touching.
Layout FreeBoard(int ropes) {
    Layout l;
    for (int r = 0; r < ropes; ++r) {
        std::vector<Vector3> points;
        for (int i = 0; i < kParticles; ++i)
            points.push_back({-4.0f + 0.08f * static_cast<float>(i), 0.05f,
                              -5.0f + 0.5f * static_cast<float>(r)});
        l.ropes.push_back(points);
        l.radius.push_back(0.22f);
    }
    return l;
}

// As the rope controller runs it: one grid for the pass and its nested passes; a freed rope
// leaves it before the next test.
void TangleCascade(benchmark::State& state) {
    const Layout l = FreeBoard(static_cast<int>(state.range(0)));
    TangleGrid grid;
    std::vector<float> scratch;
    std::vector<size_t> listed;
    int freed = 0;
    auto tangled = [&](size_t r) { return tangletest::GridTangled(l, grid, r, scratch); };
    auto leave = [&](size_t r) {
        grid.RemoveOwner(static_cast<int>(r));
        ++freed;
    };
    for (auto _ : state) {
        listed.resize(l.ropes.size());
        for (size_t r = 0; r < listed.size(); ++r) listed[r] = r;
        freed = 0;
        tangletest::FillGrid(l, grid);
        tangletest::CascadePass(listed, tangled, leave);
        benchmark::DoNotOptimize(freed);
    }
    if (freed != state.range(0)) state.SkipWithError("the cascade left ropes");
}

// For comparison: the grid rebuilt from the ropes left at every nested pass.
void TangleCascadeRebuilt(benchmark::State& state) {
    const Layout l = FreeBoard(static_cast<int>(state.range(0)));
    TangleGrid grid;
    std::vector<float> scratch;
    std::vector<size_t> listed;
    bool stale = true;
    int freed = 0;
    auto tangled = [&](size_t r) {
        if (stale) tangletest::FillGrid(l, listed, grid);
        stale = false;
        return tangletest::GridTangled(l, grid, r, scratch);
    };
    auto leave = [&](size_t) {
        stale = true;
        ++freed;
    };
    for (auto _ : state) {
        listed.resize(l.ropes.size());
        for (size_t r = 0; r < listed.size(); ++r) listed[r] = r;
        freed = 0;
        stale = true;
        tangletest::CascadePass(listed, tangled, leave);
        benchmark::DoNotOptimize(freed);
    }
    if (freed != state.range(0)) state.SkipWithError("the cascade left ropes");
}

BENCHMARK(TangleReference)
    ->ArgName("ropes")
    ->Arg(5)
    ->Arg(20)
    ->Arg(50)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(TanglePass)->ArgName("ropes")->Arg(5)->Arg(20)->Arg(50)->Unit(benchmark::kMicrosecond);
BENCHMARK(TangleCascade)->ArgName("ropes")->Arg(20)->Arg(50)->Unit(benchmark::kMicrosecond);
BENCHMARK(TangleCascadeRebuilt)->ArgName("ropes")->Arg(20)->Arg(50)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // The time per iteration of every run (ns), so the ratios can be printed at the end.
    std::map<std::string, double> perIteration;
    const int status =
        bench::RunBenchmarks(argc, argv, [&](const benchmark::BenchmarkReporter::Run& run) {
            if (run.iterations > 0 && !run.error_occurred)
                perIteration[run.benchmark_name()] =
                    run.GetAdjustedRealTime() *
                    (run.time_unit == benchmark::kMicrosecond ? 1e3 : 1.0);
        });
    for (int ropes : {5, 20, 50}) {
        const std::string suffix = "/ropes:" + std::to_string(ropes);
        const auto ref = perIteration.find("TangleReference" + suffix);
        const auto pass = perIteration.find("TanglePass" + suffix);
        if (ref == perIteration.end() || pass == perIteration.end()) continue;
        std::printf("ropes %2d: reference %10.1f us, grid pass %8.2f us, ratio %7.1fx\n", ropes,
                    ref->second / 1e3, pass->second / 1e3, ref->second / pass->second);
    }
    for (int ropes : {20, 50}) {
        const std::string suffix = "/ropes:" + std::to_string(ropes);
        const auto rebuilt = perIteration.find("TangleCascadeRebuilt" + suffix);
        const auto shared = perIteration.find("TangleCascade" + suffix);
        if (rebuilt == perIteration.end() || shared == perIteration.end()) continue;
        std::printf("cascade %2d: grid per nested pass %8.2f us, one grid %8.2f us, ratio %5.1fx\n",
                    ropes, rebuilt->second / 1e3, shared->second / 1e3,
                    rebuilt->second / shared->second);
    }
    return status;
}
