/*
 * Checks the scalar maths helpers: rounding, smoothing, angle wrapping, interpolation and the min,
 * max and clamp overloads. Most are pure functions tested with single calls. SmoothDamp is the
 * exception: the caller owns its velocity and must pass the same variable back on the next step,
 * so its test runs a whole simulated motion.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/Math/Mathf.h"

TEST(MathMathf, RoundHalvesGoToEven) {
    struct Case {
        float in;
        int out;
    };
    // Ties go to the even neighbour, so 0.5 and 2.5 round down while 1.5 and 3.5 round up. The
    // last entry is a true tie as well, since a float near one million can still hold a half.
    const Case cases[] = {{0.5f, 0},
                          {1.5f, 2},
                          {2.5f, 2},
                          {3.5f, 4},
                          {-0.5f, 0},
                          {-1.5f, -2},
                          {-2.5f, -2},
                          {2.4999f, 2},
                          {2.5001f, 3},
                          {-2.6f, -3},
                          {0.0f, 0},
                          {7.0f, 7},
                          {1e6f + 0.5f, 1000000}};
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::RoundToInt(c.in), c.out) << c.in;
        EXPECT_EQ(Mathf::Round(c.in), static_cast<float>(c.out)) << c.in;
    }
}

TEST(MathMathf, FloorAndCeilToInt) {
    // A plain cast to int drops the fraction and would give 0 here, so negative input needs a real
    // floor.
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
    EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
    EXPECT_EQ(Mathf::FloorToInt(2.0f), 2);
    EXPECT_EQ(Mathf::CeilToInt(2.0001f), 3);
}

TEST(MathMathf, SmoothDampConvergesWithoutOvershoot) {
    struct Case {
        float from, to, smoothTime, maxSpeed, dt;
    };
    const Case cases[] = {
        {0.0f, 10.0f, 0.3f, Mathf::Infinity, 1.0f / 60.0f},
        {5.0f, -3.0f, 0.1f, Mathf::Infinity, 1.0f / 30.0f},
        {0.0f, 10.0f, 0.5f, 4.0f, 1.0f / 60.0f},     // speed-capped
        {0.0f, 1.0f, 0.05f, Mathf::Infinity, 0.5f},  // step far longer than the smooth time
    };
    for (const Case& c : cases) {
        float value = c.from;
        float velocity = 0.0f;
        // Multiplying by the direction of travel lets the same two assertions serve rising and
        // falling cases. For 5 to -3 it is -1, so a value of -3.1 gives +0.1 and counts as
        // overshoot.
        const float dir = c.to > c.from ? 1.0f : -1.0f;
        float previous = value;
        for (int i = 0; i < 2000; ++i) {
            // The result and the velocity both feed the next step. Resetting velocity inside the
            // loop would restart the motion from rest each time.
            value = Mathf::SmoothDamp(value, c.to, velocity, c.smoothTime, c.maxSpeed, c.dt);
            // ASSERT ends the test at the first bad step, which keeps one fault from printing up
            // to 2000 failures.
            ASSERT_LE((value - c.to) * dir, 0.0f) << "overshot at step " << i;
            ASSERT_GE((value - previous) * dir, 0.0f) << "went backwards at step " << i;
            // With a cap of 4 units per second at 60 steps per second, one step may move at most
            // about 0.067. The factor 1.001 leaves room for float rounding.
            if (c.maxSpeed < Mathf::Infinity) {
                ASSERT_LE(std::fabs(value - previous), c.maxSpeed * c.dt * 1.001f);
            }
            previous = value;
        }
        EXPECT_NEAR(value, c.to, 1e-4f);
    }
}

TEST(MathMathf, SmoothDampIgnoresNonPositiveDeltaTime) {
    float velocity = 3.0f;
    // With no time elapsed the current value comes back and the stored velocity is untouched, so a
    // paused frame does not lose the motion.
    EXPECT_EQ(Mathf::SmoothDamp(1.0f, 5.0f, velocity, 0.2f, Mathf::Infinity, 0.0f), 1.0f);
    EXPECT_EQ(velocity, 3.0f);
}

TEST(MathMathf, ApproximatelyScalesWithMagnitude) {
    // The tolerance grows with the larger input: a gap of 0.5 passes at one million, while 0.00001
    // is too much at 1. Near zero it shrinks as well, so 1e-6 does not match 0.
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 5e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.00001f));
    EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-6f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
}

TEST(MathMathf, AnglesWrapTheShortWay) {
    struct Case {
        float current, target, delta;
    };
    // Results lie above -180 and up to 180 inclusive, so a half turn is reported as +180 from
    // either side. 0 to 190 is shorter backwards, giving -170, and whole turns in the input drop
    // out.
    const Case cases[] = {{0, 90, 90},    {350, 10, 20},  {10, 350, -20}, {0, 180, 180},
                          {0, 190, -170}, {-720, 30, 30}, {45, 45, 0},    {0, -180, 180}};
    for (const Case& c : cases)
        EXPECT_NEAR(Mathf::DeltaAngle(c.current, c.target), c.delta, 1e-4f)
            << c.current << " -> " << c.target;
    // The result is current plus a share of the short delta, 350 + 0.5 * 20, and is not wrapped
    // back to 0.
    EXPECT_NEAR(Mathf::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f, 1e-4f);
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f, 1e-4f);
    // Once the limit covers the remaining 20 degrees the target itself is returned, giving 10 and
    // not 370.
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350.0f, 10.0f, 50.0f), 10.0f, 1e-4f);
}

TEST(MathMathf, RepeatAndPingPong) {
    EXPECT_NEAR(Mathf::Repeat(7.5f, 3.0f), 1.5f, 1e-5f);
    // Negative input wraps upwards into the range, where std::fmod would return -0.5.
    EXPECT_NEAR(Mathf::Repeat(-0.5f, 3.0f), 2.5f, 1e-5f);
    EXPECT_NEAR(Mathf::PingPong(3.5f, 3.0f), 2.5f, 1e-5f);
    // A full there-and-back cycle is twice the length, here 6, so 7 is 1 into the next rise. At
    // 3.5 the value is 0.5 into the way back, giving 2.5.
    EXPECT_NEAR(Mathf::PingPong(7.0f, 3.0f), 1.0f, 1e-5f);
}

TEST(MathMathf, InterpolationClampsWhereDocumented) {
    EXPECT_EQ(Mathf::Lerp(2.0f, 4.0f, 1.5f), 4.0f);
    EXPECT_EQ(Mathf::LerpUnclamped(2.0f, 4.0f, 1.5f), 5.0f);
    EXPECT_EQ(Mathf::InverseLerp(2.0f, 4.0f, 3.0f), 0.5f);
    EXPECT_EQ(Mathf::InverseLerp(2.0f, 4.0f, 9.0f), 1.0f);
    // An empty range would divide zero by zero, so the defined answer is 0.
    EXPECT_EQ(Mathf::InverseLerp(2.0f, 2.0f, 2.0f), 0.0f);
    EXPECT_EQ(Mathf::MoveTowards(0.0f, 1.0f, 0.25f), 0.25f);
    EXPECT_EQ(Mathf::MoveTowards(0.0f, -1.0f, 5.0f), -1.0f);
    // The midpoint of the curve t * t * (3 - 2 * t) is 0.5, so it agrees with a straight blend
    // there. Values of t outside 0..1 are clamped, as the next line shows.
    EXPECT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 0.5f), 5.0f);
    EXPECT_EQ(Mathf::SmoothStep(0.0f, 10.0f, -1.0f), 0.0f);
}

TEST(MathMathf, MixedArgumentsPickTheFloatVersions) {
    // Int literals next to floats must not be ambiguous nor truncate.
    EXPECT_EQ(Mathf::Max(0, 0.5f), 0.5f);
    EXPECT_EQ(Mathf::Min(1.5f, 2), 1.5f);
    // Choosing the int overload here would cut 0.25 down to 0. All-int calls, like the next one,
    // must still work.
    EXPECT_EQ(Mathf::Clamp(0.25f, 0, 1), 0.25f);
    EXPECT_EQ(Mathf::Clamp(7, 0, 5), 5);
    EXPECT_EQ(Mathf::Max({3.0f, -1.0f, 8.5f}), 8.5f);
    EXPECT_EQ(Mathf::Min({3, -1, 8}), -1);
}

TEST(MathMathf, ConstantsAndSign) {
    // Epsilon is the smallest positive subnormal float, not the gap between 1 and the next float.
    // It is far too small to serve as a rounding tolerance.
    EXPECT_EQ(Mathf::Epsilon, std::numeric_limits<float>::denorm_min());
    EXPECT_GT(Mathf::Epsilon, 0.0f);
    // Zero counts as positive, so Sign never returns 0 in these cases.
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-2.0f), -1.0f);
    EXPECT_NEAR(90.0f * Mathf::Deg2Rad, Mathf::PI / 2.0f, 1e-6f);
    EXPECT_FALSE(Mathf::IsFinite(Mathf::Infinity));
    EXPECT_FALSE(Mathf::IsFinite(std::nanf("")));
}
