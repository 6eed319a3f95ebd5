// NavMeshBuildSource: one piece of geometry a navigation-mesh build reads: a mesh or a terrain's
// height data, placed in the world by a matrix, with the area its walkable ground gets.
#pragma once

#include <array>
#include <string>
#include <utility>

#include "platform/Core/Object.h"
#include "platform/Math/Matrix4x4.h"
#include "platform/Scene/EnumNames.h"

enum class NavMeshBuildSourceShape { Mesh = 0, Terrain = 1 };
template <>
struct EnumNames<NavMeshBuildSourceShape> {
    static constexpr bool defined = true;
    static std::array<std::pair<std::string, int>, 2> names() {
        return {{{"Mesh", 0}, {"Terrain", 1}}};
    }
};

struct NavMeshBuildSource {
    NavMeshBuildSourceShape shape = NavMeshBuildSourceShape::Mesh;
    // A Mesh for shape Mesh, a TerrainData for shape Terrain; a source whose object is gone or of
    // the other kind is skipped by the build.
    Ref<Object> sourceObject;
    // Local to world: a mesh's vertices, a terrain's grid (whose corner is its origin).
    Matrix4x4 transform = Matrix4x4::identity;
    // The area number of the polygons built on it, 0 to 15 (bit n of a query's area mask); other
    // values count as 0.
    int area = 0;
};
