// NavMeshHit: the answer of a nearest-point query (NavMesh::SamplePosition).
#pragma once

#include "platform/Math/Vector3.h"

struct NavMeshHit {
    Vector3 position;       // the nearest point on the navigation mesh
    float distance = 0.0f;  // from the queried point to `position`
    int mask = 0;           // area bit of the polygon found (1 << area)
    bool hit = false;       // false when nothing lies within the search distance
};
