// Raycasts against spheres, boxes and capsules under moved, rotated and scaled transforms, with
// layer masks, triggers, inactive objects and degenerate rays.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "platform/Core/SceneObjects.h"
#include "platform/Core/Transform.h"
#include "platform/Math/MathTestUtil.h"
#include "platform/Physics/Physics.h"
#include "support/EngineTest.h"

namespace {

using mathtest::Near;

// Fixture whose helper places a collider of a chosen type in the scene.
class PhysicsRaycastTest : public EngineTest {
protected:
    // Creates an object with the given world position, rotation in degrees and local scale, and
    // returns its new collider. The scene keeps the object, so callers destroy it through the
    // collider's gameObject() and never delete the pointer.
    template <class T>
    static T* Make(const std::string& name, Vector3 position, Vector3 euler = Vector3::zero,
                   Vector3 scale = Vector3::one) {
        GameObject* g = GameObject::Create(name);
        g->transform()->SetPosition(position);
        g->transform()->SetEulerAngles(euler);
        g->transform()->localScale = scale;
        return g->AddComponent<T>();
    }
};

// One shape per row, the ray and where it must enter.
struct ShapeCase {
    const char* what;
    // Runs only when its row's turn comes, so a row's shape is not in the scene while other rows
    // cast their rays.
    std::function<Collider*()> make;
    Ray ray;
    bool hits;
    // Distance and normal are read only in rows that hit; rows that miss fill them with
    // placeholders.
    float distance;
    Vector3 normal;
};

// Walks a table of shapes and rays with results worked out by hand. Unless changed, a sphere has
// radius 0.5, a box has sides of 1, and a capsule has radius 0.5 and height 2 along y.
TEST_F(PhysicsRaycastTest, ShapesFollowTheirTransforms) {
    const Vector3 down = Vector3::down;
    const ShapeCase cases[] = {
        {"unit sphere at origin",
         [] {
             // The top is at y = 0.5, so the ray from y = 10 travels 9.5.
             return Make<SphereCollider>("s", {0, 0, 0});
         },
         Ray({0, 10, 0}, down), true, 9.5f, Vector3::up},
        {"sphere radius uses the largest scale axis",
         [] {
             // The scale counts by absolute value: |-4| is the largest, the radius becomes 0.5 × 4
             // = 2 and the distance 10 - 2 = 8.
             return Make<SphereCollider>("s", {0, 0, 0}, {}, {1, -4, 2});
         },
         Ray({0, 10, 0}, down), true, 8.0f, Vector3::up},
        {"sphere centre offset is rotated and scaled",
         [] {
             // The centre ends up at x = 1 + 2 = 3, and the doubled radius of 1 puts the top 9
             // below the ray's start.
             auto* s = Make<SphereCollider>("s", {1, 0, 0}, {0, 90, 0}, {2, 2, 2});
             s->center = {0, 0, 1};  // local +z turns to world +x, times 2
             return s;
         },
         Ray({3, 10, 0}, down), true, 9.0f, Vector3::up},
        {"ray passing beside a sphere",
         [] {
             // x = 0.6 is outside the radius of 0.5.
             return Make<SphereCollider>("s", {0, 0, 0});
         },
         Ray({0.6f, 10, 0}, down),
         false,
         0,
         {}},
        {"sphere behind the origin",
         [] {
             // The line does cross the sphere, but only behind the start, and a ray runs forward
             // only.
             return Make<SphereCollider>("s", {0, 0, 0});
         },
         Ray({0, 10, 0}, Vector3::up),
         false,
         0,
         {}},
        {"axis box from above",
         [] {
             return Make<BoxCollider>("b", {0, 0, 0});
         },
         Ray({0.4f, 5, 0.4f}, down), true, 4.5f, Vector3::up},
        {"box rotated 45 degrees is hit on a slanted face",
         [] {
             // The slanted face follows y = x + sqrt(0.5). At y = 0.3 that is x = -0.407, so the
             // ray from x = -5 travels about 4.593.
             return Make<BoxCollider>("b", {0, 0, 0}, {0, 0, 45});
         },
         Ray({-5, 0.3f, 0}, Vector3::right), true, 5.0f - std::sqrt(0.5f) + 0.3f,
         Vector3(-1, 1, 0).normalized()},
        {"box rotated 45 degrees: a ray past the old corner misses",
         [] {
             // The turned corner reaches only sqrt(0.5), about 0.707, just below the ray at 0.72.
             return Make<BoxCollider>("b", {0, 0, 0}, {0, 0, 45});
         },
         Ray({-5, 0.72f, 0}, Vector3::right),
         false,
         0,
         {}},
        {"scaled box with size and centre",
         [] {
             // Scale applies to size and centre alike: the half width is 2 × 3 / 2 = 3 and the
             // centre moves to x = 3.
             auto* b = Make<BoxCollider>("b", {0, 1, 0}, {}, {3, 1, 1});
             b->size = {2, 0.5f, 1};
             b->center = {1, 0, 0};  // world x from 0 to 6
             return b;
         },
         Ray({-10, 1, 0}, Vector3::right), true, 10.0f, Vector3::left},
        {"scaled box: ray just past its far edge misses",
         [] {
             // The same box ends at x = 6, so a ray at 6.1 shows that the far edge is not too
             // wide.
             auto* b = Make<BoxCollider>("b", {0, 1, 0}, {}, {3, 1, 1});
             b->size = {2, 0.5f, 1};
             b->center = {1, 0, 0};
             return b;
         },
         Ray({6.1f, 10, 0}, down),
         false,
         0,
         {}},
        {"box under a rotated, scaled parent",
         [] {
             // The parent's quarter turn about z takes local x to world y, and its scale doubles
             // offset and size. The cube then reaches from y = 1 to 3, and 10 - 3 = 7.
             auto* parent = GameObject::Create("parent");
             parent->transform()->SetEulerAngles({0, 0, 90});
             parent->transform()->localScale = {2, 2, 2};
             auto* b = Make<BoxCollider>("b", {0, 0, 0});
             // Passing false keeps the child's local values, so the parent's rotation and scale
             // act on it.
             b->transform()->SetParent(parent->transform(), false);
             b->transform()->localPosition = {1, 0, 0};  // world (0, 2, 0), a 2-unit cube
             return b;
         },
         Ray({0, 10, 0}, down), true, 7.0f, Vector3::up},
        {"upright capsule from the side",
         [] {
             // The straight side runs from y = -0.5 to 0.5; at 0.4 the ray meets it at x = -0.5.
             return Make<CapsuleCollider>("c", {0, 0, 0});
         },
         Ray({-5, 0.4f, 0}, Vector3::right), true, 4.5f, Vector3::left},
        {"beside the cap, the side would be hit but the cap is round",
         [] {
             // The cap's centre is at y = 0.5, so the ray passes 0.4 above it and meets the sphere
             // at x = -0.3, from 0.3² + 0.4² = 0.5².
             return Make<CapsuleCollider>("c", {0, 0, 0});
         },
         Ray({-5, 0.9f, 0}, Vector3::right), true, 5.0f - 0.3f,
         Vector3(-0.3f, 0.4f, 0).normalized()},
        {"above the capsule, level with the side's extension",
         [] {
             // The capsule ends at y = 1, so a ray at 1.2 must not meet an endless version of its
             // side.
             return Make<CapsuleCollider>("c", {0, 0, 0});
         },
         Ray({-5, 1.2f, 0}, Vector3::right),
         false,
         0,
         {}},
        {"upright capsule from above enters the cap",
         [] {
             return Make<CapsuleCollider>("c", {0, 0, 0});
         },
         Ray({0, 5, 0}, down), true, 4.0f, Vector3::up},
        {"capsule cap is round: hit lower than the top near the rim",
         [] {
             // The ray is sqrt(0.18) off the axis, which leaves sqrt(0.25 - 0.18) = sqrt(0.07) of
             // height above the cap's centre at y = 0.5.
             return Make<CapsuleCollider>("c", {0, 0, 0});
         },
         Ray({0.3f, 5, 0.3f}, down), true, 5.0f - (0.5f + std::sqrt(0.07f)),
         Vector3(0.3f, std::sqrt(0.07f), 0.3f).normalized()},
        {"capsule corner misses where a box would hit",
         [] {
             // The distance from the axis is sqrt(2 × 0.45²), about 0.64, beyond the radius of 0.5
             // although x and z alone are within it.
             return Make<CapsuleCollider>("c", {0, 0, 0});
         },
         Ray({0.45f, 5, 0.45f}, down),
         false,
         0,
         {}},
        {"capsule along x, scaled along its axis",
         [] {
             // Only the scale along the capsule's own axis stretches its height: 2 × 2 = 4 gives
             // ends at ±2, while the radius stays 0.5.
             auto* c = Make<CapsuleCollider>("c", {0, 0, 0}, {}, {2, 1, 1});
             c->direction = 0;  // ends at x = +-2
             return c;
         },
         Ray({10, 0, 0}, Vector3::left), true, 8.0f, Vector3::right},
        {"capsule along z, rotated to lie along x",
         [] {
             // The straight part covers x from -1.5 to 1.5, so at 1.4 the ray meets the side at
             // full radius and travels 5 - 0.5 = 4.5.
             auto* c = Make<CapsuleCollider>("c", {0, 0, 0}, {0, 90, 0});
             c->direction = 2;
             c->height = 4;  // ends at world x = +-2
             return c;
         },
         Ray({1.4f, 5, 0}, down), true, 4.5f, Vector3::up},
        {"capsule radius uses the larger of the other two scales",
         [] {
             // The height of 2 is less than twice the radius of 1.5, so no straight part remains
             // and the top is at y = 1.5.
             auto* c = Make<CapsuleCollider>("c", {0, 0, 0}, {}, {1, 1, 3});
             return c;  // radius 1.5 makes it a sphere of radius 1.5
         },
         Ray({0, 10, 0}, down), true, 8.5f, Vector3::up},
        {"capsule height below twice the radius is a sphere",
         [] {
             // The radius wins over a height that is too small: the shape keeps 0.5 in every
             // direction.
             auto* c = Make<CapsuleCollider>("c", {0, 0, 0});
             c->height = 0.2f;
             return c;
         },
         Ray({0, 0, -5}, Vector3::forward), true, 4.5f, Vector3::back},
        {"ray along the capsule's axis hits the cap",
         [] {
             // The lower end is at y = -3, 7 away from the start. A ray parallel to the axis
             // cannot cross the side, so the cap must supply the hit.
             auto* c = Make<CapsuleCollider>("c", {0, 0, 0});
             c->height = 6;
             return c;
         },
         Ray({0, -10, 0}, Vector3::up), true, 7.0f, Vector3::down},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.what);
        Collider* collider = c.make();
        RaycastHit hit;
        // Stops the test on a mismatch, since the fields read below mean nothing without the
        // expected outcome.
        ASSERT_EQ(Physics::Raycast(c.ray, hit), c.hits);
        if (c.hits) {
            EXPECT_EQ(hit.collider, collider);
            EXPECT_EQ(hit.gameObject(), collider->gameObject());
            EXPECT_EQ(hit.transform(), collider->transform());
            EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
            EXPECT_TRUE(Near(hit.point, c.ray.GetPoint(c.distance)));
            EXPECT_TRUE(Near(hit.normal, c.normal));
            // The hit point lies on the surface and often right on the bounds' edge, so a small
            // margin absorbs rounding.
            Bounds around = collider->bounds();
            around.Expand(1e-3f);
            EXPECT_TRUE(around.Contains(hit.point)) << around;
        } else {
            EXPECT_EQ(hit.collider, nullptr);
        }
        // Destroyed at once so that the next row's ray cannot meet this shape.
        DestroyImmediate(collider->gameObject());
        // One row also creates a parent, which outlives its destroyed child and has to be found by
        // name.
        if (auto* parent = FindGameObject("parent")) DestroyImmediate(parent);
    }
}

