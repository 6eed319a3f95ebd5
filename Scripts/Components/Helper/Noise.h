// Util::Noise: 3D simplex noise mapped to about 0..1, the shake routine's source of wobble.
#pragma once

#include <array>

namespace Util {

// Static tables only, filled once; no call changes anything, so equal arguments give equal values.
class Noise {
public:
    Noise() = delete;

    // Smooth noise at (pX, pY, pZ), computed in double precision and returned as
    // (32 × raw + 1) / 2 in single precision: 0.5 where every corner contributes 0, such as the
    // origin; results stay within 0..1.
    static float GetNoise(double pX, double pY, double pZ);

private:
    static int fastfloor(double x);
    static double dot(const std::array<int, 3>& g, double x, double y, double z);
};

}  // namespace Util
