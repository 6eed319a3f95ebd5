// UtilityService: time and scene utilities (play-time measure, build-scene lookup, clamps).
#pragma once

#include <string>

#include "platform/Core/Clock.h"
#include "platform/Math/Vector3.h"

class UtilityService {
public:
    UtilityService() = default;

    // |dateTime - Clock::Now()| in seconds, fractions included; past and future alike.
    static double GetAbsTimeDifference(const DateTime& dateTime);

    // True when a scene of the build list has the file name `name` (folder and extension cut
    // off the listed path). Case is folded for ASCII letters only, so the answer does not depend
    // on the process locale; `name` itself is used as given. False for an empty name.
    static bool DoesSceneExist(const std::string& name);

    // Keeps currentPosition within `radius` of centerPosition, the distance measured in the x-y
    // plane; when outside, the whole offset (z included) is scaled onto the circle.
    static Vector3 ClampRadius(const Vector3& currentPosition, const Vector3& centerPosition,
                               float radius);
    // x and y as ClampRadius with radius.x; z = centre z + radius.z times the z of the unit
    // direction from the centre (0 within 1e-5). radius.y is not read.
    static Vector3 MoveAround(const Vector3& currentPosition, const Vector3& centerPosition,
                              const Vector3& radius);
};
