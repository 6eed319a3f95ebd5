// Cost of tearing a large scene down, by object count: every root of a flat scene unloaded at
// once, one root with all the others as children destroyed, and the same children destroyed one
// by one within a frame. Each should grow linearly with the count.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/Core/SceneObjects.h"
#include "platform/Core/Transform.h"
#include "platform/Runtime/Engine.h"

namespace {

// A fresh engine on the shipped build list, with a data folder of its own.
void FreshEngine() {
    static const std::filesystem::path data =
        std::filesystem::temp_directory_path() / "quorvane-bench-teardown";
    Engine::Options options;
    options.dataDir = data;
    options.echoLog = false;
    Engine::Init(options);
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
        FreshEngine();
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
        FreshEngine();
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
        FreshEngine();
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

BENCHMARK_MAIN();
