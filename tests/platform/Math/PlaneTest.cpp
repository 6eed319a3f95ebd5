/*
 * Checks a plane held as a unit normal and a signed distance, where a point p is on the plane when
 * Dot(normal, p) + distance is 0. The three constructors must agree on that sign, since the side
 * test, the point distance and the raycast are all measured by it.
 */
#include <gtest/gtest.h>

#include "MathTestUtil.h"
#include "platform/Math/Plane.h"

using mathtest::Near;

TEST(MathPlane, DistanceFollowsTheEquation) {
    // y = 2, facing up: Dot(up, p) - 2 == 0.
    const Plane p(Vector3(0, 3, 0), Vector3(7, 2, -1));
    EXPECT_EQ(p.normal, Vector3::up);
    // The stored distance is the negated dot product of the normal and a point on the plane, so a
    // plane at height 2 facing up holds -2.
    EXPECT_EQ(p.distance, -2.0f);
    EXPECT_EQ(p.GetDistanceToPoint(Vector3(0, 5, 0)), 3.0f);
    EXPECT_EQ(p.GetDistanceToPoint(Vector3(0, 0, 0)), -2.0f);
    EXPECT_TRUE(p.GetSide(Vector3(0, 2.5f, 0)));
    // A point lying on the plane is not on the positive side; the test is strict.
    EXPECT_FALSE(p.GetSide(Vector3(0, 2, 0)));
    EXPECT_TRUE(Near(p.ClosestPointOnPlane(Vector3(4, -6, 1)), Vector3(4, 2, 1)));
    // The normal is scaled to unit length but the given distance is kept as it is, so the origin
    // is 5 away and not 2.5.
    const Plane q(Vector3(0, 0, 2), 5.0f);
    EXPECT_EQ(q.normal, Vector3::forward);
    EXPECT_EQ(q.GetDistanceToPoint(Vector3::zero), 5.0f);
    // Three points wind the normal by Cross(b - a, c - a).
    const Plane t(Vector3(0, 1, 0), Vector3(1, 1, 0), Vector3(0, 1, 1));
    EXPECT_TRUE(Near(t.normal, Vector3::down));
    // The edges (1, 0, 0) and (0, 0, 1) give a normal pointing down, so a point below y = 1 has a
    // positive distance.
    EXPECT_NEAR(t.GetDistanceToPoint(Vector3(5, 0, 5)), 1.0f, 1e-6f);
}

TEST(MathPlane, Raycast) {
    const Plane ground(Vector3::up, Vector3::zero);
    struct Case {
        const char* name;
        Vector3 origin, direction;
        bool hit;
        float enter;
    };
    // The ray can cross from either side, but a hit needs a distance above 0, so starting on the
    // plane is no hit. In the slanted case the unit direction is (0.8, -0.6, 0), so a height of 3
    // takes 3 / 0.6 = 5. When the plane lies behind, enter still receives the negative distance;
    // with no crossing at all it becomes 0.
    const Case cases[] = {
        {"straight down", {0, 5, 0}, {0, -1, 0}, true, 5.0f},
        {"slanted", {0, 3, 0}, {4, -3, 0}, true, 5.0f},
        {"from below going up", {0, -2, 0}, {0, 1, 0}, true, 2.0f},
        {"pointing away", {0, 5, 0}, {0, 1, 0}, false, -5.0f},
        {"parallel", {0, 5, 0}, {1, 0, 0}, false, 0.0f},
        {"parallel on the plane", {0, 0, 0}, {0, 0, 1}, false, 0.0f},
        {"starting on the plane", {0, 0, 0}, {0, -1, 0}, false, 0.0f},
        {"zero direction", {0, 5, 0}, {0, 0, 0}, false, 0.0f},
    };
    for (const Case& c : cases) {
        // The odd starting value shows that enter is written on failure too.
        float enter = 123.0f;
        const Ray ray(c.origin, c.direction);
        EXPECT_EQ(ground.Raycast(ray, enter), c.hit) << c.name;
        EXPECT_NEAR(enter, c.enter, 1e-5f) << c.name;
        if (c.hit) {
            EXPECT_NEAR(ground.GetDistanceToPoint(ray.GetPoint(enter)), 0.0f, 1e-5f) << c.name;
        }
    }
}

TEST(MathPlane, Flipped) {
    const Plane p(Vector3::up, Vector3(0, 2, 0));
    const Plane f = p.flipped();
    EXPECT_EQ(f.normal, Vector3::down);
    // Both the normal and the distance change sign, so the plane stays where it is and only its
    // sides swap: 3 becomes -3.
    EXPECT_EQ(f.GetDistanceToPoint(Vector3(0, 5, 0)), -3.0f);
}
