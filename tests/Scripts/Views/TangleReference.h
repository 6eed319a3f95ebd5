// The tangle rule written plainly (every pair, one square root each), to check the grid against
// and to measure it by; plus the grid used the way the rope view uses it.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "Views/TangleGrid.h"
#include "platform/Math/Vector3.h"

namespace tangletest {

struct Layout {
    std::vector<std::vector<Vector3>> ropes;  // particle positions, by rope in list order
    std::vector<float> radius;                // each rope's check radius
    std::vector<Vector3> posts;
};

inline float FlatDistance(Vector3 a, Vector3 b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.z - b.z) * (a.z - b.z));
}

// Rope `self` against every other rope of the list and every post; only the innermost walks
// stop at a hit.
inline bool ReferenceTangled(const Layout& l, size_t self, float postRadius = 0.5f) {
    bool result = false;
    for (const Vector3& p : l.ropes[self]) {
        for (size_t r = 0; r < l.ropes.size(); ++r) {
            if (r == self) continue;
            for (const Vector3& q : l.ropes[r])
                if (FlatDistance(p, q) <= l.radius[self]) {
                    result = true;
                    break;
                }
        }
        for (const Vector3& q : l.posts)
            if (FlatDistance(p, q) <= postRadius) {
                result = true;
                break;
            }
    }
    return result;
}

inline void FillGrid(const Layout& l, TangleGrid& grid) {
    grid.Clear();
    float radius = 0.0f;
    for (size_t r = 0; r < l.ropes.size(); ++r) {
        radius = std::max(radius, l.radius[r]);
        for (const Vector3& p : l.ropes[r]) grid.AddParticle(static_cast<int>(r), p.x, p.z);
    }
    for (const Vector3& q : l.posts) grid.AddPost(q.x, q.z);
    grid.Build(radius, 0.5f);
}

inline bool GridTangled(const Layout& l, const TangleGrid& grid, size_t self,
                        std::vector<float>& scratch) {
    scratch.clear();
    for (const Vector3& p : l.ropes[self]) {
        scratch.push_back(p.x);
        scratch.push_back(p.z);
    }
    return grid.AnyTouch(scratch.data(), static_cast<int>(l.ropes[self].size()),
                         static_cast<int>(self), l.radius[self], 0.5f);
}

}  // namespace tangletest