TEST_F(PhysicsRaycastTest, NearestFirstWithinReach) {
    // The farthest is created first, so returning colliders in creation order would fail.
    auto* far = Make<SphereCollider>("far", {0, 0, 10});
    auto* near = Make<BoxCollider>("near", {0, 0, 3});
    auto* middle = Make<CapsuleCollider>("middle", {0, 0, 6});
    // Lies 5 units beside the ray and must not turn up in the results.
    Make<SphereCollider>("aside", {5, 0, 6});
    const Ray ray({0, 0, 0}, Vector3::forward);

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_EQ(hit.collider, near) << "the nearest, not the first created";

    const auto all = Physics::RaycastAll(ray);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].collider, near);
    EXPECT_EQ(all[1].collider, middle);
    EXPECT_EQ(all[2].collider, far);
    EXPECT_FLOAT_EQ(all[0].distance, 2.5f);
    EXPECT_NEAR(all[1].distance, 5.5f, 1e-5f);
    EXPECT_NEAR(all[2].distance, 9.5f, 1e-5f);

    // maxDistance is inclusive: a hit exactly at the limit counts.
    EXPECT_EQ(Physics::RaycastAll(ray, 2.5f).size(), 1u);
    // The box's front face is at 2.5, so a reach of 2.49 falls just short.
    EXPECT_FALSE(Physics::Raycast(ray, 2.49f));
    // A reach of 6 takes in the hits at 2.5 and 5.5 but not the one at 9.5.
    EXPECT_EQ(Physics::RaycastAll(ray, 6.0f).size(), 2u);
    // The direction is 7 long; the reach and the reported distance must still be in world units,
    // not multiples of that length.
    EXPECT_TRUE(Physics::Raycast(Vector3::zero, Vector3::forward * 7.0f, hit, 3.0f))
        << "the origin and direction overload normalises the direction";
    EXPECT_EQ(hit.collider, near);
    EXPECT_FLOAT_EQ(hit.distance, 2.5f);
}

