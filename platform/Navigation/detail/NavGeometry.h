// The triangles a navigation-mesh build reads: world-space copies made on the engine thread, so a
// worker thread never touches a mesh, a terrain or a transform.
#pragma once

#include <vector>

#include "platform/Math/Bounds.h"
#include "platform/Navigation/NavMeshBuildSettings.h"

namespace platform::detail {
struct NavGeometry {
    std::vector<float> vertices;       // x, y, z per vertex, world space
    std::vector<int> triangles;        // three vertex indexes per triangle
    std::vector<unsigned char> areas;  // the source's area number, per triangle

    int vertexCount() const { return static_cast<int>(vertices.size() / 3); }
    int triangleCount() const { return static_cast<int>(areas.size()); }

    friend bool operator==(const NavGeometry&, const NavGeometry&) = default;
};

// Everything a build reads: the same inputs always build the same mesh.
struct NavBuildInputs {
    NavGeometry geometry;
    NavMeshBuildSettings settings;
    Bounds box;

    friend bool operator==(const NavBuildInputs&, const NavBuildInputs&) = default;
};
}  // namespace platform::detail
