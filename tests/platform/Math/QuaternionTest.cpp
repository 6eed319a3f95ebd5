/*
 * Checks rotations held as quaternions: building them from Euler angles, an axis, a look direction
 * or a pair of vectors, reading angles back, blending, and agreement with the matrix type. Angles
 * are in degrees, and a product applies its right factor first. Because q and -q turn vectors the
 * same way, most comparisons use SameRotation or rotate a vector, not raw components. The first
 * tests fix the direction and order of Euler turns, and the later ones use Euler as their
 * reference.
 */
#include <gtest/gtest.h>

#include "MathTestUtil.h"
#include "platform/Math/Matrix4x4.h"
#include "platform/Math/Quaternion.h"

using mathtest::Near;
using mathtest::SameRotation;

TEST(MathQuaternion, PositiveAnglesFollowTheAxisConvention) {
    struct Case {
        Vector3 euler;
        Vector3 in;
        Vector3 out;
    };
    // Single-axis cases fix the turning direction one axis at a time. The combined ones fix the
    // order: for (90, 90, 0), up is pitched to forward and then yawed to right, while yaw first
    // would leave up alone and end at forward.
    const Case cases[] = {
        {{0, 90, 0}, Vector3::forward, Vector3::right},  // yaw: +z toward +x
        {{0, 90, 0}, Vector3::right, Vector3::back},
        {{90, 0, 0}, Vector3::up, Vector3::forward},  // pitch: +y toward +z
        {{90, 0, 0}, Vector3::forward, Vector3::down},
        {{0, 0, 90}, Vector3::right, Vector3::up},  // roll: +x toward +y
        {{0, 0, 90}, Vector3::up, Vector3::left},
        {{0, 180, 0}, Vector3::forward, Vector3::back},
        // Order: z first, then x, then y. Roll right->up, pitch up->forward, yaw forward->right.
        {{90, 90, 90}, Vector3::right, Vector3::right},
        {{90, 90, 0}, Vector3::up, Vector3::right},
    };
    for (const Case& c : cases) {
        const Quaternion q = Quaternion::Euler(c.euler);
        EXPECT_TRUE(Near(q * c.in, c.out, 1e-5f)) << "Euler" << c.euler << " * " << c.in;
    }
}

TEST(MathQuaternion, EulerIsYawOfPitchOfRoll) {
    const Vector3 angles[] = {{10, 20, 30}, {-45, 170, 5}, {80, -100, 260}, {0, 0, 0}};
    for (Vector3 e : angles) {
        // The rightmost factor acts first, so this spells out roll, then pitch, then yaw from
        // independent AngleAxis turns. A mistake in the closed formula of Euler shows up as a
        // mismatch.
        const Quaternion composed = Quaternion::AngleAxis(e.y, Vector3::up) *
                                    Quaternion::AngleAxis(e.x, Vector3::right) *
                                    Quaternion::AngleAxis(e.z, Vector3::forward);
        EXPECT_TRUE(SameRotation(Quaternion::Euler(e), composed, 1e-6f)) << e;
    }
}

TEST(MathQuaternion, EulerAnglesRoundTrip) {
    // Many entries sit on or close to a pitch of 90 or -90, where yaw and roll turn about the same
    // line and only their combination is defined. Others use a pitch beyond 90, which has a second
    // description: (120, 45, 10) is the same turn as (60, 225, 190).
    const Vector3 angles[] = {
        {0, 0, 0},        {30, 0, 0},        {0, 45, 0},         {0, 0, 60},   {10, 20, 30},
        {350, 200, 100},  {-30, -60, -90},   {45, 135, 225},     {89, 10, 20}, {-89, 10, 20},
        {89.99f, 30, 40}, {-89.99f, 30, 40}, {89.9999f, 30, 40}, {90, 30, 40}, {270, 15, 70},
        {90, 0, 0},       {-90, 120, 0},     {0, 359.9f, 0},     {179, 1, 2},  {120, 45, 10}};
    for (Vector3 e : angles) {
        const Quaternion q = Quaternion::Euler(e);
        const Vector3 back = q.eulerAngles();
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f) << e;
            // The upper bound is strict, so a full turn must come back as 0. Rounding a tiny
            // negative angle up by 360 could otherwise give exactly 360.
            EXPECT_LT(back[i], 360.0f) << e;
        }
        // Compares the rotations and not the angles, since several sets of angles can describe the
        // same turn.
        EXPECT_TRUE(SameRotation(Quaternion::Euler(back), q, 1e-6f))
            << e << " came back as " << back;
    }
}

