// A built navigation mesh: one Detour tile over the build box, with its own query object. Built on
// any thread (Build touches nothing shared); queried on the engine thread only.
#pragma once

#include <memory>
#include <string>

#include "platform/Math/Bounds.h"
#include "platform/Math/Vector3.h"
#include "platform/Navigation/NavMeshBuildSettings.h"
#include "platform/Navigation/NavMeshHit.h"
#include "platform/Navigation/NavMeshPath.h"
#include "platform/Navigation/detail/NavGeometry.h"

class dtNavMesh;
class dtNavMeshQuery;

namespace platform::detail {
class NavMeshTile {
public:
    // Voxelises the geometry inside `box` and builds the walkable polygons. Returns nullptr with
    // the reason in *error when the settings or the box cannot be built (a voxel size that is not
    // positive, a grid over kMaxCells cells a side, an empty box); a box with nothing walkable
    // builds a tile with no polygons.
    static std::unique_ptr<NavMeshTile> Build(const NavGeometry& geometry,
                                              const NavMeshBuildSettings& settings,
                                              const Bounds& box, std::string* error);
    static constexpr int kMaxCells = 2048;

    ~NavMeshTile();
    NavMeshTile(const NavMeshTile&) = delete;
    NavMeshTile& operator=(const NavMeshTile&) = delete;

    int polygonCount() const { return polygons_; }
    const Bounds& bounds() const { return bounds_; }

    // The point of an allowed polygon nearest to `point` within the box `point` ± `halfExtents`.
    bool Nearest(Vector3 point, Vector3 halfExtents, int areaMask, NavMeshHit& hit) const;
    // The straightened path between the polygons nearest to `from` and `to` (each searched
    // within ± `halfExtents`). False, with no corners, when either end finds no polygon.
    bool FindPath(Vector3 from, Vector3 to, Vector3 halfExtents, int areaMask,
                  NavMeshPath& path) const;

private:
    NavMeshTile() = default;
    dtNavMesh* mesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    Bounds bounds_;
    int polygons_ = 0;
};
}  // namespace platform::detail
