// Where a rope lies on the board as the physics has it: the line through its particles.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

#include "Views/RopeView.h"
#include "platform/Math/Vector3.h"
#include "platform/Rope/Rope.h"

namespace test_support {

// Horizontal distance from `p` to the rope's line through its particles.
inline float ToRopeBody(const RopeView& view, const Vector3& p) {
    float best = std::numeric_limits<float>::infinity();
    const auto& s = view.solverIndexes;
    for (size_t i = 0; i + 1 < s.size(); ++i) {
        const Vector3 a = view.rope->GetParticlePosition(s[i]);
        const Vector3 b = view.rope->GetParticlePosition(s[i + 1]);
        const float dx = b.x - a.x, dz = b.z - a.z, len = dx * dx + dz * dz;
        const float t =
            len > 0 ? std::clamp(((p.x - a.x) * dx + (p.z - a.z) * dz) / len, 0.0f, 1.0f) : 0.0f;
        best = std::min(best, std::hypot(p.x - a.x - t * dx, p.z - a.z - t * dz));
    }
    return best;
}

}  // namespace test_support
