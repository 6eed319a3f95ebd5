// The tangle rule written plainly (every pair, one square root each), to check the grid against
// and to measure it by; plus the grid used the way the rope view uses it, and the pass's walk.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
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

// The same rule against only the ropes still `listed` (rope ids; `self` is skipped).
inline bool ReferenceTangledAmong(const Layout& l, const std::vector<size_t>& listed, size_t self,
                                  float postRadius = 0.5f) {
    for (const Vector3& p : l.ropes[self]) {
        for (size_t r : listed) {
            if (r == self) continue;
            for (const Vector3& q : l.ropes[r])
                if (FlatDistance(p, q) <= l.radius[self]) return true;
        }
        for (const Vector3& q : l.posts)
            if (FlatDistance(p, q) <= postRadius) return true;
    }
    return false;
}

// One tangle pass over `listed` (rope ids in list order) as the rope controller walks it: a rope
// that `tangled` finds free is handed to `freed`, leaves the list and raises a nested pass, and
// then the walk goes on from the next place.
template <class Tangled, class Freed>
void CascadePass(std::vector<size_t>& listed, Tangled& tangled, Freed& freed) {
    for (size_t i = 0; i < listed.size(); ++i) {
        const size_t r = listed[i];
        if (tangled(r)) continue;
        freed(r);
        listed.erase(listed.begin() + static_cast<std::ptrdiff_t>(i));
        CascadePass(listed, tangled, freed);
    }
}

// The grid of the `listed` ropes (owner = rope id) and the posts.
inline void FillGrid(const Layout& l, const std::vector<size_t>& listed, TangleGrid& grid) {
    grid.Clear();
    float radius = 0.0f;
    for (size_t r : listed) {
        radius = std::max(radius, l.radius[r]);
        for (const Vector3& p : l.ropes[r]) grid.AddParticle(static_cast<int>(r), p.x, p.z);
    }
    for (const Vector3& q : l.posts) grid.AddPost(q.x, q.z);
    grid.Build(radius, 0.5f);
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
