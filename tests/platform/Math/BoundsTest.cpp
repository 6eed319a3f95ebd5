/*
 * Checks an axis-aligned box and the ray type that is cast against it. The TEST_F cases share a
 * fixture box, and GoogleTest builds a new fixture for each test, so the one that grows the box in
 * place cannot disturb the others. Expected values follow from the box's corners at (0, 0, 0) and
 * (2, 4, 6). The ray tests depend on Ray normalising its direction, because that makes a hit
 * distance a length in world units.
 */
#include <gtest/gtest.h>

#include "MathTestUtil.h"
#include "platform/Math/Bounds.h"

using mathtest::Near;

namespace {

// A 2 x 4 x 6 box centred at (1, 2, 3): x 0..2, y 0..4, z 0..6.
class MathBounds : public ::testing::Test {
protected:
    // The second argument is the full size, not the half size: (2, 4, 6) is stored as extents (1,
    // 2, 3).
    Bounds box{Vector3(1, 2, 3), Vector3(2, 4, 6)};
};

}  // namespace

TEST_F(MathBounds, StoresCentreAndExtents) {
    EXPECT_EQ(box.extents, Vector3(1, 2, 3));
    EXPECT_EQ(box.size(), Vector3(2, 4, 6));
    EXPECT_EQ(box.min(), Vector3(0, 0, 0));
    EXPECT_EQ(box.max(), Vector3(2, 4, 6));
    Bounds b;
    b.SetMinMax(Vector3(-1, -1, -1), Vector3(3, 1, 1));
    EXPECT_EQ(b.center, Vector3(1, 0, 0));
    EXPECT_EQ(b.extents, Vector3(2, 1, 1));
}

TEST_F(MathBounds, RayHitsMissesAndInside) {
    struct Case {
        const char* name;
        Vector3 origin, direction;
        bool hit;
        float distance;
    };
    // Distances run from the origin to the entry point, so the diagonal case travels from (-1, -1,
    // -1) to (0, 0, 0), which is sqrt(3). An origin inside or on a face counts as a hit at 0, even
    // when heading outwards. In the near miss at the corner, y has only dropped to 4.4 by the time
    // x reaches 2, still above the top at 4.
    const Case cases[] = {
        {"straight on -x face", {-3, 2, 3}, {1, 0, 0}, true, 3.0f},
        {"straight on +z face", {1, 2, 10}, {0, 0, -1}, true, 4.0f},
        {"diagonal into corner", {-1, -1, -1}, {1, 1, 1}, true, 1.7320508f},
        {"unnormalised direction", {-3, 2, 3}, {5, 0, 0}, true, 3.0f},
        {"pointing away", {-3, 2, 3}, {-1, 0, 0}, false, 0.0f},
        {"passes beside", {-3, 5, 3}, {1, 0, 0}, false, 0.0f},
        {"parallel outside slab", {5, 2, 3}, {0, 1, 0}, false, 0.0f},
        {"parallel inside slab", {1, -5, 3}, {0, 1, 0}, true, 5.0f},
        {"grazes an edge", {-1, 4, 3}, {1, 0, 0}, true, 1.0f},
        {"misses a corner diagonally", {-1, 5, 3}, {1, -0.2f, 0}, false, 0.0f},
        {"origin inside", {1, 1, 1}, {0, 0, 1}, true, 0.0f},
        {"origin on face, going out", {0, 2, 3}, {-1, 0, 0}, true, 0.0f},
        {"zero direction inside", {1, 1, 1}, {0, 0, 0}, true, 0.0f},
        {"zero direction outside", {9, 9, 9}, {0, 0, 0}, false, 0.0f},
    };
    for (const Case& c : cases) {
        // Starts at a value no case expects, so a miss must write 0 to pass rather than leave the
        // output alone.
        float distance = -1.0f;
        EXPECT_EQ(box.IntersectRay(Ray(c.origin, c.direction), distance), c.hit) << c.name;
        EXPECT_NEAR(distance, c.distance, 1e-5f) << c.name;
    }
}

TEST_F(MathBounds, ContainsAndIntersectsAreInclusive) {
    EXPECT_TRUE(box.Contains(Vector3(1, 2, 3)));
    EXPECT_TRUE(box.Contains(Vector3(2, 4, 6)));
    EXPECT_TRUE(box.Contains(Vector3(0, 0, 0)));
    EXPECT_FALSE(box.Contains(Vector3(2.001f, 2, 3)));
    // This box spans x 2..4 and shares only the plane x = 2 with the fixture box. Moving it by 0.1
    // on the next line opens a gap.
    EXPECT_TRUE(box.Intersects(Bounds(Vector3(3, 2, 3), Vector3(2, 2, 2))));  // touching faces
    EXPECT_FALSE(box.Intersects(Bounds(Vector3(3.1f, 2, 3), Vector3(2, 2, 2))));
    EXPECT_TRUE(box.Intersects(Bounds(Vector3(1, 2, 3), Vector3(0.1f, 0.1f, 0.1f))));  // inside
}

TEST_F(MathBounds, EncapsulateAndExpand) {
    box.Encapsulate(Vector3(-2, 1, 7));
    EXPECT_EQ(box.min(), Vector3(-2, 0, 0));
    EXPECT_EQ(box.max(), Vector3(2, 4, 7));
    // The added box spans (-1, 9, -1) to (1, 11, 1), so it raises the top to 11 and also lowers
    // the minimum z to -1.
    box.Encapsulate(Bounds(Vector3(0, 10, 0), Vector3(2, 2, 2)));
    EXPECT_EQ(box.max(), Vector3(2, 11, 7));
    const Vector3 centre = box.center;
    EXPECT_EQ(box.min(), Vector3(-2, 0, -1));
    // Expand takes the growth in total size, so each face moves out by half of it, here 1, and the
    // centre stays put.
    box.Expand(2.0f);
    EXPECT_EQ(box.center, centre);
    EXPECT_EQ(box.min(), Vector3(-3, -1, -2));
    EXPECT_EQ(box.max(), Vector3(3, 12, 8));
}

TEST_F(MathBounds, ClosestPointAndDistance) {
    EXPECT_EQ(box.ClosestPoint(Vector3(1, 1, 1)), Vector3(1, 1, 1));
    // Clamping works per axis: x 5 becomes 2, y -1 becomes 0 and z is already inside. The squared
    // distance below is then 3 * 3 + 1 * 1 = 10.
    EXPECT_EQ(box.ClosestPoint(Vector3(5, -1, 3)), Vector3(2, 0, 3));
    EXPECT_EQ(box.SqrDistance(Vector3(5, -1, 3)), 10.0f);
    EXPECT_EQ(box.SqrDistance(Vector3(1, 1, 1)), 0.0f);
}

// Without normalisation GetPoint(2.5) would land at z = 12.5 instead of 2.5. A zero direction has
// no unit form, so it stays zero and GetPoint returns the origin for whatever distance is passed.
TEST(MathRay, DirectionIsNormalisedAndZeroStaysZero) {
    const Ray r(Vector3(1, 0, 0), Vector3(0, 0, 5));
    EXPECT_EQ(r.direction, Vector3::forward);
    EXPECT_TRUE(Near(r.GetPoint(2.5f), Vector3(1, 0, 2.5f), 1e-6f));
    const Ray z(Vector3(1, 2, 3), Vector3::zero);
    EXPECT_EQ(z.direction, Vector3::zero);
    EXPECT_EQ(z.GetPoint(10.0f), Vector3(1, 2, 3));
}