TEST(MathQuaternion, EulerAnglesRecoverTheAnglesAwayFromTheLock) {
    struct Case {
        Vector3 in, out;
    };
    // These pitches stay within 90 degrees of level, so the angles are unique apart from whole
    // turns: -30 returns as 330 and 370 as 10. Negative zero has to return as about 0, because 360
    // would fail the comparison.
    const Case cases[] = {{{10, 20, 30}, {10, 20, 30}},
                          {{-30, -60, -90}, {330, 300, 270}},
                          {{0, 370, 0}, {0, 10, 0}},
                          {{0, -0.0f, 0}, {0, 0, 0}}};
    for (const Case& c : cases)
        EXPECT_TRUE(Near(Quaternion::Euler(c.in).eulerAngles(), c.out, 1e-3f)) << c.in;
}

TEST(MathQuaternion, LookRotationPointsForwardAndKeepsUp) {
    struct Case {
        Vector3 forward, up;
    };
    // The up vectors need not be at right angles to forward. For forward (0, -1, 1) with up (0, 1,
    // 0), the resulting up leans to (0, 0.707, 0.707).
    const Case cases[] = {
        {{0, 0, 1}, {0, 1, 0}},  {{1, 0, 0}, {0, 1, 0}},      {{0, 0, -1}, {0, 1, 0}},
        {{1, 2, 3}, {0, 1, 0}},  {{-4, -1, 0.5f}, {0, 1, 0}}, {{0, 0, 1}, {1, 0, 0}},
        {{0, -1, 1}, {0, 1, 0}}, {{3, 0, 0}, {0, 1, 1}},      {{0.2f, -0.9f, 0.1f}, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        const Quaternion q = Quaternion::LookRotation(c.forward, c.up);
        const Vector3 f = c.forward.normalized();
        EXPECT_TRUE(Near(q * Vector3::forward, f, 1e-5f)) << c.forward;
        // +y is the up hint with its forward component removed.
        const Vector3 expectedUp = Vector3::ProjectOnPlane(c.up, f).normalized();
        EXPECT_TRUE(Near(q * Vector3::up, expectedUp, 1e-5f)) << c.forward << " up " << c.up;
        EXPECT_NEAR(q.normalized().w, q.w, 1e-6f);  // unit length
    }
}

TEST(MathQuaternion, LookRotationDegenerateInputs) {
    // A zero forward gives no direction to face, so the result is no rotation at all.
    EXPECT_EQ(Quaternion::LookRotation(Vector3::zero), Quaternion::identity);
    // Forward parallel to up still points forward, with an up at right angles to it.
    const Vector3 forwards[] = {Vector3::up, Vector3::down, Vector3(0, 5, 0)};
    for (Vector3 f : forwards) {
        const Quaternion q = Quaternion::LookRotation(f, Vector3::up);
        EXPECT_TRUE(Near(q * Vector3::forward, f.normalized(), 1e-5f)) << f;
        // When forward and up are parallel, the hint cannot settle the roll. The test therefore
        // accepts an up in whichever direction lies at right angles to forward.
        EXPECT_NEAR(Vector3::Dot(q * Vector3::up, f.normalized()), 0.0f, 1e-5f) << f;
    }
}

TEST(MathQuaternion, FromToRotation) {
    struct Case {
        Vector3 from, to;
    };
    // Lengths are ignored, so up to three times up is no turn. For opposite vectors the cross
    // product is zero and gives no axis; a half turn about some perpendicular axis is needed
    // instead, and the last three cases cover that for different directions.
    const Case cases[] = {
        {Vector3::forward, Vector3::right}, {Vector3(1, 2, 3), Vector3(-2, 0, 1)},
        {Vector3::up, Vector3::up * 3.0f},  {Vector3::up, Vector3::down},
        {Vector3::right, Vector3::left},    {Vector3(1, 1, 0), Vector3(-1, -1, 0)}};
    for (const Case& c : cases) {
        const Quaternion q = Quaternion::FromToRotation(c.from, c.to);
        EXPECT_TRUE(Near(q * c.from.normalized(), c.to.normalized(), 1e-5f))
            << c.from << " -> " << c.to;
        // Landing on the target is not enough, since extra twist about it would also pass.
        // Requiring the turn to equal the angle between the vectors proves that it is the shortest
        // one.
        EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, q), Vector3::Angle(c.from, c.to),
                    1e-2f);
    }
    EXPECT_EQ(Quaternion::FromToRotation(Vector3::zero, Vector3::up), Quaternion::identity);
}

