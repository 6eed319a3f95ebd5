// Parabolic paths: the simple arc, the three-point arc through its middle marker, chains of arcs,
// the marker count rule, the nudge for equal x values, coincident points and the follow's end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "Components/Helper/MathParabola.h"
#include "Components/Helper/Parabola2D.h"
#include "Components/Helper/ParabolaController.h"
#include "Components/Helper/ParabolaFly.h"
#include "platform/Platform.h"
#include "support/EngineTest.h"

namespace {

// Checks the arc formulas on their own, then paths built from marker objects, then a controller
// that moves an object along such a path frame by frame. Markers builds the path root for the path
// tests; because it creates the children in reverse, a path comes out right only if it orders them
// by name. Three markers make one arc, and each further arc takes two more and starts on the last
// marker of the one before. Step without a time advances 0.125 s, which a float holds exactly, so
// frame times add up without rounding.
class ParabolaTest : public EngineTest {
protected:
    // A root with markers named "P0", "P1", ... at `points`, created in reverse name order.
    GameObject* Markers(std::initializer_list<Vector3> points) {
        GameObject* root = GameObject::Create("Path");
        std::vector<Vector3> list(points);
        // Child 0 of the root is therefore the last marker. With three markers, GetChild(0) is P2
        // and GetChild(1) is P1.
        for (int k = static_cast<int>(list.size()) - 1; k >= 0; --k) {
            GameObject* m = GameObject::Create("P" + std::to_string(k));
            m->transform()->SetParent(root->transform());
            m->transform()->localPosition = list[k];
        }
        return root;
    }
};

TEST_F(ParabolaTest, TheSimpleArcRisesItsHeightAtTheMiddle) {
    const Vector3 s(0, 0, 0), e(10, 0, 0);
    EXPECT_EQ(MathParabola::Parabola(s, e, 2, 0.5f), Vector3(5, 2, 0));
    EXPECT_EQ(MathParabola::Parabola(s, e, 2, 0), s);
    EXPECT_EQ(MathParabola::Parabola(s, e, 2, 1), e);
    // The rise is 4 * height * (t - t * t), which goes on below zero past the end: 8 * (1.5 -
    // 2.25) = -6. The straight part stops at the end point, so x stays 10.
    EXPECT_EQ(MathParabola::Parabola(s, e, 2, 1.5f), Vector3(10, -6, 0))
        << "line clamped, rise not";
    EXPECT_EQ(MathParabola::Parabola(Vector2(0, 0), Vector2(10, 0), 2, 0.5f), Vector2(5, 2));
}

TEST_F(ParabolaTest, EqualXValuesAreNudgedIntoACurve) {
    const Parabola2D p({1, 0}, {1, 1}, {1, 0});
    // Around x = 1 a float is too coarse to hold steps of 0.00001 precisely, so the coefficients
    // are only required to be finite here.
    EXPECT_TRUE(std::isfinite(p.a) && std::isfinite(p.b) && std::isfinite(p.c));
    // Near 0 the nudged x values 0.00001, 0.00002, 0.00003 stay exact enough to check the curve
    // through them, worked out here in Lagrange's form.
    struct Case {
        Vector2 A, B, C;
    };
    const Case cases[] = {
        {{0, 0}, {0, 1}, {0, 0}},   // all three equal
        {{0, 2}, {0, 1}, {2, 0}},   // the first two
        {{0, 0}, {1, 3}, {0, -1}},  // the first and the last
    };
    for (const Case& c : cases) {
        const double x[3] = {double{c.A.x} + 0.00001, double{c.B.x} + 0.00002,
                             double{c.C.x} + 0.00003};
        const double y[3] = {c.A.y, c.B.y, c.C.y};
        double a = 0, b = 0, k = 0;
        for (int i = 0; i < 3; ++i) {
            const double xj = x[(i + 1) % 3], xk = x[(i + 2) % 3];
            // Each point adds y * (x - xj) * (x - xk) / ((xi - xj) * (xi - xk)); multiplied out,
            // that gives the three sums below. In the first case only the middle point counts: w =
            // -1e10, so a = -1e10, b = 400000 and k = -3, with the vertex at x = 0.00002.
            const double w = y[i] / ((x[i] - xj) * (x[i] - xk));
            a += w;
            b -= w * (xj + xk);
            k += w * xj * xk;
        }
        const Parabola2D n(c.A, c.B, c.C);
        // The tolerance is relative for large values, as a may be around 1e10, and absolute below
        // 1, where a relative one would shrink to nothing near zero.
        const auto near = [](double got, double want) {
            return std::abs(got - want) <= 1e-3 * std::max(1.0, std::abs(want));
        };
        EXPECT_TRUE(near(n.a, a)) << n.a << " vs " << a;
        EXPECT_TRUE(near(n.b, b)) << n.b << " vs " << b;
        EXPECT_TRUE(near(n.c, k)) << n.c << " vs " << k;
        EXPECT_TRUE(near(n.E.x, -b / (2 * a))) << n.E.x;
        for (int i = 0; i < 3; ++i) {
            const double f = double{n.a} * x[i] * x[i] + double{n.b} * x[i] + double{n.c};
            // In the second case, terms near 200000 cancel to 0 at x = 2, and rounding the
            // coefficients to float alone can shift the sum by about 0.01.
            EXPECT_NEAR(f, y[i], 0.05) << "through point " << i;
        }
        // In the first case both end points are (0, 0), so the length must be 0; the nudged points
        // would give 0.00002.
        EXPECT_FLOAT_EQ(n.Length, Vector2::Distance(c.A, c.C)) << "from the points as given";
    }
    // Points on a straight line make a zero, and the usual vertex formula -b / (2a) would divide
    // by it.
    const Parabola2D line({0, 0}, {1, 0}, {2, 0});
    EXPECT_EQ(line.a, 0);
    EXPECT_TRUE(std::isfinite(line.E.x) && std::isfinite(line.E.y)) << "a line has no vertex";
}

TEST_F(ParabolaTest, AThreeMarkerFlightPassesTheMiddleMarkerHalfwayAndEndsOnTheLast) {
    GameObject* root = Markers({{0, 0, 0}, {5, 5, 0}, {10, 0, 0}});
    ParabolaController* fly = GameObject::Create("Ball")->AddComponent<ParabolaController>();
    fly->ParabolaRoot = root;
    // A frame of zero length lets the controller build its path without moving along it.
    Step(1, 0.0f);
    ASSERT_TRUE(fly->parabolaFly);
    const float duration = fly->GetDuration();
    // The duration follows the chords through the middle marker, from (0, 0) to (5, 5) to (10, 0):
    // 2 * 7.0711 at speed 1.
    EXPECT_NEAR(duration, 14.1421f, 1e-3f);
    EXPECT_LT((fly->GetPositionAtTime(duration / 2) - Vector3(5, 5, 0)).magnitude(), 1e-3f);
    EXPECT_LT((fly->getHighestPoint(0) - Vector3(5, 5, 0)).magnitude(), 1e-2f);
    // Frames that land exactly on the duration: 14.1421... is not a binary fraction, so move
    // the markers to make it one (chords of 5 and 5: duration 10 at speed 1).
    root->transform()->GetChild(1)->localPosition = {5, 0, 0};
    root->transform()->GetChild(0)->localPosition = {10, 0, 0};
    // Starts the follow again with the moved markers; the duration of 10 shows that their
    // positions were read anew.
    fly->FollowParabola();
    ASSERT_FLOAT_EQ(fly->GetDuration(), 10);
    // 80 * 0.125 = 10. This frame places the ball on the last marker with the follow still on, and
    // the next frame ends it.
    Step(80);  // exactly 10 s
    EXPECT_EQ(fly->transform()->position(), Vector3(10, 0, 0));
    EXPECT_TRUE(fly->Animation);
    Step(1);
    EXPECT_FALSE(fly->Animation) << "a time equal to the duration ends the follow";
    EXPECT_EQ(fly->animationTime, ParabolaController::kStopped);
}

TEST_F(ParabolaTest, MarkerCountsMakeArcsOrFail) {
    const ParabolaFly five(
        Markers({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}, {4, 0, 0}})->transform());
    // The two arcs are P0 to P2 and P2 to P4. An even count would leave the last arc without an
    // end marker, so the constructor throws.
    EXPECT_EQ(five.parabolas.size(), 2u);
    EXPECT_EQ(five.Points.front()->name(), "P0");
    EXPECT_EQ(five.Points.back()->name(), "P4");
    try {
        ParabolaFly four(Markers({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}})->transform());
        ADD_FAILURE() << "four markers built a path";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "ParabolaRoot needs odd number of points");
    }
}

