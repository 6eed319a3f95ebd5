// Cost of one synchronous navigation-mesh rebuild over the local builder's default box
// (80 × 20 × 80) on ground like the kit's showcase: an 80 × 80 terrain with gentle hills, twenty
// box obstacles and one combined mesh of a few boxes; with the default voxel size and two coarser
// ones (the cost follows the number of voxel columns).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/Math/Quaternion.h"
#include "platform/Navigation/NavMesh.h"
#include "platform/Navigation/NavMeshBuilder.h"
#include "platform/Presentation/Mesh.h"
#include "platform/Presentation/TerrainData.h"
#include "support/BenchMain.h"

namespace {
// Ground builds all the geometry once and lists it in sources as raw pointers to its own terrain,
// box and combined mesh. It must therefore outlive every build and stay where it was constructed.
// NavMeshRebuild makes one per run, picks the voxel size from the benchmark argument, then passes
// the same sources and the same NavMeshData to the builder in each iteration. Only that call and
// the polygon count read after it are timed.
struct Ground {
    TerrainData terrain;
    std::unique_ptr<Mesh> box = Mesh::CreatePrimitive({PrimitiveType::Box, Vector3::one});
    Mesh combined;
    std::vector<NavMeshBuildSource> sources;

    Ground() {
        const int n = 81;
        terrain.setHeightmapResolution(n);
        terrain.setSize({80, 4, 80});
        std::vector<std::vector<float>> rows(n, std::vector<float>(n));
        // Rows are indexed by z first, then x. The product of sine and cosine stays within -1 to
        // 1, so the values lie between 0.15 and 0.35; the column at x = 0 is exactly 0.25.
        for (int z = 0; z < n; ++z)
            for (int x = 0; x < n; ++x)
                rows[static_cast<size_t>(z)][static_cast<size_t>(x)] =
                    0.25f + 0.1f * std::sin(0.15f * static_cast<float>(x)) *
                                std::cos(0.11f * static_cast<float>(z));
        terrain.SetHeights(0, 0, rows);
        NavMeshBuildSource ground;
        ground.shape = NavMeshBuildSourceShape::Terrain;
        ground.sourceObject = &terrain;
        // Shifts the terrain by half its 80 units, so that it fills the build box centred on the
        // origin.
        ground.transform = Matrix4x4::Translate({-40, 0, -40});
        sources.push_back(ground);

        for (int i = 0; i < 20; ++i) {
            // The obstacles follow a spiral: number 0 stands at (8, 0) on the ground plane, number
            // 19 at radius 36.5, still inside the box's half width of 40.
            const float a = 0.7f * static_cast<float>(i);
            NavMeshBuildSource obstacle;
            obstacle.sourceObject = box.get();
            obstacle.transform =
                Matrix4x4::TRS({(8.0f + 1.5f * static_cast<float>(i)) * std::cos(a), 1.5f,
                                (8.0f + 1.5f * static_cast<float>(i)) * std::sin(a)},
                               Quaternion::Euler(0, 20.0f * static_cast<float>(i), 0), {2, 3, 2});
            sources.push_back(obstacle);
        }

        std::vector<CombineInstance> pieces;
        // Centres run from x = -20 to -5 in steps of 3, and each piece is 2 wide, which leaves
        // gaps of 1.
        for (int i = 0; i < 6; ++i) {
            CombineInstance piece;
            piece.mesh = box.get();
            piece.transform = Matrix4x4::TRS({-20.0f + 3.0f * static_cast<float>(i), 1.0f, 20.0f},
                                             Quaternion::identity, {2, 2, 2});
            pieces.push_back(piece);
        }
        combined.CombineMeshes(pieces);
        NavMeshBuildSource merged;
        // The pieces' own transforms already place them, so this source keeps its default
        // transform. It is the 22nd source, after the ground and the obstacles.
        merged.sourceObject = &combined;
        sources.push_back(merged);
    }
};

void NavMeshRebuild(benchmark::State& state) {
    Ground ground;
    auto data = std::make_shared<NavMeshData>();
    // Argument 0: the default settings; otherwise the voxel size in hundredths of a unit.
    NavMeshBuildSettings settings = NavMesh::GetSettingsByID(0);
    // An argument of 25 gives 0.25, or 320 columns along an 80-unit side; 50 gives 160.
    if (state.range(0) > 0) settings.voxelSize = static_cast<float>(state.range(0)) / 100.0f;
    const Bounds box({0, 0, 0}, {80, 20, 80});
    for (auto _ : state) {
        if (!NavMeshBuilder::UpdateNavMeshData(data, settings, ground.sources, box))
            state.SkipWithError("the build failed");
        benchmark::DoNotOptimize(data->polygonCount());
    }
    state.counters["polygons"] = data->polygonCount();
    state.counters["sources"] = static_cast<double>(ground.sources.size());
}
BENCHMARK(NavMeshRebuild)
    ->ArgName("voxel")
    ->Arg(0)
    ->Arg(25)
    ->Arg(50)
    ->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv) {
    return bench::RunBenchmarks(argc, argv);
}
