/*
 * Turns a triangle soup into one navigation mesh tile through Recast, then answers nearest-point
 * and path queries on it through Detour. Build runs the stages in a fixed order: voxel grid,
 * walkable filters, compact grid, regions, outlines, polygons, height detail, tile data, and
 * finally the mesh with its query object. Areas travel as stored value + 1 inside Recast and come
 * out as one flag bit per polygon, which the query filters test against the caller's area mask.
 * Both queries begin by snapping their points to a polygon, and both return false when the tile
 * has no query object.
 */
#include "platform/Navigation/detail/NavMeshTile.h"

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <cmath>

namespace platform::detail {
namespace {
// Polygon outline and detail tuning, in world units so that they do not change with the voxel.
constexpr float kMaxEdgeLength = 12.0f;
// Goes to Recast without conversion, so the outline's error in world units grows with the voxel:
// 0.65 units at a voxel of 0.5.
constexpr float kMaxSimplificationError = 1.3f;  // voxels
// Divided by the area of a voxel before use: at a voxel of 0.5 it becomes 10 / 0.25 = 40 cells.
constexpr float kMergeRegionArea = 10.0f;        // square units
// Six is also Detour's own limit; dtCreateNavMeshData refuses a mesh with more vertices per
// polygon.
constexpr int kVertsPerPoly = 6;
constexpr float kDetailSampleCells = 6.0f;
// Size of the search's node pool. A search that runs out of nodes still ends with the best route
// found so far, which FindPath reports as partial.
constexpr int kQueryNodes = 2048;
// A longer polygon chain is cut at its far end, so its last polygon is not the goal's and FindPath
// treats the path as partial.
constexpr int kMaxPathPolys = 256;
constexpr int kMaxCorners = 256;
// Polygon flags are one bit per area; Detour's filter holds 16 of them.
constexpr int kAreaBits = 16;

// Recast objects have to go back through Recast's own free functions, not delete. These deleters
// let unique_ptr do that on every early return in Build.
struct FreeHeightfield {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct FreeCompact {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct FreeContours {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct FreePolyMesh {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct FreeDetail {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

// A polygon passes when it shares at least one bit with the mask, so area 3 (flag 8) needs bit 3
// set. Bits from 16 up are dropped, a mask of -1 allows all 16 areas, and a polygon with no flags
// passes no mask.
dtQueryFilter FilterFor(int areaMask) {
    dtQueryFilter filter;
    filter.setIncludeFlags(static_cast<unsigned short>(areaMask & 0xffff));
    filter.setExcludeFlags(0);
    return filter;
}

Vector3 ToVector(const float* v) {
    return {v[0], v[1], v[2]};
}

// Returns the polygon's flags as a mask, or 0 when the reference cannot be resolved.
int AreaMaskOf(const dtNavMesh& mesh, dtPolyRef ref) {
    unsigned short flags = 0;
    return dtStatusSucceed(mesh.getPolyFlags(ref, &flags)) ? flags : 0;
}
}  // namespace

std::unique_ptr<NavMeshTile> NavMeshTile::Build(const NavGeometry& geometry,
                                                const NavMeshBuildSettings& settings,
                                                const Bounds& box, std::string* error) {
    // The reason is written only when the caller gave a place for it. Returning from Build then
    // releases whatever the unique_ptrs hold, including a half-built tile.
    auto fail = [error](std::string why) -> std::unique_ptr<NavMeshTile> {
        if (error) *error = std::move(why);
        return nullptr;
    };
    const float cs = settings.voxelSize;
    // Written as a negated comparison so that NaN fails too; infinity needs the second test.
    if (!(cs > 0.0f) || !std::isfinite(cs)) return fail("voxel size is not positive");
    const Vector3 size = box.size();
    if (!(size.x > 0.0f && size.y > 0.0f && size.z > 0.0f) || !std::isfinite(size.x) ||
        !std::isfinite(size.y) || !std::isfinite(size.z))
        return fail("the build box is empty");
    // Compared as a float, before any conversion to int could overflow. Only x and z count, since
    // the grid lies in that plane: 100 units at a voxel of 0.04 gives about 2500 cells and is
    // refused.
    const float cells = std::max(size.x, size.z) / cs;
    if (cells > static_cast<float>(kMaxCells))
        return fail("the build box is over " + std::to_string(kMaxCells) + " voxels a side");
    if (!(settings.agentHeight > 0.0f) || settings.agentRadius < 0.0f || settings.agentClimb < 0.0f)
        return fail("agent size is not positive");

    rcConfig cfg{};
    cfg.cs = cs;
    // Heights get twice the resolution of the ground plane, and every vertical agent size below is
    // divided by this value instead of cs.
    cfg.ch = cs * 0.5f;
    cfg.walkableSlopeAngle = std::clamp(settings.agentSlope, 0.0f, 89.0f);
    // Height and radius round up and climb rounds down, so voxel rounding never favours the agent.
    // With cs 0.5 and ch 0.25, a height of 1.8 becomes 8 cells, a climb of 0.4 becomes 1 and a
    // radius of 0.6 becomes 2. Recast needs a walkable height of at least 3 cells, hence the
    // floor.
    cfg.walkableHeight = std::max(3, static_cast<int>(std::ceil(settings.agentHeight / cfg.ch)));
    cfg.walkableClimb = static_cast<int>(std::floor(settings.agentClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / cs));
    cfg.maxEdgeLen = static_cast<int>(kMaxEdgeLength / cs);
    cfg.maxSimplificationError = kMaxSimplificationError;
    // Square units become cells by dividing by cs squared; 2 square units at a voxel of 0.5 are 8
    // cells. A negative setting counts as 0.
    cfg.minRegionArea = static_cast<int>(std::max(0.0f, settings.minRegionArea) / (cs * cs));
    cfg.mergeRegionArea = static_cast<int>(kMergeRegionArea / (cs * cs));
    cfg.maxVertsPerPoly = kVertsPerPoly;
    cfg.detailSampleDist = cs * kDetailSampleCells;
    cfg.detailSampleMaxError = cfg.ch;
    const Vector3 lo = box.min(), hi = box.max();
    cfg.bmin[0] = lo.x, cfg.bmin[1] = lo.y, cfg.bmin[2] = lo.z;
    cfg.bmax[0] = hi.x, cfg.bmax[1] = hi.y, cfg.bmax[2] = hi.z;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    std::unique_ptr<NavMeshTile> tile(new NavMeshTile());
    // Set before the stages run, so that a tile returned early with no polygons still reports its
    // box.
    tile->bounds_ = box;

    rcContext ctx(false);
    std::unique_ptr<rcHeightfield, FreeHeightfield> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                       cfg.cs, cfg.ch))
        return fail("out of memory for the voxel grid");