TEST(MathQuaternion, SlerpEndpointsAndMidpoint) {
    const Quaternion a = Quaternion::Euler(0, 10, 0);
    const Quaternion b = Quaternion::Euler(0, 110, 0);
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.0f), a));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 1.0f), b));
    // The yaw moves at a constant rate over the 100 degrees from 10 to 110, so half way is 60 and
    // a quarter is 35.
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 60, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.25f), Quaternion::Euler(0, 35, 0)));
    // t is clamped; the unclamped form extrapolates.
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 2.0f), b));
    // Half as far again past the end adds 50 degrees to 110.
    EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(a, b, 1.5f), Quaternion::Euler(0, 160, 0)));
    // Shortest path: -b is the same rotation, the midpoint must not swing the long way round.
    const Quaternion negB(-b.x, -b.y, -b.z, -b.w);
    // Negating b makes its dot product with a negative. The blend has to flip one side in that
    // case, or it would turn through 260 degrees instead of 100.
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, negB, 0.5f), Quaternion::Euler(0, 60, 0)));
    // 350 -> 10 goes through 0, not 180.
    EXPECT_TRUE(SameRotation(
        Quaternion::Slerp(Quaternion::Euler(0, 350, 0), Quaternion::Euler(0, 10, 0), 0.5f),
        Quaternion::identity));
    // Nearly equal inputs do not blow up.
    const Quaternion c = Quaternion::Euler(0, 10.001f, 0);
    // For tiny angles the usual formula divides by a sine close to 0. A NaN from that would fail
    // the comparison.
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, c, 0.5f), a));
    // Lerp agrees at the endpoints and stays unit length.
    const Quaternion l = Quaternion::Lerp(a, b, 0.3f);
    // The dot product of l with itself is its squared length. Mixing the components of a and b at
    // 0.3 without rescaling would give about 0.85, so Lerp has to normalise its result.
    EXPECT_NEAR(Quaternion::Dot(l, l), 1.0f, 1e-5f);
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, negB, 1.0f), b));
}

TEST(MathQuaternion, RotateTowardsStepsByAtMostTheLimit) {
    const Quaternion from = Quaternion::identity;
    const Quaternion to = Quaternion::Euler(0, 90, 0);
    const Quaternion step = Quaternion::RotateTowards(from, to, 30.0f);
    EXPECT_NEAR(Quaternion::Angle(from, step), 30.0f, 1e-3f);
    EXPECT_TRUE(SameRotation(step, Quaternion::Euler(0, 30, 0)));
    // The limit exceeds the 90 degrees that remain, so the step stops at the target and does not
    // carry on to 120.
    EXPECT_EQ(Quaternion::RotateTowards(from, to, 120.0f), to);
}

