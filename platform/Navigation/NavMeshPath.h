// NavMeshPath: the answer of a path query (NavMesh::CalculatePath): the corners of the
// straightened path, first the start and last the end (or the reachable point nearest to it).
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "platform/Math/Vector3.h"
#include "platform/Scene/EnumNames.h"

enum class NavMeshPathStatus {
    PathComplete = 0,  // reaches the end
    PathPartial = 1,   // ends at the reachable point nearest to the end
    PathInvalid = 2,   // no path (no corners)
};
template <>
struct EnumNames<NavMeshPathStatus> {
    static constexpr bool defined = true;
    static std::array<std::pair<std::string, int>, 3> names() {
        return {{{"PathComplete", 0}, {"PathPartial", 1}, {"PathInvalid", 2}}};
    }
};

class NavMeshPath {
public:
    std::vector<Vector3> corners;
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;

    void ClearCorners() {
        corners.clear();
        status = NavMeshPathStatus::PathInvalid;
    }
};
