// The triangles a navigation-mesh build reads: world-space copies made on the engine thread, so a
// worker thread never touches a mesh, a terrain or a transform.
#pragma once

#include <vector>

namespace platform::detail {
struct NavGeometry {
    std::vector<float> vertices;       // x, y, z per vertex, world space
    std::vector<int> triangles;        // three vertex indexes per triangle
    std::vector<unsigned char> areas;  // the source's area number, per triangle

    int vertexCount() const { return static_cast<int>(vertices.size() / 3); }
    int triangleCount() const { return static_cast<int>(areas.size()); }
};
}  // namespace platform::detail