TEST_F(ParabolaTest, AChainEntersItsSecondArcOnTheSharedMarker) {
    ParabolaFly path(Markers({{0, 0, 0}, {2, 2, 0}, {4, 0, 0}, {6, 2, 0}, {8, 0, 0}})->transform());
    // The durations read below are worked out here, for the given speed of 2.
    path.RefreshTransforms(2);
    const float first = path.partDuration[0];
    int index = -1;
    float rest = 0;
    // Just past the first arc's duration, the time must fall into arc 1, with rest counted from
    // that arc's start.
    path.GetParabolaIndexAtTime(first * 1.01f, index, rest);
    EXPECT_EQ(index, 1);
    EXPECT_LT((path.GetPositionAtTime(first) - Vector3(4, 0, 0)).magnitude(), 1e-3f);
    path.GetParabolaIndexAtTime(path.GetDuration() + 3, index, rest);
    EXPECT_EQ(index, 1) << "past the end: the last arc";
    // Time beyond the end is not cut off: rest is the last arc's duration plus the extra 3.
    EXPECT_GT(rest, path.partDuration[1]);
}

TEST_F(ParabolaTest, CoincidentPointsStayOnTheirMarkerAndAreSaidOnce) {
    // The first arc has all three markers on one spot and so no length; dividing by that length
    // would give values that are not finite. The second arc is an ordinary one.
    GameObject* root = Markers({{1, 0, 1}, {1, 0, 1}, {1, 0, 1}, {4, 2, 1}, {7, 0, 1}});
    ParabolaController* fly = GameObject::Create("Ball")->AddComponent<ParabolaController>();
    fly->ParabolaRoot = root;
    fly->Speed = 0;  // counts as 1
    Step(1, 0.0f);
    EXPECT_EQ(fly->GetPositionAtTime(0), Vector3(1, 0, 1));
    for (int k = 0; k < 80; ++k) {
        Step(1);
        const Vector3 p = fly->transform()->position();
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << k;
    }
    EXPECT_EQ(LoggedCount("coincident points"), 1);
    EXPECT_FALSE(fly->Animation) << "the second arc still flew to its end";
    // The second arc's chords add up to about 7.21, so at speed 1 it ends within the 10 s stepped.
    // That time is no multiple of 0.125, so the last position may lie slightly off the marker.
    EXPECT_LT((fly->transform()->position() - Vector3(7, 0, 1)).magnitude(), 0.2f);
}

TEST_F(ParabolaTest, LineHelpersUseTheRayDirectionAsItIs) {
    Ray ray;
    ray.origin = {0, 0, 0};
    ray.direction = {2, 0, 0};
    // The length of the cross product of (2, 0, 0) and (3, 1, 0) is 2; a unit direction would give
    // 1. Likewise the dot product 6 scales the direction to (12, 0, 0), where a unit direction
    // would give (3, 0, 0).
    EXPECT_FLOAT_EQ(ParabolaController::DistanceToLine(ray, {3, 1, 0}), 2);
    EXPECT_EQ(ParabolaController::ClosestPointInLine(ray, {3, 1, 0}), Vector3(12, 0, 0));
}

}  // namespace
