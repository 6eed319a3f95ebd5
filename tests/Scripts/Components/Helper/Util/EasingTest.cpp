// Easing curves: the reference points, every curve's end points, the in/out mirror and the
// in-out point symmetry, the blend by acceleration, and the refusal of unknown types.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Components/Helper/Util/Easing.h"
#include "Components/Helper/Util/MathHelper.h"

namespace {

using Util::Easing;
using Util::EasingType;

// Checks the easing curves as plain functions, with no engine or fixture: first against values
// worked out by hand, then by properties that must hold for whole groups of curves. The type lists
// feed the property tests, so a new curve has to be added to them to be covered. Failure messages
// print the type as its number. A last test covers the constants and the linear interpolation of
// MathHelper.
constexpr EasingType kAll[] = {EasingType::Step,      EasingType::Linear, EasingType::Sine,
                               EasingType::Quadratic, EasingType::Cubic,  EasingType::Quartic,
                               EasingType::Quintic};
// Step is left out because it jumps from 0 to 1. Point symmetry at s = 0.5 needs the in-out value
// to be exactly 0.5, which a jump does not give.
constexpr EasingType kSmooth[] = {EasingType::Linear, EasingType::Sine,    EasingType::Quadratic,
                                  EasingType::Cubic,  EasingType::Quartic, EasingType::Quintic};

TEST(EasingTest, ReferencePoints) {
    struct Case {
        float got, expected;
    };
    for (const Case& c : {
             // The acceleration a blends away from the straight line: 1 gives the in curve, −1 the
             // out curve. At s = 0.5, a = 0.5 lands halfway between 0.5 and 0.25, at 0.375. It is
             // not clamped: a = 2 gives 0.5 + 2 × (0.25 − 0.5) = 0.
             Case{Easing::Ease(0.5, 1, EasingType::Quadratic), 0.25f},
             Case{Easing::Ease(0.5, -1, EasingType::Quadratic), 0.75f},
             Case{Easing::Ease(0.5, 0.5f, EasingType::Quadratic), 0.375f},
             Case{Easing::Ease(0.5, 2, EasingType::Quadratic), 0.0f},
             Case{Easing::EaseIn(0.3, EasingType::Step), 0.0f},
             Case{Easing::EaseIn(0.5, EasingType::Step), 1.0f},
             Case{Easing::EaseOut(0.5, EasingType::Cubic), 0.875f},
             Case{Easing::EaseOut(0.5, EasingType::Quadratic), 0.75f},
             Case{Easing::EaseInOut(0.25, EasingType::Quadratic), 0.125f},
             Case{Easing::EaseInOut(0.75, EasingType::Quadratic), 0.875f},
             Case{Easing::EaseIn(0.5, EasingType::Quintic), 0.03125f},
             Case{Easing::EaseInOut(0.25, EasingType::Cubic), 0.0625f},
             Case{Easing::EaseOut(0.5, EasingType::Sine), std::sqrt(0.5f)},
             Case{Easing::EaseInOut(0.5, EasingType::Sine), 0.5f},
         })
        EXPECT_NEAR(c.got, c.expected, 1e-6f);
}

TEST(EasingTest, EveryCurveRunsFromZeroToOne) {
    for (EasingType type : kAll) {
        // EaseInOut is checked apart because it is overloaded, so its bare address would not tell
        // the compiler which function is meant.
        for (auto curve : {&Easing::EaseIn, &Easing::EaseOut}) {
            EXPECT_NEAR(curve(0, type), 0, 1e-7f) << static_cast<int>(type);
            EXPECT_NEAR(curve(1, type), 1, 1e-7f) << static_cast<int>(type);
        }
        EXPECT_NEAR(Easing::EaseInOut(0, type), 0, 1e-7f) << static_cast<int>(type);
        EXPECT_NEAR(Easing::EaseInOut(1, type), 1, 1e-7f) << static_cast<int>(type);
        // Factors beyond ±1 overshoot inside the range, but at 0 and 1 the line and the curves
        // meet, so the ends hold for each factor.
        for (float a : {-2.0f, -1.0f, -0.25f, 0.0f, 0.5f, 1.0f, 3.0f}) {
            EXPECT_NEAR(Easing::Ease(0, a, type), 0, 1e-6f) << static_cast<int>(type) << " " << a;
            EXPECT_NEAR(Easing::Ease(1, a, type), 1, 1e-6f) << static_cast<int>(type) << " " << a;
        }
    }
}

TEST(EasingTest, OutMirrorsInAndInOutIsPointSymmetric) {
    for (EasingType type : kSmooth) {
        // Sixteenths are exact in binary, so s and 1 − s carry no rounding and the loop includes s
        // = 1.
        for (double s = 0; s <= 1.0001; s += 0.0625) {
            const float in = Easing::EaseIn(s, type);
            // For the quadratic at s = 0.25 the in value is 0.0625, so the out value at 0.75 must
            // be 0.9375.
            EXPECT_NEAR(Easing::EaseOut(1 - s, type), 1 - in, 2e-6f)
                << static_cast<int>(type) << " at " << s;
            EXPECT_NEAR(Easing::EaseInOut(s, type) + Easing::EaseInOut(1 - s, type), 1, 2e-6f)
                << static_cast<int>(type) << " at " << s;
            EXPECT_GE(in, -1e-7f);
            EXPECT_LE(in, 1 + 1e-6f);
        }
    }
}

TEST(EasingTest, CurvesRiseMonotonically) {
    for (EasingType type : kSmooth) {
        // Starting from 0 also rejects a negative first sample. Equal neighbours pass.
        float in = 0, out = 0, inOut = 0;
        for (double s = 0.03125; s <= 1.0001; s += 0.03125) {
            EXPECT_GE(Easing::EaseIn(s, type), in) << static_cast<int>(type) << " at " << s;
            EXPECT_GE(Easing::EaseOut(s, type), out) << static_cast<int>(type) << " at " << s;
            EXPECT_GE(Easing::EaseInOut(s, type), inOut) << static_cast<int>(type) << " at " << s;
            in = Easing::EaseIn(s, type);
            out = Easing::EaseOut(s, type);
            inOut = Easing::EaseInOut(s, type);
        }
    }
}

TEST(EasingTest, ZeroAccelerationIsTheStraightLineAndNotANumberStaysSo) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (EasingType type : kAll)
        for (double s : {0.0, 0.2, 0.7, 1.5}) {
            // The sample at 1.5 shows that s is not clamped to 1.
            EXPECT_FLOAT_EQ(Easing::Ease(s, 0, type), static_cast<float>(s));
            EXPECT_TRUE(std::isnan(Easing::Ease(s, nan, type)))
                << "a NaN blend factor poisons the result";
        }
}