// Two identical spheres in one place tie exactly, and the earlier one must come first in both
// kinds of query so that results are repeatable.
TEST_F(PhysicsRaycastTest, EqualDistancesKeepCreationOrder) {
    auto* first = Make<SphereCollider>("first", {0, 0, 5});
    auto* second = Make<SphereCollider>("second", {0, 0, 5});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, Vector3::forward), hit));
    EXPECT_EQ(hit.collider, first);
    const auto all = Physics::RaycastAll(Ray({0, 0, 0}, Vector3::forward));
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].collider, first);
    EXPECT_EQ(all[1].collider, second);
}

// Stacks three colliders under one downward ray, with tops at y = 5.5, 1.5 and 0, so the mask
// alone decides which one is nearest.
TEST_F(PhysicsRaycastTest, LayerMasksPickLayers) {
    LayerMask::SetLayerName(8, "Pin");
    LayerMask::SetLayerName(9, "Ground");
    auto* pin = Make<SphereCollider>("pin", {0, 1, 0});
    pin->gameObject()->layer = 8;
    auto* ground = Make<BoxCollider>("ground", {0, -0.5f, 0});
    ground->gameObject()->layer = 9;
    ground->size = {20, 1, 20};
    auto* ignored = Make<SphereCollider>("ignored", {0, 5, 0});
    // The topmost sphere hides the others whenever its layer is in the mask.
    ignored->gameObject()->layer = 2;  // "Ignore Raycast"
    const Ray ray({0, 10, 0}, Vector3::down);

    struct Row {
        const char* what;
        int mask;
        // Null means that the row expects a miss.
        Collider* expected;
    };
    const Row rows[] = {
        {"default layers skip Ignore Raycast", Physics::DefaultRaycastLayers, pin},
        {"all layers", Physics::AllLayers, ignored},
        {"pins only", LayerMask::GetMask("Pin"), pin},
        {"ground only", LayerMask::GetMask("Ground"), ground},
        {"ground by bit", 1 << 9, ground},
        {"two names", LayerMask::GetMask("Ground", "Ignore Raycast"), ignored},
        {"an unknown name adds nothing", LayerMask::GetMask("Nope"), nullptr},
        {"empty mask", 0, nullptr},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        RaycastHit hit;
        // The reach of 100 covers all three colliders, so a miss can only come from the mask.
        EXPECT_EQ(Physics::Raycast(ray, hit, 100.0f, r.mask), r.expected != nullptr);
        EXPECT_EQ(hit.collider, r.expected);
    }
}

