// The navigation service: paths on rebuilt meshes, the worker-thread rebuild that keeps serving
// the old mesh until its result is swapped in, supersession and freed data during a build,
// registration removal, nearest points, areas and terrains.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/Math/Quaternion.h"
#include "platform/Navigation/NavMesh.h"
#include "platform/Navigation/NavMeshBuilder.h"
#include "platform/Navigation/detail/NavMeshJobs.h"
#include "platform/Navigation/detail/NavMeshTile.h"
#include "platform/Presentation/Mesh.h"
#include "platform/Presentation/TerrainData.h"
#include "support/EngineTest.h"

namespace {
using platform::detail::NavMeshJobs;

// Runs navigation mesh builds on small box and terrain scenes and judges them by the paths,
// nearest points, counters and log entries that follow. A test usually registers a NavMeshData,
// builds into it at once or on the worker, and then queries the global NavMesh. Worker builds are
// made predictable by a shared hold: it is set before the update is requested and lifted before
// the test waits. Waiting means stepping frames, since a finished result is swapped in while
// frames run. The fixture owns the meshes that build sources point to, so they outlive the calls
// that read them.
class NavMeshTest : public EngineTest {
protected:
    // An ASSERT that fails midway returns from the test with the hold still set. The hold is
    // therefore lifted first, so that waiting builds can run, and the worker is joined before the
    // engine it belongs to is torn down.
    void TearDown() override {
        NavMeshJobs::Hold(false);
        NavMeshJobs::JoinAll();
        EngineTest::TearDown();
    }

    // A box of `size` centred at `center`, as a mesh source.
    NavMeshBuildSource Box(Vector3 center, Vector3 size, int area = 0) {
        // The source keeps a bare pointer, so the mesh is stored in the fixture. Growth of the
        // vector moves the unique_ptrs but not the meshes, and pointers in earlier sources stay
        // good.
        meshes.push_back(Mesh::CreatePrimitive({PrimitiveType::Box, Vector3::one}));
        NavMeshBuildSource source;
        source.sourceObject = meshes.back().get();
        // The primitive has unit size, so the scale is the full edge length, not half of it: a
        // centre at y = -0.1 with height 0.2 puts the top at y = 0.
        source.transform = Matrix4x4::TRS(center, Quaternion::identity, size);
        source.area = area;
        return source;
    }
    // 20 × 20 ground whose top is y = 0, and a wall across x = 0 from z = -6 to 6.
    NavMeshBuildSource Floor() { return Box({0, -0.1f, 0}, {20, 0.2f, 20}); }
    // Spans x from -0.3 to 0.3, y from 0 to 3 and z from -6 to 6. The ground reaches z = ±10,
    // which leaves a way round at both ends.
    NavMeshBuildSource Wall() { return Box({0, 1.5f, 0}, {0.6f, 3, 12}); }

    // Steps frames until `operation` is done (each frame gives the worker a moment).
    void StepUntilDone(const AsyncOperation& operation) {
        // ASSERT returns from this helper alone: after a timeout the failure is recorded and the
        // calling test still runs on.
        ASSERT_TRUE(StepWhileWorkerRuns([&operation] { return operation.isDone(); }));
    }

    // Asks the registered meshes, so the data under test must have been added first. Both ends lie
    // at z = 0, where the straight line meets the middle of the wall. The return value is dropped
    // because callers judge the path itself, which has no corners when nothing is found.
    static NavMeshPath PathAcross() {
        NavMeshPath path;
        NavMesh::CalculatePath({-6, 0, 0}, {6, 0, 0}, NavMesh::AllAreas, path);
        return path;
    }
    // Straight across: start and end only. Around the wall: every corner between clears its end.
    static bool Straight(const NavMeshPath& path) { return path.corners.size() == 2; }
    // The first and last corners are the ends at z = 0 and are left out of the check. Corners at z
    // = 0, 6.5, 6.5, 0 pass; an inner corner at z = 5 would lie beside the wall and fails. Fewer
    // than three corners means there is no inner one to check.
    static bool AroundTheWall(const NavMeshPath& path) {
        if (path.status != NavMeshPathStatus::PathComplete || path.corners.size() < 3) return false;
        for (size_t i = 1; i + 1 < path.corners.size(); ++i)
            if (std::abs(path.corners[i].z) < 6.0f) return false;
        return true;
    }