TEST(EasingTest, TheMixedInOutSwitchesCurvesAtTheMidpointWithoutRescaling) {
    const auto mixed = [](double s) {
        return Easing::EaseInOut(s, EasingType::Quadratic, EasingType::Quintic);
    };
    // The type changes but the scale does not: 0.125 from the quadratic at 0.25, 0.984375 from the
    // quintic at 0.75. Both curves pass through 0.5 at the midpoint, so they join without a jump.
    EXPECT_FLOAT_EQ(mixed(0.25), Easing::EaseInOut(0.25, EasingType::Quadratic));
    EXPECT_FLOAT_EQ(mixed(0.5), Easing::EaseInOut(0.5, EasingType::Quintic));
    EXPECT_FLOAT_EQ(mixed(0.75), Easing::EaseInOut(0.75, EasingType::Quintic));
}

TEST(EasingTest, ATypeOutsideTheListIsNotImplemented) {
    // The casts give one value above the list and, below, one under it, so a check of a single
    // bound is not enough.
    const auto unknown = static_cast<EasingType>(7);
    EXPECT_THROW(Easing::EaseIn(0.5, unknown), Util::NotImplementedError);
    EXPECT_THROW(Easing::EaseOut(0.5, static_cast<EasingType>(-1)), Util::NotImplementedError);
    EXPECT_THROW(Easing::EaseInOut(0.5, unknown), Util::NotImplementedError);
    EXPECT_THROW(Easing::Ease(0.5, 1, unknown), Util::NotImplementedError);
    EXPECT_NO_THROW(Easing::Ease(0.5, 0, unknown)) << "no curve is read at acceleration 0";
}

TEST(MathHelperTest, ConstantsAndAnUnclampedLerp) {
    EXPECT_EQ(Util::MathHelper::Pi, 3.1415927f);
    EXPECT_EQ(Util::MathHelper::HalfPi, 1.5707964f);
    EXPECT_FLOAT_EQ(Util::MathHelper::Lerp(2, 6, 0.25), 3);
    // 2 + 4 × 1.5 = 8: a factor outside 0 to 1 extrapolates past either end.
    EXPECT_FLOAT_EQ(Util::MathHelper::Lerp(2, 6, 1.5), 8);
    EXPECT_FLOAT_EQ(Util::MathHelper::Lerp(2, 6, -1), -2);
}

}  // namespace