    // Walkable triangles take their source's area (stored + 1: 0 is Recast's "not walkable");
    // steep ones stay solid but carry no area.
    const int triangleCount = geometry.triangleCount();
    // Without triangles the grid simply stays empty and goes through the same stages.
    if (triangleCount > 0) {
        // Has to start at 0, because rcMarkWalkableTriangles writes only the entries of triangles
        // that are flat enough and leaves the others as they are.
        std::vector<unsigned char> areas(static_cast<size_t>(triangleCount), 0);
        rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, geometry.vertices.data(),
                                geometry.vertexCount(), geometry.triangles.data(), triangleCount,
                                areas.data());
        // Replaces Recast's generic walkable mark with the source's own area: 0 becomes 1 and 15
        // becomes 16. This relies on geometry.areas holding one entry per triangle, in the same
        // order.
        for (size_t i = 0; i < areas.size(); ++i)
            if (areas[i] != RC_NULL_AREA)
                areas[i] = static_cast<unsigned char>(geometry.areas[i] + 1);
        if (!rcRasterizeTriangles(&ctx, geometry.vertices.data(), geometry.vertexCount(),
                                  geometry.triangles.data(), areas.data(), triangleCount, *solid,
                                  cfg.walkableClimb))
            return fail("the triangles could not be voxelised");
    }
    // The order matters. This filter can make a low obstacle's top walkable again from the span
    // below it, while the next two take walkability away at drops and under low ceilings. Run
    // last, it could restore spans they had rejected.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, FreeCompact> compact(rcAllocCompactHeightfield());
    if (!compact ||
        !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *compact))
        return fail("the walkable spans could not be gathered");
    // The compact grid holds all that later stages read, so the larger voxel grid is released
    // early to keep peak memory down.
    solid.reset();
    // Erosion comes first, so that regions already keep the agent's radius away from walls and its
    // centre may walk up to a polygon's edge. rcBuildRegions reads the distance field, which must
    // therefore be built before it. The border size is 0 because a lone tile has no neighbours to
    // match.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *compact) ||
        !rcBuildDistanceField(&ctx, *compact) ||
        !rcBuildRegions(&ctx, *compact, 0, cfg.minRegionArea, cfg.mergeRegionArea))
        return fail("the walkable regions could not be built");

