// ParabolaFly: a chain of three-point arcs through the markers under a root object, timed by a
// travel speed. Markers are the root's active descendants ordered by name (byte order); arc i
// runs through markers 2i, 2i + 1 and 2i + 2, so neighbouring arcs share their end point.
#pragma once

#include <vector>

#include "Components/Helper/Parabola3D.h"
#include "platform/Core/Object.h"

class Transform;

class ParabolaFly {
public:
    std::vector<Ref<Transform>> Points;
    std::vector<Parabola3D> parabolas;
    std::vector<float> partDuration;  // seconds per arc
    float completeDuration = 0;       // seconds for the whole path

    // Throws std::runtime_error "ParabolaRoot needs odd number of points" for an even count.
    explicit ParabolaFly(Transform* ParabolaRoot);

    // Reads the markers' positions again; a `speed` of 0 or less counts as 1.
    void RefreshTransforms(float speed);
    // The arc at `time` and the time left within it; past the end, the last arc with a rest
    // beyond its duration.
    void GetParabolaIndexAtTime(float time, int& parabolaIndex) const;
    void GetParabolaIndexAtTime(float time, int& parabolaIndex, float& timeInParabola) const;
    // The point at `time`; a path without arcs stays on its first marker.
    Vector3 GetPositionAtTime(float time) const;
    float GetDuration() const { return completeDuration; }
    // Out-of-range indexes are logged and give (0, 0, 0).
    Vector3 getHighestPoint(int parabolaIndex) const;
    // Whether any arc has coincident points (see Parabola3D::Degenerate).
    bool HasDegenerateArc() const;
};
