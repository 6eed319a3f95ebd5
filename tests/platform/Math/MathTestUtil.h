// Tolerance checks shared by the maths tests.
#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "platform/Math/Quaternion.h"
#include "platform/Math/Vector3.h"

namespace mathtest {

// Compares the straight-line distance between the points, not each component, and accepts a
// distance equal to eps. A NaN in either vector fails, because its comparison is false.
inline ::testing::AssertionResult Near(Vector3 actual, Vector3 expected, float eps = 1e-4f) {
    if (Vector3::Distance(actual, expected) <= eps) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got " << actual.x << ", " << actual.y << ", " << actual.z << "; want " << expected.x
           << ", " << expected.y << ", " << expected.z;
}

// q and -q are the same rotation.
inline ::testing::AssertionResult SameRotation(Quaternion a, Quaternion b, float eps = 1e-5f) {
    // For unit quaternions, which both inputs must be, the dot product is the cosine of half the
    // angle between them. The default eps therefore tolerates about 0.5 degrees, and 1e-6 about
    // 0.16. The absolute value makes q and -q equal.
    if (std::fabs(Quaternion::Dot(a, b)) >= 1.0f - eps) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << a << " is not the rotation " << b;
}

}  // namespace mathtest
