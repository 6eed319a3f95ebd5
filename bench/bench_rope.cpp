// Cost of one fixed rope-solver step on a level-sized board, and how it grows with the rope count
// and length.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/Rope/RopeSolverCore.h"
#include "support/BenchMain.h"

namespace {

// `ropes` ropes of `particles` particles lying across each other on a 6 m board, each held at
// both ends by a static pin, as a level lays them out.
void RopeSolverStep(benchmark::State& state) {
    const int ropes = static_cast<int>(state.range(0));
    const int particles = static_cast<int>(state.range(1));
    RopeSolverCore solver;
    std::vector<int> pins;
    for (int k = 0; k < ropes; ++k) {
        const float a = 3.14159265f * static_cast<float>(k) / static_cast<float>(ropes);
        const float c = 3.0f * std::cos(a), s = 3.0f * std::sin(a);
        RopeDesc desc;
        desc.path = {{-c, 0.1f, -s}, {0.3f * s, 0.1f, -0.3f * c}, {c, 0.1f, s}};
        desc.particleCount = particles;
        const int rope = solver.AddRope(desc);
        pins.push_back(solver.AddAttachment(rope, 0, AttachmentType::Static, {-c, 0.0f, -s}));
        pins.push_back(solver.AddAttachment(rope, 1, AttachmentType::Static, {c, 0.0f, s}));
    }
    for (int s = 0; s < 50; ++s) solver.Step(0.02f, 3);  // settle first

    int frame = 0;
    for (auto _ : state) {
        // One pin is dragged around at height 1, as while a player holds it.
        const float t = 0.02f * static_cast<float>(frame++ % 200);
        solver.SetAttachmentTarget(pins[1], {3.0f * std::cos(t), 1.0f, 3.0f * std::sin(t)});
        solver.Step(0.02f, 3);
        benchmark::ClobberMemory();
    }
    state.counters["particles"] = static_cast<double>(ropes * particles);
    state.counters["per_particle"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * ropes * particles,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    benchmark::DoNotOptimize(solver.PositionHash());
}

BENCHMARK(RopeSolverStep)
    ->ArgNames({"ropes", "particles"})
    ->Args({15, 60})  // a level
    ->Args({4, 60})
    ->Args({8, 60})
    ->Args({30, 60})
    ->Args({60, 60})
    ->Args({15, 30})
    ->Args({15, 120})
    ->Args({15, 240})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunBenchmarks(argc, argv);
}
