/*
 * Finds nearby particles and posts without comparing every pair. Added points are only staged;
 * Build sorts them into cells, and queries read the sorted copy, so points added later stay unseen
 * until the next Build. A query visits the cells around its point and compares squared distances
 * with a threshold from SquaredReach.
 */
#include "Views/TangleGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// Cells a little wider than the radius, so rounding in the cell arithmetic can never put two
// points within the radius more than one cell apart.
constexpr float kCellMargin = 1.05f;
constexpr float kMinCell = 1e-3f;

bool Finite(float x, float z) {
    return std::isfinite(x) && std::isfinite(z);
}
}  // namespace

float TangleGrid::SquaredReach(float radius) {
    // Written as a negation so that NaN fails too; no squared distance is <= -1.
    if (!(radius >= 0.0f)) return -1.0f;
    constexpr float inf = std::numeric_limits<float>::infinity();
    // sqrt is monotonic, so the answer is a threshold; start from r² and walk to its edge.
    float reach = radius * radius;
    while (reach > 0.0f && std::sqrt(reach) > radius) reach = std::nextafter(reach, 0.0f);
    // The rounded square can lie on either side of the edge, hence a walk down and a walk up.
    // Radius 0 keeps reach 0.
    while (reach < inf && std::sqrt(std::nextafter(reach, inf)) <= radius)
        reach = std::nextafter(reach, inf);
    return reach;
}

void TangleGrid::Clear() {
    particles_.staged.clear();
    posts_.staged.clear();
    particles_.sorted.clear();
    posts_.sorted.clear();
    // Zero cells make Around return at once, so the old offsets in start are never read.
    particles_.nx = particles_.nz = posts_.nx = posts_.nz = 0;
    removedParticles_ = 0;
}

void TangleGrid::AddParticle(int owner, float x, float z) {
    if (Finite(x, z)) particles_.staged.push_back({x, z, owner});
}

void TangleGrid::AddPost(float x, float z) {
    if (Finite(x, z)) posts_.staged.push_back({x, z, -1});
}

void TangleGrid::Build(float particleRadius, float postRadius) {
    // The staged points survive this, so building again brings back owners taken out by
    // RemoveOwner.
    particles_.Build(particleRadius);
    posts_.Build(postRadius);
    removedParticles_ = 0;
}

void TangleGrid::RemoveOwner(int owner) {
    // A NaN coordinate fails every distance test, so the queries need no extra branch.
    constexpr float gone = std::numeric_limits<float>::quiet_NaN();
    for (Entry& e : particles_.sorted) {
        // Entries already marked are skipped, so removing an owner twice does not lower
        // particleCount twice. They stay in place because the cell offsets depend on their
        // positions.
        if (e.owner != owner || std::isnan(e.x)) continue;
        e.x = gone;
        ++removedParticles_;
    }
}

void TangleGrid::Layer::Build(float radius) {
    sorted.clear();
    nx = nz = 0;
    if (staged.empty()) return;
    float maxX = staged.front().x, maxZ = staged.front().z;
    minX = maxX;
    minZ = maxZ;
    for (const Entry& e : staged) {
        minX = std::min(minX, e.x);
        maxX = std::max(maxX, e.x);
        minZ = std::min(minZ, e.z);
        maxZ = std::max(maxZ, e.z);
    }
    // Radius 0.22 gives cells of about 0.231; a zero or non-finite radius falls back to the
    // minimum, which keeps the divisions below valid.
    cell = std::max(std::isfinite(radius) ? radius * kCellMargin : kMinCell, kMinCell);
    // Keep the cell count linear in the entries, even for a sparse spread.
    const double limit = 4.0 * static_cast<double>(staged.size()) + 64.0;
    // Ten entries allow 104 cells. Spread over 100 x 100 with cell 0.525 they would need 191 x
    // 191; five doublings reach 16.8 and 6 x 6. Wider cells cost extra comparisons but lose no
    // neighbour.
    for (;;) {
        const double cx = std::floor((static_cast<double>(maxX) - static_cast<double>(minX)) /
                                     static_cast<double>(cell)) +
                          1.0;
        const double cz = std::floor((static_cast<double>(maxZ) - static_cast<double>(minZ)) /
                                     static_cast<double>(cell)) +
                          1.0;
        if (cx * cz <= limit) {
            nx = static_cast<int>(cx);
            nz = static_cast<int>(cz);
            break;
        }
        cell *= 2.0f;
    }
    start.assign(static_cast<size_t>(nx) * static_cast<size_t>(nz) + 1, 0);
    auto cellOf = [this](const Entry& e) {
        // Float rounding can put a point on the far edge one cell too far; the clamp keeps it in
        // the last one.
        const int ix = std::min(static_cast<int>((e.x - minX) / cell), nx - 1);
        const int iz = std::min(static_cast<int>((e.z - minZ) / cell), nz - 1);
        return static_cast<size_t>(iz) * static_cast<size_t>(nx) + static_cast<size_t>(ix);
    };
    // Counts go one place higher so that the running sum gives each cell's first index. Entries in
    // cells 0, 2, 2 of three give 0, 1, 0, 2 and then 0, 1, 1, 3: cell 2 holds indices 1 and 2.
    for (const Entry& e : staged) ++start[cellOf(e) + 1];
    for (size_t c = 1; c < start.size(); ++c) start[c] += start[c - 1];
    sorted.resize(staged.size());
    // A separate cursor per cell, as start must keep the offsets for the queries.
    std::vector<uint32_t> fill(start.begin(), start.end() - 1);
    for (const Entry& e : staged) sorted[fill[cellOf(e)]++] = e;
}