// The trigger stands in front of the solid sphere, so the nearest hit tells whether triggers took
// part. An explicit Ignore or Collide overrides the global switch; UseGlobal follows it.
TEST_F(PhysicsRaycastTest, TriggersFollowTheQueryAndTheGlobalSwitch) {
    auto* trigger = Make<SphereCollider>("trigger", {0, 0, 2});
    trigger->isTrigger = true;
    auto* solid = Make<SphereCollider>("solid", {0, 0, 5});
    const Ray ray({0, 0, 0}, Vector3::forward);
    using Q = QueryTriggerInteraction;
    struct Row {
        bool global;
        Q query;
        Collider* expected;
    };
    const Row rows[] = {
        {true, Q::UseGlobal, trigger}, {false, Q::UseGlobal, solid}, {true, Q::Ignore, solid},
        {false, Q::Ignore, solid},     {true, Q::Collide, trigger},  {false, Q::Collide, trigger},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string("global ") + (r.global ? "on" : "off") + ", query " +
                     std::to_string(static_cast<int>(r.query)));
        // The switch is shared by all queries and the last row leaves it off; the next engine
        // start turns it on again.
        Physics::queriesHitTriggers = r.global;
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(ray, hit, Mathf::Infinity, Physics::AllLayers, r.query));
        EXPECT_EQ(hit.collider, r.expected);
        // If triggers take part both spheres are returned, otherwise just the solid one.
        EXPECT_EQ(Physics::RaycastAll(ray, Mathf::Infinity, Physics::AllLayers, r.query).size(),
                  r.expected == trigger ? 2u : 1u);
    }
}