    // Covers the whole 20 × 20 ground, so its edges come from the sources and not from this box.
    const Bounds box{{0, 0, 0}, {30, 10, 30}};
    const NavMeshBuildSettings settings = NavMesh::GetSettingsByID(0);
    std::vector<std::unique_ptr<Mesh>> meshes;
};

TEST_F(NavMeshTest, APathOnARebuiltMeshGoesAroundTheNewWall) {
    auto data = std::make_shared<NavMeshData>();
    NavMesh::AddNavMeshData(data);
    // The data was registered while still empty. Building into it is enough for queries to see the
    // mesh, and the rebuild below needs no second registration.
    ASSERT_TRUE(NavMeshBuilder::UpdateNavMeshData(data, settings, {Floor()}, box));
    NavMeshPath path = PathAcross();
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    EXPECT_TRUE(Straight(path));
    EXPECT_NEAR(path.corners.front().x, -6, 0.01f);
    EXPECT_NEAR(path.corners.back().x, 6, 0.01f);
    EXPECT_NEAR(path.corners.back().y, 0, 0.2f) << "the mesh lies on the ground's top";

    ASSERT_TRUE(NavMeshBuilder::UpdateNavMeshData(data, settings, {Floor(), Wall()}, box));
    path = PathAcross();
    EXPECT_TRUE(AroundTheWall(path)) << path.corners.size() << " corners";
    // Nothing walkable is built on top of the wall (too narrow for the agent).
    NavMeshHit hit;
    // The query point is on the wall's top, so a polygon there would win at a distance near 0. The
    // ground beside the wall is a little over 3 away, within the limit of 4, and a low hit
    // therefore proves the top is bare.
    ASSERT_TRUE(NavMesh::SamplePosition({0, 3, 0}, hit, 4, NavMesh::AllAreas));
    EXPECT_LT(hit.position.y, 0.3f);
}

TEST_F(NavMeshTest, AnAsyncRebuildServesTheOldMeshUntilItsResultIsSwappedIn) {
    auto data = std::make_shared<NavMeshData>();
    NavMesh::AddNavMeshData(data);
    ASSERT_TRUE(NavMeshBuilder::UpdateNavMeshData(data, settings, {Floor()}, box));

    // Set before the update is requested; otherwise the worker could finish within the five frames
    // below and the old mesh would no longer be served.
    NavMeshJobs::Hold(true);
    std::vector<NavMeshBuildSource> sources{Floor(), Wall()};
    AsyncOperation operation = NavMeshBuilder::UpdateNavMeshDataAsync(data, settings, sources, box);
    sources.clear();
    meshes.clear();  // the build works on its own copy of the geometry
    for (int frame = 0; frame < 5; ++frame) {
        Step();
        EXPECT_FALSE(operation.isDone());
        EXPECT_TRUE(Straight(PathAcross())) << "frame " << frame;
    }
    NavMeshJobs::Hold(false);
    StepUntilDone(operation);
    EXPECT_TRUE(AroundTheWall(PathAcross()));
    EXPECT_EQ(NavMeshJobs::pending(), 0);
}

TEST_F(NavMeshTest, ALaterUpdateSupersedesABuildInFlightAndFreedDataIsLeftAlone) {
    auto data = std::make_shared<NavMeshData>();
    // This registration stays to the end: the path is queried through it, and it is the one
    // counted last.
    NavMeshDataInstance registration = NavMesh::AddNavMeshData(data);
    auto orphan = std::make_shared<NavMeshData>();
    NavMeshDataInstance orphanRegistration = NavMesh::AddNavMeshData(orphan);

    NavMeshJobs::Hold(true);
    AsyncOperation stale =
        NavMeshBuilder::UpdateNavMeshDataAsync(data, settings, {Floor(), Wall()}, box);
    AsyncOperation freed = NavMeshBuilder::UpdateNavMeshDataAsync(orphan, settings, {Floor()}, box);
    // Drops the registration and then the test's own reference while the build for this data is
    // still held.
    orphanRegistration.Remove();
    orphan.reset();
    // Built at once while the older build waits: the older result must not replace it.
    ASSERT_TRUE(NavMeshBuilder::UpdateNavMeshData(data, settings, {Floor()}, box));
    NavMeshJobs::Hold(false);
    // Both operations must end even though neither result is wanted: one was overtaken, the other
    // has lost its data. A straight path afterwards shows that the stale build with the wall was
    // not swapped in.
    StepUntilDone(stale);
    StepUntilDone(freed);
    EXPECT_TRUE(Straight(PathAcross()));
    EXPECT_TRUE(registration.valid());
    EXPECT_EQ(NavMesh::registrationCount(), 1);
}

TEST_F(NavMeshTest, ABuildSupersededBeforeItBeginsIsSkippedWithoutAFailure) {
    auto data = std::make_shared<NavMeshData>();
    NavMesh::AddNavMeshData(data);
    NavMeshBuildSettings zeroVoxel = settings;
    zeroVoxel.voxelSize = 0;  // would fail if it were built

    NavMeshJobs::Hold(true);
    // The zero voxel size makes a build fail and log, so the empty log below shows that this one
    // was never tried. Its operation still has to finish, or whoever waits on it would wait for
    // good.
    AsyncOperation superseded = NavMeshBuilder::UpdateNavMeshDataAsync(data, zeroVoxel, {}, box);
    AsyncOperation latest =
        NavMeshBuilder::UpdateNavMeshDataAsync(data, settings, {Floor(), Wall()}, box);
    NavMeshJobs::Hold(false);
    StepUntilDone(superseded);
    StepUntilDone(latest);
    EXPECT_EQ(LoggedCount("NavMeshBuilder:"), 0);
    EXPECT_TRUE(AroundTheWall(PathAcross()));
    EXPECT_EQ(NavMeshJobs::pending(), 0);
}

TEST_F(NavMeshTest, RemovedRegistrationsAreNoLongerQueried) {
    auto data = std::make_shared<NavMeshData>();
    NavMeshDataInstance first = NavMesh::AddNavMeshData(data);
    // The same data is registered twice, and each handle stands for its own registration: removing
    // the first must leave the mesh served through the second.
    NavMeshDataInstance second = NavMesh::AddNavMeshData(data);
    ASSERT_TRUE(NavMeshBuilder::UpdateNavMeshData(data, settings, {Floor()}, box));
    NavMeshHit hit;
    first.Remove();
    first.Remove();  // a second removal changes nothing
    EXPECT_FALSE(first.valid());
    EXPECT_TRUE(second.valid());
    EXPECT_TRUE(NavMesh::SamplePosition({1, 1, 1}, hit, 2, NavMesh::AllAreas));

    second.Remove();
    EXPECT_FALSE(NavMesh::SamplePosition({1, 1, 1}, hit, 2, NavMesh::AllAreas));
    // A failed query also resets what it was given: the hit from the successful call above must
    // not remain in the result.
    EXPECT_FALSE(hit.hit);
    NavMeshPath path;
    EXPECT_FALSE(NavMesh::CalculatePath({-6, 0, 0}, {6, 0, 0}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
    EXPECT_TRUE(path.corners.empty());
}

TEST_F(NavMeshTest, NearestPointsRespectTheDistanceAndTheAreaMask) {
    auto data = std::make_shared<NavMeshData>();
    NavMesh::AddNavMeshData(data);
    // The ground's right half is area 3.
    ASSERT_TRUE(NavMeshBuilder::UpdateNavMeshData(
        data, settings,
        {Box({-5, -0.1f, 0}, {10, 0.2f, 20}), Box({5, -0.1f, 0}, {10, 0.2f, 20}, 3)}, box));
    // The ground is area 0 for x from -10 to 0 and area 3 from 0 to 10. The mask has one bit per
    // area, so 1 << 3 admits area 3 alone.
    struct Case {
        Vector3 point;
        float maxDistance;
        int mask;
        bool hit;
    } cases[] = {
        {{-4, 1.5f, 0}, 2, NavMesh::AllAreas, true},
        {{-4, 1.5f, 0}, 1, NavMesh::AllAreas, false},  // the ground is 1.5 below
        {{4, 0.5f, 0}, 1, 1 << 3, true},
        {{4, 0.5f, 0}, 1, 1 << 0, false},  // only area 0 allowed, and it is 4 away
        {{-4, 0.5f, 0}, 1, 1 << 3, false},
        {{0, 0.5f, 40}, 5, NavMesh::AllAreas, false},  // outside the built box
    };
    for (const Case& c : cases) {
        NavMeshHit hit;
        EXPECT_EQ(NavMesh::SamplePosition(c.point, hit, c.maxDistance, c.mask), c.hit)
            << c.point << " within " << c.maxDistance << " mask " << c.mask;
        if (c.hit) {
            // The nearest ground is straight below the point, so x must not shift; the reported
            // distance is measured from the query point, not along the ground.
            EXPECT_NEAR(hit.position.x, c.point.x, 0.01f);
            EXPECT_NEAR(hit.position.y, 0, 0.2f);
            EXPECT_NEAR(hit.distance, Vector3::Distance(c.point, hit.position), 1e-4f);
        }
    }
}

TEST_F(NavMeshTest, ATerrainIsWalkedOnAtItsHeight) {
    TerrainData terrain;
    // 33 samples over 32 units give one sample per unit along x and z.
    terrain.setHeightmapResolution(33);
    terrain.setSize({32, 4, 32});
    // A ramp rising along x from 0 to 2 units.
    std::vector<std::vector<float>> rows(33, std::vector<float>(33));
    // Heights are fractions of the terrain's height of 4: the last column holds 0.5, which is 2
    // units.
    for (auto& row : rows)
        for (int x = 0; x < 33; ++x)
            row[static_cast<size_t>(x)] = 0.5f * static_cast<float>(x) / 32.0f;
    terrain.SetHeights(0, 0, rows);
    NavMeshBuildSource source;
    source.shape = NavMeshBuildSourceShape::Terrain;
    source.sourceObject = &terrain;
    // Heights start at the terrain's corner, so the shift centres it and x runs from -16 to 16.
    source.transform = Matrix4x4::Translate({-16, 0, -16});

    auto data = std::make_shared<NavMeshData>();
    NavMesh::AddNavMeshData(data);
    ASSERT_TRUE(NavMeshBuilder::UpdateNavMeshData(data, settings, {source}, box));
    for (float x : {-8.0f, 0.0f, 8.0f}) {
        NavMeshHit hit;
        ASSERT_TRUE(NavMesh::SamplePosition({x, 3, 2}, hit, 4, NavMesh::AllAreas)) << x;
        // The ramp climbs 2 units over 32, so the height at x is (x + 16) / 16: 0.5 at -8, 1 at 0
        // and 1.5 at 8.
        EXPECT_NEAR(hit.position.y, (x + 16) / 16.0f, 0.25f) << x;
    }
    NavMeshPath path;
    // Both ends are half a unit above the ramp; path ends need not lie exactly on the mesh.
    EXPECT_TRUE(NavMesh::CalculatePath({-8, 1, 0}, {8, 2, 0}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
}

TEST_F(NavMeshTest, RefusedBuildsLogAndKeepTheMeshServed) {
    auto data = std::make_shared<NavMeshData>();
    NavMesh::AddNavMeshData(data);
    ASSERT_TRUE(NavMeshBuilder::UpdateNavMeshData(data, settings, {Floor()}, box));
    // Must be above zero, or the later comparison could not tell a kept mesh from a lost one.
    const int polygons = data->polygonCount();
    ASSERT_GT(polygons, 0);

    NavMeshBuildSettings zeroVoxel = settings;
    zeroVoxel.voxelSize = 0;
    EXPECT_EQ(NavMesh::GetSettingsByID(1).agentTypeID, -1);
    // An unknown settings ID yields an agent type of -1, which the builder refuses. The empty
    // source list is not the reason here or in the next two calls: the same list builds below with
    // good settings and a real box.
    EXPECT_FALSE(NavMeshBuilder::UpdateNavMeshData(data, NavMesh::GetSettingsByID(1), {}, box));
    EXPECT_FALSE(NavMeshBuilder::UpdateNavMeshData(data, zeroVoxel, {}, box));
    EXPECT_FALSE(
        NavMeshBuilder::UpdateNavMeshData(data, settings, {}, Bounds({0, 0, 0}, {0, 0, 0})));
    EXPECT_FALSE(NavMeshBuilder::UpdateNavMeshData(nullptr, settings, {Floor()}, box));
    EXPECT_EQ(LoggedCount("NavMeshBuilder:"), 4);
    EXPECT_EQ(data->polygonCount(), polygons);
    EXPECT_TRUE(Straight(PathAcross()));

    // A box with nothing walkable builds, and serves nothing.
    EXPECT_TRUE(NavMeshBuilder::UpdateNavMeshData(data, settings, {}, box));
    // Unlike a refusal, a successful empty build does replace the mesh that was served.
    EXPECT_EQ(data->polygonCount(), 0);
    EXPECT_TRUE(PathAcross().corners.empty());
}

// What the mesh of `data` is, as queries see it: its size and the paths it gives.
std::string MeshSummary(const NavMeshData& data) {
    // Text makes two meshes comparable with one check and shows the difference when it fails.
    std::string out = std::to_string(data.polygonCount()) + " polygons, box " +
                      data.sourceBounds().center.ToString() + " " +
                      data.sourceBounds().extents.ToString();
    // Without a tile there is nothing to ask for paths, so the size and box are the whole summary.
    if (!data.tile()) return out;
    const Vector3 ends[][2] = {{{-6, 0, 0}, {6, 0, 0}}, {{-8, 0, -8}, {8, 0, 8}}};
    for (const auto& end : ends) {
        NavMeshPath path;
        // Asks the tile itself and not NavMesh, because the data compared against is never
        // registered.
        data.tile()->FindPath(end[0], end[1], {2, 4, 2}, NavMesh::AllAreas, path);
        out += " |";
        for (const Vector3& c : path.corners) out += " " + c.ToString();
    }
    return out;
}

TEST_F(NavMeshTest, AnAsyncUpdateBuildsOnlyWhenItsInputsChanged) {
    auto data = std::make_shared<NavMeshData>();
    NavMesh::AddNavMeshData(data);
    StepUntilDone(NavMeshBuilder::UpdateNavMeshDataAsync(data, settings, {Floor(), Wall()}, box));
    ASSERT_EQ(NavMeshJobs::workerBuilds(), 1);

    NavMeshBuildSettings finer = settings;
    finer.voxelSize = settings.voxelSize / 2;
    struct Change {
        // Sources are made afresh for every row, so a row without a build shows that shapes are
        // compared by content and not by mesh pointer.
        const char* what;
        std::vector<NavMeshBuildSource> sources;
        NavMeshBuildSettings settings;
        Bounds box;
        bool builds;
    };
    // Each row starts from the one above it.
    const Change changes[] = {
        {"nothing (the same shapes made anew)", {Floor(), Wall()}, settings, box, false},
        {"the wall moved", {Floor(), Box({2, 1.5f, 0}, {0.6f, 3, 12})}, settings, box, true},
        {"nothing again", {Floor(), Box({2, 1.5f, 0}, {0.6f, 3, 12})}, settings, box, false},
        {"the wall is gone", {Floor()}, settings, box, true},
        {"finer voxels", {Floor()}, finer, box, true},
        {"the box moved", {Floor()}, finer, Bounds({1, 0, 0}, {30, 10, 30}), true},
        {"a wall on another area",
         {Floor(), Wall(), Box({0, 0, 8}, {4, 0.2f, 4}, 3)},
         finer,
         Bounds({1, 0, 0}, {30, 10, 30}),
         true},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        // Count and tile are taken before the request, since an update may change both. The old
        // tile pointer is only compared, never followed, as a rebuild may have freed it.
        const int before = NavMeshJobs::workerBuilds();
        const platform::detail::NavMeshTile* served = data->tile();
        AsyncOperation operation =
            NavMeshBuilder::UpdateNavMeshDataAsync(data, c.settings, c.sources, c.box);
        ASSERT_TRUE(operation);
        EXPECT_EQ(operation.isDone(), !c.builds) << "an unchanged update is done at once";
        StepUntilDone(operation);
        EXPECT_EQ(NavMeshJobs::workerBuilds(), before + (c.builds ? 1 : 0));
        if (!c.builds) {
            EXPECT_EQ(data->tile(), served) << "the mesh served is kept as it is";
        }
        // The mesh served is the one a full build from the same inputs makes.
        auto full = std::make_shared<NavMeshData>();
        // Built apart from the served data and left unregistered, so it cannot affect queries. It
        // would expose an update that was wrongly skipped.
        ASSERT_TRUE(NavMeshBuilder::UpdateNavMeshData(full, c.settings, c.sources, c.box));
        EXPECT_EQ(MeshSummary(*data), MeshSummary(*full));
    }
    EXPECT_EQ(NavMeshJobs::pending(), 0);
}

TEST_F(NavMeshTest, AnUpdateLikeTheBuildInFlightWaitsForThatBuild) {
    auto data = std::make_shared<NavMeshData>();
    NavMesh::AddNavMeshData(data);
    ASSERT_TRUE(NavMeshBuilder::UpdateNavMeshData(data, settings, {Floor()}, box));
    // A build at once counts too: the same inputs after it are served already.
    EXPECT_TRUE(NavMeshBuilder::UpdateNavMeshDataAsync(data, settings, {Floor()}, box).isDone());

    NavMeshJobs::Hold(true);
    // Held, so this build is surely still in flight when the same inputs arrive again.
    AsyncOperation first =
        NavMeshBuilder::UpdateNavMeshDataAsync(data, settings, {Floor(), Wall()}, box);
    AsyncOperation second =
        NavMeshBuilder::UpdateNavMeshDataAsync(data, settings, {Floor(), Wall()}, box);
    EXPECT_EQ(NavMeshJobs::pending(), 1) << "no second build of the same inputs";
    Step();
    EXPECT_FALSE(second.isDone()) << "done only once the data serves that build";
    EXPECT_TRUE(Straight(PathAcross()));
    NavMeshJobs::Hold(false);
    StepUntilDone(second);
    // The second operation waited for the first one's build, so the first needs no further frames.
    EXPECT_TRUE(first.isDone());
    EXPECT_TRUE(AroundTheWall(PathAcross()));
    // Builds made at once are not counted here: the one at the start of the test leaves the count
    // at 1.
    EXPECT_EQ(NavMeshJobs::workerBuilds(), 1);
}

TEST_F(NavMeshTest, AfterAFailedBuildTheSameInputsAreBuiltAgain) {
    auto data = std::make_shared<NavMeshData>();
    NavMeshBuildSettings zeroVoxel = settings;
    zeroVoxel.voxelSize = 0;
    // If failed inputs were remembered as served, the second round would be done at once and the
    // count would stay at 1.
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        AsyncOperation operation =
            NavMeshBuilder::UpdateNavMeshDataAsync(data, zeroVoxel, {Floor()}, box);
        EXPECT_FALSE(operation.isDone());
        StepUntilDone(operation);
        EXPECT_EQ(NavMeshJobs::workerBuilds(), attempt + 1);
    }
    EXPECT_EQ(LoggedCount("NavMeshBuilder:"), 1) << "the repeated failure is logged once";
    // Nor does a failed build at once stand for the mesh served.
    EXPECT_FALSE(NavMeshBuilder::UpdateNavMeshData(data, zeroVoxel, {Floor()}, box));
    // This build may still be running when the test returns and lets go of the data; TearDown
    // joins it.
    EXPECT_FALSE(NavMeshBuilder::UpdateNavMeshDataAsync(data, zeroVoxel, {Floor()}, box).isDone());
}
}  // namespace
