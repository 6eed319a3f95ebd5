// Copies the triangles of build sources that reach into a box into world space (engine thread).
#pragma once

#include <vector>

#include "platform/Math/Bounds.h"
#include "platform/Navigation/NavMeshBuildSource.h"
#include "platform/Navigation/detail/NavGeometry.h"

namespace platform::detail {
// Sources whose object is gone or not of their shape's kind are skipped. Triangles wholly outside
// the box (on any axis) are left out; the rest are kept whole, Recast clips them.
NavGeometry CollectGeometry(const std::vector<NavMeshBuildSource>& sources, const Bounds& box);
}  // namespace platform::detail
