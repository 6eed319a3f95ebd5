// Cost of tearing a large scene down, by object count: every root of a flat scene unloaded at
// once, one root with all the others as children destroyed, and the same children destroyed one
// by one within a frame. Each should grow linearly with the count.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/Core/SceneObjects.h"
#include "platform/Core/Transform.h"
#include "platform/Runtime/Engine.h"
#include "support/BenchMain.h"
#include "tests/platform/Core/TempFolder.h"

namespace {

// A fresh engine on the shipped build list, with a data folder of its own that goes when the
// program ends.
bool FreshEngine() {
    static const testutil::TempFolder data;
    Engine::Options options;
    options.dataDir = data.path();
    options.echoLog = false;
    return Engine::Init(options);
}

std::vector<GameObject*> MakeRoots(int count) {
    std::vector<GameObject*> roots;
    roots.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        roots.push_back(GameObject::Create("Object " + std::to_string(i)));
    return roots;
}

// Every root of the scene goes at once, as when a scene is unloaded.
void FlatSceneShutdown(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        if (!FreshEngine()) {
            state.SkipWithError("the engine did not start");
            break;
        }
        MakeRoots(count);
        state.ResumeTiming();
        Engine::Shutdown();
    }
    state.SetComplexityN(count);
}

// One root holding every other object: one Destroy, done at the end of the frame.
void OneTreeDestroyed(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        if (!FreshEngine()) {
            state.SkipWithError("the engine did not start");
            break;
        }
        GameObject* root = GameObject::Create("Root");
        for (int i = 1; i < count; ++i)
            GameObject::Create("Child " + std::to_string(i))
                ->transform()
                ->SetParent(root->transform(), false);
        state.ResumeTiming();
        Destroy(root);
        Engine::Step(0.02f);
        state.PauseTiming();
        Engine::Shutdown();
        state.ResumeTiming();
    }
    state.SetComplexityN(count);
}

// Every object of a flat scene destroyed on its own (a pool emptied), all in one frame.
void EachObjectDestroyed(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        if (!FreshEngine()) {
            state.SkipWithError("the engine did not start");
            break;
        }
        // Roots of 100 children each, so the sibling lists stay as short as a real scene's.
        std::vector<GameObject*> objects;
        for (int r = 0; r < count / 100; ++r) {
            GameObject* root = GameObject::Create("Root " + std::to_string(r));
            for (int i = 0; i < 100; ++i) {
                GameObject* g = GameObject::Create("Child");
                g->transform()->SetParent(root->transform(), false);
                objects.push_back(g);
            }
        }
        state.ResumeTiming();
        for (GameObject* g : objects) Destroy(g);
        Engine::Step(0.02f);
        state.PauseTiming();
        Engine::Shutdown();
        state.ResumeTiming();
    }
    state.SetComplexityN(count);
}

BENCHMARK(FlatSceneShutdown)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(OneTreeDestroyed)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(EachObjectDestroyed)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace

int main(int argc, char** argv) {
    return bench::RunBenchmarks(argc, argv);
}