template <class Visit>
bool TangleGrid::Layer::Around(float x, float z, Visit&& visit) const {
    if (nx == 0 || !Finite(x, z)) return false;
    // Cell coordinates as floats first: a far-away point must not overflow an int.
    const float fx = std::floor((x - minX) / cell);
    const float fz = std::floor((z - minZ) / cell);
    // One cell outside the grid is still searched, because a border entry may be within the
    // radius.
    if (fx < -1.0f || fz < -1.0f || fx > static_cast<float>(nx) || fz > static_cast<float>(nz))
        return false;
    const int ix = static_cast<int>(fx), iz = static_cast<int>(fz);
    const int x0 = std::max(ix - 1, 0), x1 = std::min(ix + 1, nx - 1);
    const int z0 = std::max(iz - 1, 0), z1 = std::min(iz + 1, nz - 1);
    for (int cz = z0; cz <= z1; ++cz) {
        const size_t row = static_cast<size_t>(cz) * static_cast<size_t>(nx);
        // Cells of a row lie next to each other in sorted, so up to three neighbours form one
        // continuous range.
        const uint32_t begin = start[row + static_cast<size_t>(x0)];
        const uint32_t end = start[row + static_cast<size_t>(x1) + 1];
        for (uint32_t k = begin; k < end; ++k)
            if (visit(sorted[k])) return true;
    }
    return false;
}

bool TangleGrid::TouchesParticle(float x, float z, int excludeOwner, float particleRadius) const {
    const float reach = SquaredReach(particleRadius);
    return particles_.Around(x, z, [&](const Entry& e) {
        if (e.owner == excludeOwner) return false;
        const float dx = x - e.x, dz = z - e.z;
        return dx * dx + dz * dz <= reach;
    });
}

bool TangleGrid::TouchesPost(float x, float z, float postRadius) const {
    const float reach = SquaredReach(postRadius);
    return posts_.Around(x, z, [&](const Entry& e) {
        const float dx = x - e.x, dz = z - e.z;
        return dx * dx + dz * dz <= reach;
    });
}

bool TangleGrid::AnyTouch(const float* xz, int pointCount, int owner, float particleRadius,
                          float postRadius) const {
    // Both thresholds are worked out once for all points, as finding them takes a stepwise search.
    const float particleReach = SquaredReach(particleRadius);
    const float postReach = SquaredReach(postRadius);
    for (int i = 0; i < pointCount; ++i) {
        const float x = xz[2 * i], z = xz[2 * i + 1];
        const bool hit = particles_.Around(x, z, [&](const Entry& e) {
            // Rope ids are >= 0, so passing -1 excludes no rope.
            if (e.owner == owner) return false;
            const float dx = x - e.x, dz = z - e.z;
            return dx * dx + dz * dz <= particleReach;
        });
        if (hit) return true;
        const bool post = posts_.Around(x, z, [&](const Entry& e) {
            const float dx = x - e.x, dz = z - e.z;
            return dx * dx + dz * dz <= postReach;
        });
        if (post) return true;
    }
    return false;
}