TEST(MathQuaternion, RotatingAVectorMatchesTheTrsMatrix) {
    const Vector3 points[] = {{1, 0, 0}, {0.5f, -2, 3}, {-1, 4, 0.25f}};
    // Includes a pitch of 90 and large turns, so the matrix and quaternion formulas are compared
    // on more than mild rotations.
    const Vector3 eulers[] = {{0, 0, 0}, {30, 60, 90}, {-80, 10, 200}, {90, 45, 0}};
    const Vector3 pos(1, 2, 3);
    const Vector3 scale(2, 0.5f, 1.5f);
    for (Vector3 e : eulers) {
        const Quaternion q = Quaternion::Euler(e);
        const Matrix4x4 m = Matrix4x4::TRS(pos, q, scale);
        for (Vector3 p : points) {
            // The scale is applied first, along the object's own axes, then the rotation and then
            // the position. As the scale differs per axis, swapping the first two steps would give
            // a different point.
            const Vector3 expected = q * Vector3::Scale(p, scale) + pos;
            EXPECT_TRUE(Near(m.MultiplyPoint3x4(p), expected, 1e-5f)) << e << " " << p;
            // A TRS matrix has (0, 0, 0, 1) as its bottom row, so the version that divides by w
            // must agree with the 3x4 one.
            EXPECT_TRUE(Near(m.MultiplyPoint(p), expected, 1e-5f)) << e << " " << p;
            EXPECT_TRUE(Near(Matrix4x4::Rotate(q).MultiplyVector(p), q * p, 1e-5f));
        }
    }
}

TEST(MathQuaternion, InverseUndoesAndCompositionOrder) {
    const Quaternion q = Quaternion::Euler(25, -70, 110);
    const Vector3 v(1, 2, 3);
    EXPECT_TRUE(Near(Quaternion::Inverse(q) * (q * v), v, 1e-5f));
    EXPECT_TRUE(SameRotation(q * Quaternion::Inverse(q), Quaternion::identity));
    // (a * b) * v applies b first.
    const Quaternion a = Quaternion::Euler(0, 90, 0);
    const Quaternion b = Quaternion::Euler(90, 0, 0);
    EXPECT_TRUE(Near((a * b) * Vector3::up, a * (b * Vector3::up), 1e-6f));
    // b pitches up to forward and a then yaws forward to right. In the other order a would leave
    // up unchanged and the result would be forward.
    EXPECT_TRUE(Near((a * b) * Vector3::up, Vector3::right, 1e-6f));
}

TEST(MathQuaternion, AngleAxisRoundTrip) {
    // The axis is not unit length, so AngleAxis has to normalise it. The axis read back is the
    // normalised one.
    const Quaternion q = Quaternion::AngleAxis(135.0f, Vector3(1, 1, 0));
    float angle = 0.0f;
    Vector3 axis;
    q.ToAngleAxis(angle, axis);
    EXPECT_NEAR(angle, 135.0f, 1e-3f);
    EXPECT_TRUE(Near(axis, Vector3(1, 1, 0).normalized(), 1e-5f));
    // No turn means no defined axis, so right is reported with angle 0. Both variables still hold
    // the previous answer at this point, which shows that both are overwritten.
    Quaternion::identity.ToAngleAxis(angle, axis);
    EXPECT_EQ(angle, 0.0f);
    EXPECT_EQ(axis, Vector3::right);
    // An axis of zero length cannot be normalised, so the result is the identity whatever the
    // angle.
    EXPECT_EQ(Quaternion::AngleAxis(45.0f, Vector3::zero), Quaternion::identity);
}

TEST(MathQuaternion, AngleIsAccurateForSmallAndLargeTurns) {
    EXPECT_EQ(Quaternion::Angle(Quaternion::Euler(10, 20, 30), Quaternion::Euler(10, 20, 30)),
              0.0f);
    // Half of this turn has a cosine only about 1e-7 below 1, which is one or two float steps.
    // Taking the arccosine of the dot product would be off by several thousandths of a degree, so
    // Angle needs a method that stays precise near zero.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, Quaternion::Euler(0, 0.05f, 0)), 0.05f,
                1e-4f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, Quaternion::Euler(0, 180, 0)), 180.0f,
                1e-3f);
    // A turn of 270 degrees one way is 90 the other way, and Angle reports the smaller, so its
    // results stay within 0..180.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, Quaternion::Euler(0, 270, 0)), 90.0f,
                1e-3f);
}

TEST(MathQuaternion, TextForm) {
    // Components print in x, y, z, w order with five decimals, so the identity has its 1 at the
    // end.
    EXPECT_EQ(Quaternion::identity.ToString(), "(0.00000, 0.00000, 0.00000, 1.00000)");
}