    std::unique_ptr<rcContourSet, FreeContours> contours(rcAllocContourSet());
    if (!contours ||
        !rcBuildContours(&ctx, *compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
        return fail("the region outlines could not be built");
    std::unique_ptr<rcPolyMesh, FreePolyMesh> polys(rcAllocPolyMesh());
    if (!polys || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *polys))
        return fail("the polygons could not be built");
    std::unique_ptr<rcPolyMeshDetail, FreeDetail> detail(rcAllocPolyMeshDetail());
    // Samples heights from the compact grid, which is why that grid is released only after this
    // step.
    if (!detail || !rcBuildPolyMeshDetail(&ctx, *polys, *compact, cfg.detailSampleDist,
                                          cfg.detailSampleMaxError, *detail))
        return fail("the polygon heights could not be built");
    compact.reset();
    contours.reset();

    // dtCreateNavMeshData refuses an empty mesh, so the tile is returned here. Its mesh_ and
    // query_ stay null and polygons_ stays 0.
    if (polys->npolys == 0) return tile;  // nothing walkable in the box

    // Undoes the + 1 and derives the filter bit: Recast area 1 becomes area 0 with flag 1, and 16
    // becomes area 15 with flag 32768. A polygon without an area is stored as area 0 but with no
    // flags, so no query can select it.
    for (int i = 0; i < polys->npolys; ++i) {
        const int area = polys->areas[i] == RC_NULL_AREA ? -1 : polys->areas[i] - 1;
        polys->areas[i] = static_cast<unsigned char>(std::max(area, 0));
        polys->flags[i] =
            area >= 0 && area < kAreaBits ? static_cast<unsigned short>(1u << area) : 0;
    }

    // These are borrowed pointers into polys and detail, which must stay alive until
    // dtCreateNavMeshData has copied them into its own block.
    dtNavMeshCreateParams params{};
    params.verts = polys->verts;
    params.vertCount = polys->nverts;
    params.polys = polys->polys;
    params.polyAreas = polys->areas;
    params.polyFlags = polys->flags;
    params.polyCount = polys->npolys;
    params.nvp = polys->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    // Detour takes the agent's sizes in world units, so the settings are passed here and not the
    // voxel counts from cfg.
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.agentClimb;
    std::copy(polys->bmin, polys->bmin + 3, params.bmin);
    std::copy(polys->bmax, polys->bmax + 3, params.bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize))
        return fail("the polygons are too many for one navigation tile");
    tile->mesh_ = dtAllocNavMesh();
    // DT_TILE_FREE_DATA hands the block to the mesh once init succeeds; from then on the mesh
    // frees it.
    if (!tile->mesh_ || dtStatusFailed(tile->mesh_->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);  // not taken over when the tile was not loaded
        return fail("the navigation tile could not be loaded");
    }
    tile->query_ = dtAllocNavMeshQuery();
    if (!tile->query_ || dtStatusFailed(tile->query_->init(tile->mesh_, kQueryNodes)))
        return fail("out of memory for the path search");
    tile->polygons_ = polys->npolys;
    return tile;
}

// The query refers to the mesh, so it goes first. Both calls accept null, which covers tiles
// without polygons and builds that failed midway.
NavMeshTile::~NavMeshTile() {
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
}

// The hit is reset first, so a false return leaves a default hit and not an older result.
bool NavMeshTile::Nearest(Vector3 point, Vector3 halfExtents, int areaMask, NavMeshHit& hit) const {
    hit = NavMeshHit{};
    if (!query_) return false;
    const dtQueryFilter filter = FilterFor(areaMask);
    const float center[3] = {point.x, point.y, point.z};
    const float extents[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
    dtPolyRef ref = 0;
    float nearest[3] = {};
    // Detour reports success even when no polygon lies in the search box, leaving the reference at
    // 0, so both have to be checked.
    if (dtStatusFailed(query_->findNearestPoly(center, extents, &filter, &ref, nearest)) || !ref)
        return false;
    hit.position = ToVector(nearest);
    hit.distance = Vector3::Distance(point, hit.position);
    // The mask holds the found polygon's own bit, not the caller's areaMask.
    hit.mask = AreaMaskOf(*mesh_, ref);
    hit.hit = true;
    return true;
}

// Snaps both ends to polygons, finds the chain of polygons between them, then pulls that chain
// tight into corners. Searches write to the node pool inside query_, so calls must not overlap
// even though the method is const.
bool NavMeshTile::FindPath(Vector3 from, Vector3 to, Vector3 halfExtents, int areaMask,
                           NavMeshPath& path) const {
    path.ClearCorners();
    if (!query_) return false;
    const dtQueryFilter filter = FilterFor(areaMask);
    const float extents[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
    const float start[3] = {from.x, from.y, from.z};
    const float goal[3] = {to.x, to.y, to.z};
    dtPolyRef startRef = 0, endRef = 0;
    float startPos[3] = {}, endPos[3] = {};
    if (dtStatusFailed(query_->findNearestPoly(start, extents, &filter, &startRef, startPos)) ||
        !startRef)
        return false;
    if (dtStatusFailed(query_->findNearestPoly(goal, extents, &filter, &endRef, endPos)) || !endRef)
        return false;

    dtPolyRef polys[kMaxPathPolys];
    int polyCount = 0;
    // Starts from the snapped positions, since the caller's points may lie off the mesh. When the
    // goal cannot be reached, Detour succeeds with a chain to the polygon it found closest to the
    // goal.
    const dtStatus found = query_->findPath(startRef, endRef, startPos, endPos, &filter, polys,
                                            &polyCount, kMaxPathPolys);
    if (dtStatusFailed(found) || polyCount == 0) return false;
    bool partial = dtStatusDetail(found, DT_PARTIAL_RESULT) != 0;
    if (polys[polyCount - 1] != endRef) {
        // The end is out of reach: stop at the nearest point of the last polygon reached.
        partial = true;
        query_->closestPointOnPoly(polys[polyCount - 1], endPos, endPos, nullptr);
    }

    float corners[kMaxCorners * 3];
    int cornerCount = 0;
    // The corners include the start and the end, so an unobstructed path has two.
    if (dtStatusFailed(query_->findStraightPath(startPos, endPos, polys, polyCount, corners,
                                                nullptr, nullptr, &cornerCount, kMaxCorners)) ||
        cornerCount == 0)
        return false;
    path.corners.reserve(static_cast<size_t>(cornerCount));
    // Corners are packed as three floats each; corner 2 starts at index 6.
    for (int i = 0; i < cornerCount; ++i) path.corners.push_back(ToVector(corners + i * 3));
    path.status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    return true;
}
}  // namespace platform::detail