TEST_F(PhysicsRaycastTest, GlobalTriggerSwitchIsResetByInit) {
    Physics::queriesHitTriggers = false;
    Restart();
    EXPECT_TRUE(Physics::queriesHitTriggers);
}

// Puts four colliders that can't be hit in front of a live one, each out of play for a different
// reason.
TEST_F(PhysicsRaycastTest, DisabledInactiveAndDestroyedCollidersAreSkipped) {
    auto* disabled = Make<SphereCollider>("disabled", {0, 0, 1});
    disabled->setEnabled(false);
    auto* inactive = Make<SphereCollider>("inactive", {0, 0, 2});
    inactive->gameObject()->SetActive(false);
    auto* parent = GameObject::Create("inactive parent");
    parent->SetActive(false);
    auto* child = Make<SphereCollider>("child", {0, 0, 3});
    // The collider itself is enabled and its own object active; only the parent takes it out of
    // play.
    child->transform()->SetParent(parent->transform());
    auto* gone = Make<SphereCollider>("gone", {0, 0, 4});
    // Destroys the component alone; its object stays in the scene without a collider.
    DestroyImmediate(gone);
    auto* live = Make<SphereCollider>("live", {0, 0, 5});
    const Ray ray({0, 0, 0}, Vector3::forward);

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_EQ(hit.collider, live);
    EXPECT_EQ(Physics::RaycastAll(ray).size(), 1u);

    disabled->setEnabled(true);
    inactive->gameObject()->SetActive(true);
    parent->SetActive(true);
    // The three that were switched back on plus the live one; the destroyed collider does not come
    // back.
    EXPECT_EQ(Physics::RaycastAll(ray).size(), 4u) << "coming back makes them hittable again";

    // Destroyed ones drop out at once.
    DestroyImmediate(disabled->gameObject());
    DestroyImmediate(inactive->gameObject());
    // Takes the child down with it: had the child's collider stayed, it would be the nearer hit at
    // z = 3.
    DestroyImmediate(parent);
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_EQ(hit.collider, live);
}

