// NavMeshBuilder: rebuilds navigation-mesh data from build sources inside a box, at once or on a
// worker thread.
//
// The geometry is read on the engine thread when the update is called: each source's triangles
// that reach into the box are copied into world space, so a later change to a mesh, a terrain or
// a transform does not reach a build already started, and no worker ever touches a scene object.
// The walkable surface is found by voxelising the box with the settings' voxel size (Recast):
// ground no steeper than agentSlope with agentHeight of headroom, kept agentRadius away from walls
// and ledges, steps up to agentClimb joined. A build failure is logged ("NavMeshBuilder: ..."); the
// same failure repeated build after build is logged once, until a build succeeds.
#pragma once

#include <memory>
#include <vector>

#include "platform/Core/AsyncOperation.h"
#include "platform/Math/Bounds.h"
#include "platform/Navigation/NavMeshBuildSettings.h"
#include "platform/Navigation/NavMeshBuildSource.h"
#include "platform/Navigation/NavMeshData.h"

class NavMeshBuilder {
public:
    // Builds `data` from `sources` inside `localBounds` (world space: the data has no transform)
    // and swaps the result in at once. False, with the reason logged, when data is null, the
    // settings are refused (agentTypeID -1, a voxel size that is not positive, a box over 2048
    // voxels a side) or the box is empty; the data then keeps its mesh. A box with nothing
    // walkable in it succeeds with a mesh of no polygons. Cost: milliseconds for tens of
    // thousands of voxel columns; see bench/bench_navigation.cpp.
    static bool UpdateNavMeshData(const std::shared_ptr<NavMeshData>& data,
                                  const NavMeshBuildSettings& buildSettings,
                                  const std::vector<NavMeshBuildSource>& sources,
                                  const Bounds& localBounds);

    // The same on a worker thread. The data keeps serving its old mesh until the engine thread
    // swaps the new one in, at the BeforeUpdate phase of the first frame after the build has
    // finished; from then on the returned operation is done. A later update of the same data (at
    // once or not) supersedes this one: its result is dropped, its operation still completes. A
    // data object freed meanwhile is simply not updated. Refused settings log and return an
    // operation that is already done. Only what changed since the latest update of the data is
    // built: the mesh is one tile over the box, rebuilt when a source's triangles, a transform,
    // the settings or the box differ; when nothing does, nothing is built and the operation is
    // that update's (done at once when its mesh is already served).
    static AsyncOperation UpdateNavMeshDataAsync(const std::shared_ptr<NavMeshData>& data,
                                                 const NavMeshBuildSettings& buildSettings,
                                                 const std::vector<NavMeshBuildSource>& sources,
                                                 const Bounds& localBounds);
};
