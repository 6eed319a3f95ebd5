/*
 * Gathers world-space triangles from meshes and terrains for the navigation build, keeping those
 * that may reach into the box. CollectGeometry resolves each source's object and passes it to
 * AddMesh or AddTerrain according to its shape. Both test triangles with Outside and append the
 * survivors through AddTriangle, which keeps vertices, indices and areas in step. Winding matters
 * throughout, because Recast judges walkability by a triangle's upward normal.
 */
#include "platform/Navigation/detail/NavSourceGeometry.h"

#include <algorithm>
#include <cmath>

#include "platform/Presentation/Mesh.h"
#include "platform/Presentation/TerrainData.h"

namespace platform::detail {
namespace {
// Areas run from 0 to 15, which fits the sixteen bits of a polygon's flags.
constexpr int kMaxArea = 15;

bool Outside(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& lo,
             const Vector3& hi) {
    // True only when all three corners lie beyond the same face of the box. A triangle passing
    // diagonally by a corner of the box may therefore be kept, and one that just touches a face is
    // kept as well.
    for (int axis = 0; axis < 3; ++axis) {
        if (std::max({a[axis], b[axis], c[axis]}) < lo[axis]) return true;
        if (std::min({a[axis], b[axis], c[axis]}) > hi[axis]) return true;
    }
    return false;
}

// Appends one triangle; a mirroring matrix turned its winding round, so it is turned back and
// the ground's upper side stays the walkable one.
void AddTriangle(NavGeometry& out, const Vector3& a, const Vector3& b, const Vector3& c,
                 bool mirrored, unsigned char area) {
    // Read before the vertices are pushed, so it is the index of the first new one. Vertices are
    // not shared between triangles: the second triangle has base 3 and indices 3, 4, 5, or 3, 5, 4
    // when mirrored.
    const int base = out.vertexCount();
    for (const Vector3* v : {&a, &b, &c}) {
        out.vertices.push_back(v->x);
        out.vertices.push_back(v->y);
        out.vertices.push_back(v->z);
    }
    out.triangles.push_back(base);
    out.triangles.push_back(mirrored ? base + 2 : base + 1);
    out.triangles.push_back(mirrored ? base + 1 : base + 2);
    out.areas.push_back(area);
}

void AddMesh(NavGeometry& out, const Mesh& mesh, const Matrix4x4& matrix, unsigned char area,
             const Vector3& lo, const Vector3& hi) {
    // A negative determinant means an odd number of mirrored axes, which reverses the winding of
    // the whole mesh.
    const bool mirrored = matrix.determinant() < 0.0f;
    std::vector<Vector3> world;
    world.reserve(mesh.vertices().size());
    // Transforms each vertex once up front, since several triangles may use the same one.
    for (const Vector3& v : mesh.vertices()) world.push_back(matrix.MultiplyPoint3x4(v));
    const std::vector<int> indices = mesh.triangles();
    const size_t count = world.size();
    // One or two leftover indices at the end are ignored.
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const size_t ia = static_cast<size_t>(indices[i]), ib = static_cast<size_t>(indices[i + 1]),
                     ic = static_cast<size_t>(indices[i + 2]);
        // A negative index turns into a huge size_t, so this one comparison rejects both ends of
        // the range.
        if (ia >= count || ib >= count || ic >= count) continue;
        if (Outside(world[ia], world[ib], world[ic], lo, hi)) continue;
        AddTriangle(out, world[ia], world[ib], world[ic], mirrored, area);
    }
}
// A terrain is placed by a move only (as the terrain itself ignores rotation and scale), so the
// cells under the box are found from the matrix's translation.
void AddTerrain(NavGeometry& out, const TerrainData& terrain, const Matrix4x4& matrix,
                unsigned char area, const Vector3& lo, const Vector3& hi) {
    const int n = terrain.heightmapResolution();
    const Vector3 size = terrain.size();
    // n samples a side make n - 1 cells, so fewer than two samples leave no cell and would divide
    // by zero below.
    if (n < 2 || !(size.x > 0.0f) || !(size.z > 0.0f)) return;
    const Vector3 corner{matrix(0, 3), matrix(1, 3), matrix(2, 3)};
    const float cellX = size.x / static_cast<float>(n - 1);
    const float cellZ = size.z / static_cast<float>(n - 1);
    auto cellRange = [n](float from, float to, float cell, int& first, int& last) {
        // Clamped while still a float, so that a distant box cannot overflow the int; n - 2 is the
        // last cell. With n = 5 and cells of 2 units, a range from 3 to 5 gives cells 1 to 2.
        first =
            static_cast<int>(std::clamp(std::floor(from / cell), 0.0f, static_cast<float>(n - 2)));
        last = static_cast<int>(std::clamp(std::floor(to / cell), 0.0f, static_cast<float>(n - 2)));
    };
    // Has to come before the clamping, which would otherwise pull a box beside the terrain onto
    // its edge cells.
    if (hi.x < corner.x || lo.x > corner.x + size.x || hi.z < corner.z || lo.z > corner.z + size.z)
        return;
    int x0 = 0, x1 = 0, z0 = 0, z1 = 0;
    cellRange(lo.x - corner.x, hi.x - corner.x, cellX, x0, x1);
    cellRange(lo.z - corner.z, hi.z - corner.z, cellZ, z0, z1);
    auto at = [&](int x, int z) {
        return Vector3{corner.x + static_cast<float>(x) * cellX, corner.y + terrain.GetHeight(x, z),
                       corner.z + static_cast<float>(z) * cellZ};
    };
    for (int z = z0; z <= z1; ++z) {
        for (int x = x0; x <= x1; ++x) {
            // The two triangles of the drawn ground, split from (x, z) to (x + 1, z + 1).
            const Vector3 a = at(x, z), b = at(x, z + 1), c = at(x + 1, z + 1), d = at(x + 1, z);
            // Both triangles are wound so that their normals point up the y axis. A pure move
            // cannot mirror them, hence the constant false.
            if (!Outside(a, b, c, lo, hi)) AddTriangle(out, a, b, c, false, area);
            if (!Outside(a, c, d, lo, hi)) AddTriangle(out, a, c, d, false, area);
        }
    }
}
}  // namespace

NavGeometry CollectGeometry(const std::vector<NavMeshBuildSource>& sources, const Bounds& box) {
    NavGeometry out;
    const Vector3 lo = box.min(), hi = box.max();
    for (const NavMeshBuildSource& source : sources) {
        Object* object = source.sourceObject.TryGet();
        if (!object) continue;
        // An area out of range, such as -1 or 16, falls back to area 0 and does not drop the
        // source.
        const unsigned char area = static_cast<unsigned char>(
            source.area >= 0 && source.area <= kMaxArea ? source.area : 0);
        if (source.shape == NavMeshBuildSourceShape::Mesh) {
            if (const auto* mesh = dynamic_cast<const Mesh*>(object))
                AddMesh(out, *mesh, source.transform, area, lo, hi);
        } else if (const auto* terrain = dynamic_cast<const TerrainData*>(object)) {
            AddTerrain(out, *terrain, source.transform, area, lo, hi);
        }
    }
    return out;
}
}  // namespace platform::detail
