// Simplex noise: reference values, the origin, negative cells and the output range.
#include <gtest/gtest.h>

#include "Components/Helper/Noise.h"

namespace {

TEST(NoiseTest, OriginIsExactlyOneHalf) {
    EXPECT_EQ(Util::Noise::GetNoise(0, 0, 0), 0.5f);
}

struct NoiseCase {
    double x, y, z;
    float expected;
};

TEST(NoiseTest, MatchesTheReferenceValues) {
    for (const NoiseCase& c : {NoiseCase{0.5, 0, 0, 0.714879f}, NoiseCase{0, 0.5, 0, 0.526821f},
                               NoiseCase{-2.6, 0, 0, 0.105398f}}) {
        EXPECT_NEAR(Util::Noise::GetNoise(c.x, c.y, c.z), c.expected, 1e-6)
            << "(" << c.x << ", " << c.y << ", " << c.z << ")";
    }
}

TEST(NoiseTest, StaysWithinZeroToOneAndRepeatsItselfAcrossNegativeAndFarCells) {
    bool varied = false;
    for (int i = -300; i <= 300; ++i) {
        const double a = i * 0.173;
        const float v = Util::Noise::GetNoise(a, -a * 0.5, a * 1.7 + 900);
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        EXPECT_EQ(v, Util::Noise::GetNoise(a, -a * 0.5, a * 1.7 + 900));
        varied |= v < 0.3f || v > 0.7f;
    }
    EXPECT_TRUE(varied);
    // Cell indices wrap through AND 255, so a shift of 256 on every axis repeats the pattern.
    EXPECT_NEAR(Util::Noise::GetNoise(-3.3, 1.25, 0.75),
                Util::Noise::GetNoise(-3.3 + 256, 1.25 + 256, 0.75 + 256), 1e-5);
}

}  // namespace