// A sphere of radius 50 stands 10 units in front of most of these starts, so a miss must come from
// the bad ray or reach and not from the aim.
TEST_F(PhysicsRaycastTest, DegenerateRaysHitNothing) {
    Make<SphereCollider>("big", {0, 0, 0}, {}, {100, 100, 100});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Row {
        const char* what;
        Vector3 origin, direction;
        float maxDistance;
    };
    // The last row is a valid ray that serves as a counter-check: the surface is 10 away and the
    // reach 9.9.
    const Row rows[] = {
        {"zero direction", {0, 0, -60}, Vector3::zero, 100},
        {"tiny direction", {0, 0, -60}, {0, 0, 1e-7f}, 100},
        {"NaN direction", {0, 0, -60}, {nan, 0, 1}, 100},
        {"NaN origin", {nan, 0, -60}, Vector3::forward, 100},
        {"infinite origin", {0, 0, Mathf::NegativeInfinity}, Vector3::forward, 100},
        {"infinite direction", {0, 0, -60}, {0, 0, Mathf::Infinity}, 100},
        {"NaN max distance", {0, 0, -60}, Vector3::forward, nan},
        {"negative max distance", {0, 0, -60}, Vector3::forward, -1},
        {"short of the sphere", {0, 0, -60}, Vector3::forward, 9.9f},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        RaycastHit hit;
        // A marker value that shows whether a miss writes to the distance.
        hit.distance = 123.0f;
        EXPECT_FALSE(Physics::Raycast(r.origin, r.direction, hit, r.maxDistance));
        EXPECT_EQ(hit.collider, nullptr);
        EXPECT_FLOAT_EQ(hit.distance, 123.0f) << "a miss leaves the hit untouched";
        EXPECT_TRUE(Physics::RaycastAll(r.origin, r.direction, r.maxDistance).empty());
        // Setting the fields directly passes the raw direction on, so the query itself has to
        // reject zero, tiny, NaN and infinite values.
        Ray assigned;  // skips the constructor's normalisation
        assigned.origin = r.origin;
        assigned.direction = r.direction;
        EXPECT_FALSE(Physics::Raycast(assigned, r.maxDistance));
    }
}

// A start inside a shape counts as a hit at distance 0, at the origin itself, for spheres, boxes
// and capsules alike.
TEST_F(PhysicsRaycastTest, RaysStartingInsideHitAtTheirOrigin) {
    auto* sphere = Make<SphereCollider>("sphere", {0, 0, 0});
    auto* box = Make<BoxCollider>("box", {10, 0, 0}, {30, 40, 0});
    auto* capsule = Make<CapsuleCollider>("capsule", {20, 0, 0});
    // The capsule's point lies in its upper cap: 0.4 above the cap's centre and 0.1 aside, about
    // 0.41 and so within 0.5.
    const std::pair<Collider*, Vector3> inside[] = {
        {sphere, {0.1f, 0.2f, 0}}, {box, {10.3f, -0.2f, 0.1f}}, {capsule, {20, 0.9f, 0.1f}}};
    for (auto [collider, origin] : inside) {
        SCOPED_TRACE(collider->name());
        RaycastHit hit;
        const Vector3 dir = Vector3(1, 1, 0).normalized();
        // A reach of 0 is enough, because the hit is at the start.
        ASSERT_TRUE(collider->Raycast(Ray(origin, dir), hit, 0.0f));
        EXPECT_EQ(hit.collider, collider);
        EXPECT_EQ(hit.distance, 0.0f);
        EXPECT_EQ(hit.point, origin);
        // No surface is crossed, so the normal is simply the reversed ray direction.
        EXPECT_TRUE(Near(hit.normal, -dir));
    }
    // The query itself: inside the sphere with the box behind it along +x.
    const auto all = Physics::RaycastAll(Ray({0, 0, 0}, Vector3::right));
    // The ray also meets the box and the capsule farther along x, and the hit at distance 0 sorts
    // first.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].collider, sphere);
    EXPECT_EQ(all[0].distance, 0.0f);
}

// Asking one collider directly skips the filters of the scene query: being a trigger on layer 2
// doesn't matter here.
TEST_F(PhysicsRaycastTest, ColliderRaycastIgnoresLayersTriggersAndReach) {
    auto* s = Make<SphereCollider>("s", {0, 0, 5});
    s->isTrigger = true;
    s->gameObject()->layer = 2;
    RaycastHit hit;
    EXPECT_TRUE(s->Raycast(Ray({0, 0, 0}, Vector3::forward), hit, 10.0f));
    // The reach passed in still applies: the surface is 4.5 away, so 4 is too short.
    EXPECT_FALSE(s->Raycast(Ray({0, 0, 0}, Vector3::forward), hit, 4.0f));
    // The scene query misses the same sphere because the default mask leaves out layer 2.
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, Vector3::forward), hit));
}

