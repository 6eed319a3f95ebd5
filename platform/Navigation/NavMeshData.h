// NavMeshData: one navigation mesh, built by NavMeshBuilder and served to the queries of NavMesh
// once registered (NavMesh::AddNavMeshData). Shared ownership: whoever builds or registers it
// holds a std::shared_ptr; a registration keeps it serving until removed. World space (the data
// has no transform of its own). Engine thread only.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "platform/Math/Bounds.h"

namespace platform::detail {
class NavMeshTile;
struct NavMeshJobs;
struct NavBuildInputs;
}  // namespace platform::detail

class NavMeshData {
public:
    NavMeshData();
    ~NavMeshData();
    NavMeshData(const NavMeshData&) = delete;
    NavMeshData& operator=(const NavMeshData&) = delete;

    // The box of the mesh now served (zero before the first build).
    Bounds sourceBounds() const;
    // Walkable polygons of the mesh now served; 0 before the first build and when nothing in the
    // box was walkable.
    int polygonCount() const;
    // The mesh now served, or nullptr. Valid until the next update of this data is swapped in.
    const platform::detail::NavMeshTile* tile() const { return tile_.get(); }

private:
    friend struct platform::detail::NavMeshJobs;
    std::shared_ptr<const platform::detail::NavMeshTile> tile_;
    // Grows with every update started; a build swaps in only while it is still the latest. Shared
    // with the workers, which skip a build that is no longer the latest when they come to it.
    std::shared_ptr<std::atomic<uint64_t>> generation_ = std::make_shared<std::atomic<uint64_t>>(0);
    // What the latest update started from, while it is building or served; empty before the
    // first update and after a failed one. An asynchronous update from the same inputs has
    // nothing to build.
    std::shared_ptr<const platform::detail::NavBuildInputs> inputs_;
};
