/*
 * Checks the float and integer vector types against values worked out by hand, from normalising,
 * angles and projection to damping, conversion, text and hashing. The tests build their own
 * vectors and share no state, so their order doesn't matter. EXPECT_EQ goes through a type's own
 * == and serves for fallbacks such as zero and for sums that need no tolerance, while Near and
 * EXPECT_NEAR serve where square roots or trigonometry bring rounding. Later steps inside a test
 * may build on earlier ones, as the damping loops do with their carried velocity.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <unordered_set>

#include "MathTestUtil.h"
#include "platform/Math/Vector2.h"
#include "platform/Math/Vector2Int.h"
#include "platform/Math/Vector3.h"
#include "platform/Math/Vector3Int.h"
#include "platform/Math/Vector4.h"

using mathtest::Near;

// A vector too short to have a dependable direction normalises to zero instead of being divided by
// its tiny length.
TEST(MathVector, NormalizedOfTinyVectorIsZero) {
    EXPECT_EQ(Vector3(1e-6f, 0.0f, 0.0f).normalized(), Vector3::zero);
    // The length counts, not the single components: this one is about 7.07e-6 long and still falls
    // below the cut-off.
    EXPECT_EQ(Vector3(5e-6f, 5e-6f, 0.0f).normalized(), Vector3::zero);
    EXPECT_EQ(Vector2(0.0f, 9e-6f).normalized(), Vector2::zero);
    EXPECT_EQ(Vector3::zero.normalized(), Vector3::zero);
    // Just above the threshold still normalises.
    EXPECT_TRUE(Near(Vector3(0.0f, 2e-5f, 0.0f).normalized(), Vector3::up, 1e-5f));
    Vector3 v(3.0f, 0.0f, 4.0f);
    // The member form changes the vector in place. The length is 5, so (3, 0, 4) becomes (0.6, 0,
    // 0.8).
    v.Normalize();
    EXPECT_TRUE(Near(v, Vector3(0.6f, 0.0f, 0.8f), 1e-6f));
}

TEST(MathVector, AxesAreLeftHanded) {
    // With x right and y up, +z has to point forward. Swapping two operands would flip the sign of
    // the result.
    EXPECT_EQ(Vector3::Cross(Vector3::right, Vector3::up), Vector3::forward);
    EXPECT_EQ(Vector3::Cross(Vector3::up, Vector3::forward), Vector3::right);
    EXPECT_EQ(Vector3::forward, Vector3(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(-Vector3::forward, Vector3::back);
    EXPECT_EQ(-Vector3::right, Vector3::left);
}

TEST(MathVector, AnglesInDegrees) {
    EXPECT_NEAR(Vector3::Angle(Vector3::right, Vector3::up), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector3::Angle(Vector3::right, Vector3::left), 180.0f, 1e-4f);
    // An angle derived from a cosine is badly conditioned near 0 degrees, where a tiny rounding
    // error turns into a much larger angle, hence the looser tolerance.
    EXPECT_NEAR(Vector3::Angle(Vector3(1, 1, 0), Vector3(5, 5, 0)), 0.0f, 1e-2f);
    // A zero vector has no direction, so the angle is defined as 0 and no NaN comes out.
    EXPECT_EQ(Vector3::Angle(Vector3::zero, Vector3::up), 0.0f);
    // The sign follows the axis: Cross(forward, right) is up, so this turn about up is positive
    // and the turn to the left is negative.
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward, Vector3::right, Vector3::up), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward, Vector3::left, Vector3::up), -90.0f, 1e-4f);
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::right, Vector2::up), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::up, Vector2::right), -90.0f, 1e-4f);
}

TEST(MathVector, ProjectionAndReflection) {
    const Vector3 v(3.0f, 4.0f, 5.0f);
    // The axis need not be a unit vector: the dot product 8 over the squared length 4 gives 2, and
    // 2 times (0, 2, 0) is (0, 4, 0).
    EXPECT_TRUE(Near(Vector3::Project(v, Vector3(0.0f, 2.0f, 0.0f)), Vector3(0, 4, 0)));
    EXPECT_TRUE(Near(Vector3::ProjectOnPlane(v, Vector3::up), Vector3(3, 0, 5)));
    // Projecting onto a zero vector would divide by its squared length of 0, so the result is zero
    // by definition.
    EXPECT_EQ(Vector3::Project(v, Vector3::zero), Vector3::zero);
    EXPECT_TRUE(Near(Vector3::Reflect(Vector3(1, -1, 0), Vector3::up), Vector3(1, 1, 0)));
    EXPECT_TRUE(Near(Vector2::Reflect(Vector2(1, -1), Vector2::up), Vector3(1, 1, 0)));
}

TEST(MathVector, MoveTowardsAndClampMagnitude) {
    EXPECT_TRUE(
        Near(Vector3::MoveTowards(Vector3::zero, Vector3(10, 0, 0), 3.0f), Vector3(3, 0, 0)));
    // The step of 3 is longer than the distance of 1, so the move ends on the target and not
    // beyond it.
    EXPECT_EQ(Vector3::MoveTowards(Vector3::zero, Vector3(1, 0, 0), 3.0f), Vector3(1, 0, 0));
    EXPECT_TRUE(Near(Vector3::ClampMagnitude(Vector3(0, 0, 10), 2.0f), Vector3(0, 0, 2)));
    EXPECT_EQ(Vector3::ClampMagnitude(Vector3(0, 1, 0), 2.0f), Vector3(0, 1, 0));
    // Lerp clamps the factor 2 to 1 and stops at the end point; LerpUnclamped carries on to (2, 2,
    // 2).
    EXPECT_EQ(Vector3::Lerp(Vector3::zero, Vector3::one, 2.0f), Vector3::one);
    EXPECT_EQ(Vector3::LerpUnclamped(Vector3::zero, Vector3::one, 2.0f), Vector3(2, 2, 2));
    EXPECT_EQ(Vector3::Scale(Vector3(1, 2, 3), Vector3(2, 3, 4)), Vector3(2, 6, 12));
}

TEST(MathVector, SmoothDampConvergesWithoutOvershoot) {
    const Vector3 target(4.0f, -2.0f, 1.0f);
    Vector3 pos = Vector3::zero;
    Vector3 velocity;
    float previousDistance = Vector3::Distance(pos, target);
    for (int i = 0; i < 600; ++i) {
        // SmoothDamp reads and updates velocity, so the same variable must be passed on every
        // step. 600 steps of 1/60 s make 10 s, or 40 smoothing times.
        pos = Vector3::SmoothDamp(pos, target, velocity, 0.25f, Mathf::Infinity, 1.0f / 60.0f);
        const float d = Vector3::Distance(pos, target);
        ASSERT_LE(d, previousDistance + 1e-6f) << "step " << i;
        // Stays on the segment: never passes the target.
        ASSERT_GE(Vector3::Dot(target - pos, target), -1e-5f) << "step " << i;
        previousDistance = d;
    }
    EXPECT_TRUE(Near(pos, target, 1e-4f));

    Vector2 p2;
    Vector2 v2;
    // The speed limit of 1 is active here, as the way to (1, 1) is about 1.41 long; 10 s leave
    // ample time to arrive.
    for (int i = 0; i < 600; ++i)
        p2 = Vector2::SmoothDamp(p2, Vector2(1, 1), v2, 0.2f, 1.0f, 1.0f / 60.0f);
    EXPECT_TRUE(Vector2::Approximately(p2, Vector2(1, 1), 1e-4f));
}

TEST(MathVector, ConversionsBetweenSizes) {
    const Vector3 v3 = Vector2(1.0f, 2.0f);
    EXPECT_EQ(v3, Vector3(1, 2, 0));
    // Narrowing drops z, while widening fills the added components with 0.
    const Vector2 v2 = Vector3(1.0f, 2.0f, 3.0f);
    EXPECT_EQ(v2, Vector2(1, 2));
    const Vector4 v4 = Vector3(1.0f, 2.0f, 3.0f);
    EXPECT_EQ(v4, Vector4(1, 2, 3, 0));
    EXPECT_EQ(static_cast<Vector3>(Vector3Int(1, -2, 3)), Vector3(1, -2, 3));
    EXPECT_EQ(static_cast<Vector2>(Vector2Int(4, 5)), Vector2(4, 5));
    // Halves round to the even neighbour: 0.5 to 0, 1.5 to 2 and -2.5 to -2.
    EXPECT_EQ(Vector3Int::RoundToInt(Vector3(0.5f, 1.5f, -2.5f)), Vector3Int(0, 2, -2));
    // Flooring goes towards negative infinity, so -0.5 becomes -1 where truncation would give 0.
    EXPECT_EQ(Vector2Int::FloorToInt(Vector2(-0.5f, 1.9f)), Vector2Int(-1, 1));
}

TEST(MathVector, IndexingAndArithmetic) {
    Vector3 v(1, 2, 3);
    v[1] = 7.0f;
    EXPECT_EQ(v[0], 1.0f);
    EXPECT_EQ(v[1], 7.0f);
    EXPECT_EQ(v[2], 3.0f);
    v += Vector3::one;
    v *= 2.0f;
    // (1, 7, 3) plus one is (2, 8, 4), doubled (4, 16, 8).
    EXPECT_EQ(v, Vector3(4, 16, 8));
    EXPECT_EQ(v / 4.0f, Vector3(1, 4, 2));
    EXPECT_EQ(2.0f * Vector2(1, 2) - Vector2::one, Vector2(1, 3));
    EXPECT_EQ(Vector3Int(1, 2, 3) * 2 - Vector3Int::one, Vector3Int(1, 3, 5));
    // Integer division truncates towards zero, so -7 / 2 is -3, unlike FloorToInt.
    EXPECT_EQ(Vector2Int(7, -7) / 2, Vector2Int(3, -3));
}

TEST(MathVector, TextForms) {
    EXPECT_EQ(Vector3(1, 2, 3).ToString(), "(1.00, 2.00, 3.00)");
    // Two decimals, rounded and not cut off: 0.126 prints as 0.13.
    EXPECT_EQ(Vector2(-0.5f, 0.126f).ToString(), "(-0.50, 0.13)");
    EXPECT_EQ(Vector4(1, 2, 3, 4).ToString(), "(1.00, 2.00, 3.00, 4.00)");
    EXPECT_EQ(Vector3Int(1, -2, 3).ToString(), "(1, -2, 3)");
    std::ostringstream os;
    os << Vector3(0.0f, 0.5f, 1.0f);
    EXPECT_EQ(os.str(), "(0.00, 0.50, 1.00)");
}

TEST(MathVector, IntVectorsHashDistinctly) {
    std::unordered_set<Vector2Int> cells2;
    std::unordered_set<Vector3Int> cells3;
    for (int x = -10; x <= 10; ++x) {
        for (int y = -10; y <= 10; ++y) {
            cells2.insert(Vector2Int(x, y));
            for (int z = -3; z <= 3; ++z) cells3.insert(Vector3Int(x, y, z));
        }
    }
    // 21 values for x and for y and 7 for z give 441 and 3087 cells; a smaller count would mean
    // that == merges different cells.
    EXPECT_EQ(cells2.size(), 21u * 21u);
    EXPECT_EQ(cells3.size(), 21u * 21u * 7u);
    EXPECT_EQ(cells2.count(Vector2Int(3, -4)), 1u);
    // Transposed components must not collide systematically.
    EXPECT_NE(std::hash<Vector2Int>{}(Vector2Int(1, 2)), std::hash<Vector2Int>{}(Vector2Int(2, 1)));
}

TEST(MathVector, ConstantsAreUsableAtCompileTime) {
    // These checks fail at compile time if a constant or operator stops being constexpr, so the
    // test body has nothing left to do when it runs.
    static_assert(Vector3::up.y == 1.0f);
    static_assert(Vector3::Dot(Vector3::right, Vector3::forward) == 0.0f);
    static_assert(Vector2Int::one + Vector2Int::one == Vector2Int(2, 2));
    SUCCEED();
}