// A zero in the scale leaves the box without a usable inverse transform, so it is not hit from
// outside or from within. A zero in its size is different and leaves a flat face.
TEST_F(PhysicsRaycastTest, ZeroScaleBoxIsNeverHit) {
    Make<BoxCollider>("flat", {0, 0, 0}, {}, {1, 0, 1});
    EXPECT_FALSE(Physics::Raycast(Vector3(0, 5, 0), Vector3::down));
    EXPECT_FALSE(Physics::Raycast(Vector3(0, 0, 0), Vector3::down)) << "no inside for no volume";
    auto* thin = Make<BoxCollider>("thin", {5, 0, 0});
    thin->size = {1, 0, 1};  // a flat box by its size still has a face
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(5, 5, 0), Vector3::down, hit));
    // The flat box lies at y = 0, so the ray from y = 5 travels the full 5.
    EXPECT_FLOAT_EQ(hit.distance, 5.0f);
}

TEST_F(PhysicsRaycastTest, BoundsEncloseTheWorldShape) {
    auto* box = Make<BoxCollider>("box", {1, 2, 3}, {0, 45, 0}, {2, 1, 1});
    Bounds b = box->bounds();
    // A 2 x 1 x 1 box turned 45 degrees about y spans (2 + 1) / sqrt(2) on x and z.
    EXPECT_TRUE(Near(b.center, {1, 2, 3}));
    EXPECT_TRUE(Near(b.size(), {3 / std::sqrt(2.0f), 1, 3 / std::sqrt(2.0f)}));

    // The largest scale axis sets the radius to 1.5, so the bounds are 3 wide on each axis and not
    // just on y.
    auto* sphere = Make<SphereCollider>("sphere", {0, 0, 0}, {}, {1, 3, 1});
    EXPECT_TRUE(Near(sphere->bounds().size(), {3, 3, 3}));

    // Turned 90 degrees about z, the height of 2 lies along x and the diameter of 1 remains on y
    // and z.
    auto* capsule = Make<CapsuleCollider>("capsule", {0, 0, 0}, {0, 0, 90});
    EXPECT_TRUE(Near(capsule->bounds().size(), {2, 1, 1})) << "lying along x";
}

// Uses the engine's start to begin each test with the default layer names.
class PhysicsLayerMaskTest : public EngineTest {};

TEST_F(PhysicsLayerMaskTest, DefaultNamesAndMasks) {
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("TransparentFX"), 1);
    EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(LayerMask::NameToLayer("Water"), 4);
    EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
    EXPECT_EQ(LayerMask::NameToLayer(""), -1) << "unnamed layers are not found by an empty name";
    // Names are compared with case.
    EXPECT_EQ(LayerMask::NameToLayer("ui"), -1);
    // A layer without a name and numbers outside 0 to 31 both give an empty string.
    EXPECT_EQ(LayerMask::LayerToName(3), "");
    EXPECT_EQ(LayerMask::LayerToName(32), "");
    EXPECT_EQ(LayerMask::LayerToName(-1), "");
    // Layers 0 and 5 set bits 0 and 5, so the mask is 33.
    EXPECT_EQ(LayerMask::GetMask("Default", "UI"), 0b100001);
    // Together with the next check this pins the default mask to all 32 bits except the one for
    // Ignore Raycast.
    EXPECT_EQ(Physics::DefaultRaycastLayers & LayerMask::GetMask("Ignore Raycast"), 0);
    EXPECT_EQ(Physics::DefaultRaycastLayers | LayerMask::GetMask("Ignore Raycast"), ~0);
    LayerMask mask = LayerMask::GetMask("Water");
    EXPECT_EQ(static_cast<int>(mask), 16);
}

// Layer names are global state; a restart drops the project's names and restores the built-in
// ones.
TEST_F(PhysicsLayerMaskTest, ProjectNamesLastUntilTheNextInit) {
    LayerMask::SetLayerName(31, "Top");
    // Setting an empty name takes the name away, so Water can no longer be looked up.
    LayerMask::SetLayerName(4, "");
    // Bit 31 is the sign bit of an int, so the expected value is shifted as unsigned and then
    // converted.
    EXPECT_EQ(LayerMask::GetMask("Top"), static_cast<int>(1u << 31));
    EXPECT_EQ(LayerMask::NameToLayer("Water"), -1);
    Restart();
    EXPECT_EQ(LayerMask::NameToLayer("Top"), -1);
    EXPECT_EQ(LayerMask::NameToLayer("Water"), 4);
}

}  // namespace
