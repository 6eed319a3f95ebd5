/*
 * Drives the rope solver directly, without scenes or components: ropes go in as a RopeDesc and
 * come back as ids, and attachments are added to a rope's particle groups. The tests then
 * alternate between moving targets or changing lengths and calling Step, and read positions back
 * through solver indices. They cover building and refusal of bad input, independence of ropes that
 * share a batch, ground, stretch and length behaviour, both attachment types, and bit-exact
 * repeatability. Positions are compared exactly where a static hold or determinism promises it,
 * and within a tolerance elsewhere.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "platform/Rope/RopeSolverCore.h"

namespace {

constexpr float kDt = 0.02f;
constexpr int kSubsteps = 3;

// Leaves groups and particleCount at their defaults, so the particle count follows from the
// spacing: 1 m at 0.1 gives 11 particles.
RopeDesc Straight(Vector3 from, Vector3 to, float spacing = 0.1f) {
    RopeDesc desc;
    desc.path = {from, to};
    desc.spacing = spacing;
    return desc;
}

// Covers the solver's whole index range, whichever rope a particle belongs to, so one broken rope
// can't hide behind another. An empty solver passes.
bool AllFinite(const RopeSolverCore& solver) {
    for (int i = 0; i < solver.SolverSize(); ++i) {
        const Vector3 p = solver.Position(i);
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return false;
    }
    return true;
}

float Distance(Vector3 a, Vector3 b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) +
                     (a.z - b.z) * (a.z - b.z));
}

// A rope held at both ends by static pins standing on the ground, as a level lays it out.
struct PinnedRope {
    int rope = RopeSolverCore::kInvalid;
    int pin0 = RopeSolverCore::kInvalid;
    int pin1 = RopeSolverCore::kInvalid;
};

// Groups 0 and 1 are the default first and last particle, so the description should not bring
// groups of its own. The pins keep the x and z of the path's ends but sit at height 0, lower than
// a free particle can rest.
PinnedRope AddPinnedRope(RopeSolverCore& solver, const RopeDesc& desc) {
    PinnedRope r;
    r.rope = solver.AddRope(desc);
    const Vector3 a = desc.path.front(), b = desc.path.back();
    r.pin0 = solver.AddAttachment(r.rope, 0, AttachmentType::Static, {a.x, 0.0f, a.z});
    r.pin1 = solver.AddAttachment(r.rope, 1, AttachmentType::Static, {b.x, 0.0f, b.z});
    return r;
}

// Turns a place along the rope into a solver index first, as Position does not count from the
// start of a rope.
Vector3 Particle(const RopeSolverCore& solver, int rope, int i) {
    return solver.Position(solver.SolverIndex(rope, i));
}

TEST(RopeSolverBuild, ResamplesThePathEvenly) {
    RopeSolverCore solver;
    RopeDesc desc;
    desc.path = {{0, 0.1f, 0}, {2, 0.1f, 0}, {2, 0.1f, 1}};  // 3 m with a corner at 2 m
    const int rope = solver.AddRope(desc);
    ASSERT_NE(rope, RopeSolverCore::kInvalid);
    // 3 m at 0.1 m gives 30 segments and 31 particles. Particle 20 lies 2 m along the path, which
    // is the corner, so the check below shows that distance is measured along the path and not
    // straight across.
    ASSERT_EQ(solver.ParticleCount(rope), 31);
    EXPECT_EQ(solver.ActiveParticleCount(rope), 31);
    EXPECT_NEAR(solver.RestLength(rope), 3.0f, 1e-5f);
    EXPECT_NEAR(solver.FullLength(rope), 3.0f, 1e-5f);
    EXPECT_NEAR(Distance(Particle(solver, rope, 0), {0, 0.1f, 0}), 0.0f, 1e-6f);
    EXPECT_NEAR(Distance(Particle(solver, rope, 20), {2, 0.1f, 0}), 0.0f, 1e-5f);
    EXPECT_NEAR(Distance(Particle(solver, rope, 30), {2, 0.1f, 1}), 0.0f, 1e-6f);
    EXPECT_NEAR(solver.CurrentLength(rope), 3.0f, 1e-4f);
    EXPECT_EQ(solver.Path(rope).size(), 3u);

    const std::vector<int> indices = solver.SolverIndices(rope);
    ASSERT_EQ(indices.size(), 31u);
    EXPECT_EQ(std::set<int>(indices.begin(), indices.end()).size(), indices.size());
    for (int i = 0; i < 31; ++i) EXPECT_EQ(indices[i], solver.SolverIndex(rope, i));

    ASSERT_EQ(solver.GroupCount(rope), 2);
    EXPECT_EQ(solver.Group(rope, 0).first, 0);
    EXPECT_EQ(solver.Group(rope, 1).first, 30);
    // The two default groups hold indices 0 and 1, so the new one becomes 2. The next range is
    // refused because it would need particle 31, one past the last.
    EXPECT_EQ(solver.AddGroup(rope, {15, 1}), 2);
    EXPECT_EQ(solver.AddGroup(rope, {30, 2}), RopeSolverCore::kInvalid);

    // An explicit count takes the place of the spacing: 4 particles make 3 segments of 1 m, which
    // puts particle 1 at x = 1.
    desc.particleCount = 4;
    const int coarse = solver.AddRope(desc);
    EXPECT_EQ(solver.ParticleCount(coarse), 4);
    EXPECT_NEAR(Distance(Particle(solver, coarse, 1), {1, 0.1f, 0}), 0.0f, 1e-6f);
}

TEST(RopeSolverBuild, RejectsDegenerateDefinitions) {
    struct Case {
        const char* name;
        RopeDesc desc;
    };
    const float nan = std::nanf("");
    // A valid rope on its own. Each case changes one thing in a copy, so a refusal can only come
    // from that change.
    RopeDesc base = Straight({0, 0, 0}, {1, 0, 0});
    std::vector<Case> cases;
    auto with = [&](const char* name, auto change) {
        RopeDesc d = base;
        change(d);
        cases.push_back({name, d});
    };
    with("no points", [](RopeDesc& d) { d.path.clear(); });
    with("one point", [](RopeDesc& d) { d.path.resize(1); });
    with("zero length", [](RopeDesc& d) { d.path = {{1, 2, 3}, {1, 2, 3}, {1, 2, 3}}; });
    with("nan point", [&](RopeDesc& d) { d.path[1].y = nan; });
    with("zero spacing", [](RopeDesc& d) { d.spacing = 0; });
    // At this spacing a 1 m rope would need about a billion particles.
    with("tiny spacing", [](RopeDesc& d) { d.spacing = 1e-9f; });
    with("one particle", [](RopeDesc& d) { d.particleCount = 1; });
    with("zero mass", [](RopeDesc& d) { d.mass = 0; });
    with("negative radius", [](RopeDesc& d) { d.radius = -0.1f; });
    with("nan compliance", [&](RopeDesc& d) { d.stretchCompliance = nan; });
    // The base rope has particles 0 to 10, so a group of two starting at 10 runs one past the end.
    // The first group is valid and must not rescue the description.
    with("group past the end", [](RopeDesc& d) { d.groups = {{0, 1}, {10, 2}}; });
    with("empty group", [](RopeDesc& d) { d.groups = {{0, 0}}; });

    RopeSolverCore solver;
    for (const Case& c : cases) {
        EXPECT_EQ(solver.AddRope(c.desc), RopeSolverCore::kInvalid) << c.name;
        EXPECT_FALSE(solver.LastError().empty()) << c.name;
    }
    // The cases share one solver, so these checks show that a refused rope leaves nothing behind,
    // and that an empty solver can still be stepped.
    EXPECT_EQ(solver.RopeCount(), 0);
    EXPECT_EQ(solver.SolverSize(), 0);
    EXPECT_TRUE(solver.Step(kDt, kSubsteps));
}

TEST(RopeSolverBuild, UnknownIdsAndBadStepsAreRefused) {
    RopeSolverCore solver;
    const PinnedRope r = AddPinnedRope(solver, Straight({0, 0.1f, 0}, {1, 0.1f, 0}));
    ASSERT_TRUE(solver.Step(kDt, kSubsteps));
    // Serves as a fingerprint of the positions: it must be unchanged after the refused steps and
    // again after the refused calls further down.
    const std::uint64_t hash = solver.PositionHash();

    EXPECT_FALSE(solver.Step(0.0f, kSubsteps));
    EXPECT_FALSE(solver.Step(-kDt, kSubsteps));
    EXPECT_FALSE(solver.Step(std::nanf(""), kSubsteps));
    EXPECT_FALSE(solver.Step(kDt, 0));
    EXPECT_EQ(solver.PositionHash(), hash);

    const int unknown = r.rope + 100;
    EXPECT_EQ(solver.ParticleCount(unknown), 0);
    EXPECT_EQ(solver.SolverIndex(unknown, 0), RopeSolverCore::kInvalid);
    // The rope has 11 particles, so 11 is the first index out of range, just as group 2 is the
    // first unknown group below.
    EXPECT_EQ(solver.SolverIndex(r.rope, 11), RopeSolverCore::kInvalid);
    EXPECT_EQ(solver.SolverIndex(r.rope, -1), RopeSolverCore::kInvalid);
    EXPECT_TRUE(solver.SolverIndices(unknown).empty());
    EXPECT_FALSE(solver.SetRopeLength(unknown, 1.0f));
    EXPECT_FALSE(solver.SetRopeLength(r.rope, std::nanf("")));
    EXPECT_EQ(solver.AddAttachment(unknown, 0, AttachmentType::Static, {0, 0, 0}),
              RopeSolverCore::kInvalid);
    EXPECT_EQ(solver.AddAttachment(r.rope, 2, AttachmentType::Static, {0, 0, 0}),
              RopeSolverCore::kInvalid);
    EXPECT_EQ(solver.AddAttachment(r.rope, -1, AttachmentType::Dynamic, {0, 0, 0}),
              RopeSolverCore::kInvalid);
    EXPECT_FALSE(solver.SetAttachmentTarget(r.pin0, {std::nanf(""), 0, 0}));
    EXPECT_FALSE(solver.SetAttachmentTarget(r.pin1 + 1, {0, 0, 0}));
    EXPECT_FALSE(solver.SetPosition(solver.SolverSize(), {0, 0, 0}));
    // Reading a bad index gives zeros, so a caller can't tell it from a particle at the origin by
    // the value alone.
    EXPECT_EQ(solver.Position(-1).x, 0.0f);
    EXPECT_EQ(solver.PositionHash(), hash);

    // A removed rope's id stays dead, even when a new rope takes its particles.
    ASSERT_TRUE(solver.RemoveRope(r.rope));
    EXPECT_FALSE(solver.RemoveRope(r.rope));
    // Attachments go with their rope, so their ids die together with its own.
    EXPECT_FALSE(solver.IsAttachment(r.pin0));
    const int again = solver.AddRope(Straight({0, 0.1f, 0}, {1, 0.1f, 0}));
    EXPECT_NE(again, r.rope);
    EXPECT_FALSE(solver.IsRope(r.rope));
    EXPECT_EQ(solver.SolverIndex(again, 0), 0);  // the freed lane is reused
}

// Ropes share batches lane by lane; a rope must move exactly as it would alone.
TEST(RopeSolverBuild, NeighbouringLanesDoNotInteract) {
    RopeSolverCore alone, crowded;
    const RopeDesc desc = Straight({0, 1, 0}, {2, 1, 0});
    const PinnedRope a = AddPinnedRope(alone, desc);
    // These ropes differ in shape and length from the one under test and are added before it, so
    // it gets another place in the crowded solver than in the other one.
    for (int k = 0; k < 3; ++k) AddPinnedRope(crowded, Straight({0, 0.5f, 1.0f * k}, {1, 0.5f, 0}));
    const PinnedRope c = AddPinnedRope(crowded, desc);
    for (int k = 0; k < 4; ++k) crowded.AddRope(Straight({0, 2, -1.0f * k}, {2.5f, 2, 1}));
    crowded.SetRopeLength(0, 0.3f);
    for (int step = 0; step < 100; ++step) {
        // The held end is drawn in from x = 2 to 1.01 over the 100 steps, the same in both
        // solvers, so the ropes are compared in motion and not just at rest.
        const Vector3 target{2.0f - 0.01f * static_cast<float>(step), 1.0f, 0.0f};
        alone.SetAttachmentTarget(a.pin1, target);
        crowded.SetAttachmentTarget(c.pin1, target);
        alone.Step(kDt, kSubsteps);
        crowded.Step(kDt, kSubsteps);
    }
    for (int i = 0; i < alone.ParticleCount(a.rope); ++i) {
        const Vector3 p = Particle(alone, a.rope, i), q = Particle(crowded, c.rope, i);
        // Exact, since even a last-bit difference would mean that a neighbour had influenced the
        // result.
        ASSERT_EQ(p.x, q.x) << i;
        ASSERT_EQ(p.y, q.y) << i;
        ASSERT_EQ(p.z, q.z) << i;
    }
}

// The bench layout, small: ropes crossing on the ground, held at both ends.
class RopeSolverLevel : public ::testing::Test {
protected:
    RopeSolverCore solver;
    PinnedRope bent;

    void SetUp() override {
        RopeDesc desc;
        desc.path = {{-2, 0.1f, 0}, {-1, 0.1f, 1}, {0, 0.1f, -1}, {1, 0.1f, 1}, {2, 0.1f, 0}};
        bent = AddPinnedRope(solver, desc);  // slack: the pins are 4 m apart on a 6.8 m rope
    }

    // Returns void because the fatal assertion requires it. A failed step ends this call, not the
    // test that made it.
    void Run(int steps) {
        for (int s = 0; s < steps; ++s) ASSERT_TRUE(solver.Step(kDt, kSubsteps));
    }
};

TEST_F(RopeSolverLevel, RopeOnTheGroundStaysStill) {
    Run(50);  // let the ends settle onto the pins
    std::vector<Vector3> before;
    for (int i = 0; i < solver.ParticleCount(bent.rope); ++i) {
        before.push_back(Particle(solver, bent.rope, i));
    }
    // 600 steps are 12 seconds, long enough for a slow creep to add up to a drift that can be
    // measured.
    Run(600);
    float drift = 0.0f;
    for (int i = 0; i < solver.ParticleCount(bent.rope); ++i) {
        const Vector3 p = Particle(solver, bent.rope, i);
        drift = std::max(drift, Distance(p, before[i]));
        // The end particles are held at height 0 by their pins, so only those between them rest at
        // the radius.
        if (i > 0 && i + 1 < solver.ParticleCount(bent.rope)) {
            EXPECT_NEAR(p.y, 0.1f, 1e-3f) << i;  // resting on the ground at its radius
        }
    }
    EXPECT_LT(drift, 1e-3f);
    // Friction keeps the small stretch left from pulling the ends down onto the pins.
    EXPECT_NEAR(solver.CurrentLength(bent.rope) / solver.RestLength(bent.rope), 1.0f, 0.01f);
}

TEST_F(RopeSolverLevel, FollowsAPinDraggedAtHeightOne) {
    const int last = solver.ParticleCount(bent.rope) - 1;
    Vector3 pin{2, 0, 0};
    for (int s = 0; s < 150; ++s) {
        // The pin is lifted to height 1 and swept along an arc.
        const float a = 0.02f * static_cast<float>(s);
        // The goal runs round a circle of radius 2 at height 1, from angle 0 to almost 3 radians.
        const Vector3 goal{2.0f * std::cos(a), 1.0f, 2.0f * std::sin(a)};
        // The pin covers a tenth of the remaining gap in each step, so it starts without a jump:
        // its height is 0.1 after the first step, 0.19 after the second, and it closes in on 1.
        pin = {pin.x + (goal.x - pin.x) * 0.1f, pin.y + (goal.y - pin.y) * 0.1f,
               pin.z + (goal.z - pin.z) * 0.1f};
        solver.SetAttachmentTarget(bent.pin1, pin);
        Run(1);
        const Vector3 end = Particle(solver, bent.rope, last);
        ASSERT_EQ(end.x, pin.x);
        ASSERT_EQ(end.y, pin.y);
        ASSERT_EQ(end.z, pin.z);
        // The last segment is 0.1 m long at rest, so it may stretch by about half while the pin
        // moves.
        ASSERT_LT(Distance(Particle(solver, bent.rope, last - 1), pin), 0.15f) << s;
    }
    EXPECT_GT(Particle(solver, bent.rope, last - 2).y, 0.5f);           // hangs up towards the pin
    EXPECT_NEAR(Particle(solver, bent.rope, last / 2).y, 0.1f, 1e-3f);  // middle still lies
    EXPECT_TRUE(AllFinite(solver));
}

TEST_F(RopeSolverLevel, StretchesBetweenPinsPulledApart) {
    const float rest = solver.RestLength(bent.rope);
    float strain = 0.0f;
    for (int s = 1; s <= 100; ++s) {
        const float x = 2.0f + 0.1f * static_cast<float>(s);  // out to 12 m each side
        solver.SetAttachmentTarget(bent.pin0, {-x, 1, 0});
        solver.SetAttachmentTarget(bent.pin1, {x, 1, 0});
        Run(1);
        ASSERT_TRUE(AllFinite(solver)) << s;
        strain = solver.CurrentLength(bent.rope) / rest;
    }
    EXPECT_GT(strain, 2.5f);
    // The ends sit on pins 24 m apart, and no chain between two points is shorter than the
    // straight line. By the path's own legs the rope is about 7.3 m at rest, so the strain is near
    // 3.3.
    EXPECT_GE(solver.CurrentLength(bent.rope), 24.0f);

    solver.SetAttachmentTarget(bent.pin0, {-2, 0, 0});
    solver.SetAttachmentTarget(bent.pin1, {2, 0, 0});
    // The pins are back at 4 m, which leaves slack again, so the rope must recover to within a
    // tenth of its rest length and not stay stretched.
    Run(200);
    EXPECT_TRUE(AllFinite(solver));
    EXPECT_LT(solver.CurrentLength(bent.rope) / rest, 1.1f);
}

TEST_F(RopeSolverLevel, ShrinksToNothingAndGrowsBack) {
    const int total = solver.ParticleCount(bent.rope);
    const float full = solver.FullLength(bent.rope);
    int previous = total;
    for (int s = 0; s <= 25; ++s) {
        // Equal cuts of 1/25, beginning with the full length itself. The last factor is exactly 0,
        // which is why the lengths can be compared with 0 below.
        const float length = full * (1.0f - static_cast<float>(s) / 25.0f);
        ASSERT_TRUE(solver.SetRopeLength(bent.rope, length));
        Run(1);
        const int active = solver.ActiveParticleCount(bent.rope);
        EXPECT_LE(active, previous);
        EXPECT_NEAR(solver.RestLength(bent.rope), length, 1e-4f);
        ASSERT_TRUE(AllFinite(solver));
        previous = active;
    }
    EXPECT_EQ(solver.ActiveParticleCount(bent.rope), 1);
    EXPECT_EQ(solver.RestLength(bent.rope), 0.0f);
    EXPECT_EQ(solver.CurrentLength(bent.rope), 0.0f);
    // Steps a rope that has one active particle and no segments, where a division by length could
    // produce NaN.
    Run(20);
    ASSERT_TRUE(AllFinite(solver));

    // The pin on the last particle is not added again: it stayed registered while that particle
    // was off and must take hold once the particle returns.
    for (int s = 1; s <= 25; ++s) {
        solver.SetRopeLength(bent.rope, full * static_cast<float>(s) / 25.0f);
        Run(1);
    }
    EXPECT_EQ(solver.ActiveParticleCount(bent.rope), total);
    EXPECT_NEAR(solver.RestLength(bent.rope), full, 1e-4f);
    Run(100);
    ASSERT_TRUE(AllFinite(solver));
    // The regrown tail is pinned again.
    EXPECT_EQ(Particle(solver, bent.rope, total - 1).x, 2.0f);
    EXPECT_LT(solver.CurrentLength(bent.rope), full * 1.05f);
}

TEST(RopeSolverLength, CursorKeepsTheFirstParticlesActive) {
    // A requested length with the active particles and the rest length it should leave.
    struct Case {
        float length;
        int active;
        float rest;
    };
    // 3 m rope of 31 particles, 0.1 m segments.
    const Case cases[] = {{3.0f, 31, 3.0f}, {10.0f, 31, 3.0f}, {2.95f, 31, 2.95f},
                          {2.9f, 30, 2.9f}, {1.0f, 11, 1.0f},  {0.05f, 2, 0.05f},
                          {0.0f, 1, 0.0f},  {-1.0f, 1, 0.0f}};
    // A part segment needs a particle at its far end: 2.95 m is 29 full segments and one of 0.05,
    // so all 31 stay active, while 2.9 m needs 30. Requests above 3 m count as 3, and those below
    // 0 as 0.
    for (const Case& c : cases) {
        RopeSolverCore solver;
        const int rope = solver.AddRope(Straight({0, 0.1f, 0}, {3, 0.1f, 0}));
        ASSERT_TRUE(solver.SetRopeLength(rope, c.length));
        EXPECT_EQ(solver.ActiveParticleCount(rope), c.active) << c.length;
        EXPECT_NEAR(solver.RestLength(rope), c.rest, 1e-5f) << c.length;
        EXPECT_EQ(solver.ParticleCount(rope), 31);
        // The rest length changes at once but the particles need steps to follow, so the measured
        // length is checked only after them.
        for (int s = 0; s < 50; ++s) solver.Step(kDt, kSubsteps);
        EXPECT_NEAR(solver.CurrentLength(rope), c.rest, 0.01f) << c.length;
        EXPECT_TRUE(AllFinite(solver));
    }
}

TEST(RopeSolverAttachment, StaticPinsAndReleases) {
    RopeSolverCore solver;
    const int rope = solver.AddRope(Straight({0, 2, 0}, {1, 2, 0}));
    // The target is 1 m above the rope's first particle, so the move shows immediately, before any
    // step has run.
    const int pin = solver.AddAttachment(rope, 0, AttachmentType::Static, {0, 3, 0});
    ASSERT_NE(pin, RopeSolverCore::kInvalid);
    EXPECT_EQ(Particle(solver, rope, 0).y, 3.0f);  // snaps at once
    // Ten seconds let the swing die down. The 1 m rope then hangs from height 3, with its last
    // particle near height 2 right below the pin.
    for (int s = 0; s < 500; ++s) solver.Step(kDt, kSubsteps);
    EXPECT_EQ(Particle(solver, rope, 0).y, 3.0f);
    EXPECT_NEAR(Particle(solver, rope, 10).x, 0.0f, 0.05f);  // hangs straight down
    EXPECT_NEAR(Particle(solver, rope, 10).y, 2.0f, 0.05f);

    ASSERT_TRUE(solver.RemoveAttachment(pin));
    EXPECT_FALSE(solver.RemoveAttachment(pin));
    for (int s = 0; s < 100; ++s) solver.Step(kDt, kSubsteps);
    EXPECT_NEAR(Particle(solver, rope, 0).y, 0.1f, 1e-3f);  // fell to the ground
}

TEST(RopeSolverAttachment, DynamicFollowsSoftlyAndMiddleGroupHolds) {
    RopeSolverCore solver;
    RopeDesc desc = Straight({0, 1, 0}, {2, 1, 0});
    // Own groups take the place of the default ends, so here index 1 is the middle particle 10 and
    // the far end is group 2, which nothing holds.
    desc.groups = {{0, 1}, {10, 1}, {20, 1}};  // ends and a middle point
    const int rope = solver.AddRope(desc);
    const int end = solver.AddAttachment(rope, 0, AttachmentType::Dynamic, {0, 1, 0});
    const int middle = solver.AddAttachment(rope, 1, AttachmentType::Static, {1, 0.5f, 0});
    ASSERT_NE(end, RopeSolverCore::kInvalid);
    ASSERT_NE(middle, RopeSolverCore::kInvalid);
    for (int s = 0; s < 500; ++s) solver.Step(kDt, kSubsteps);
    const Vector3 first = Particle(solver, rope, 0);
    EXPECT_LT(Distance(first, {0, 1, 0}), 0.05f);
    EXPECT_NE(first.y, 1.0f);  // soft: gravity and the rope pull it off the target a little
    EXPECT_EQ(Particle(solver, rope, 10).y, 0.5f);
    EXPECT_NEAR(Particle(solver, rope, 20).y, 0.1f, 1e-3f);  // free end lies on the ground

    ASSERT_TRUE(solver.RemoveRope(rope));
    EXPECT_FALSE(solver.IsAttachment(end));
    EXPECT_FALSE(solver.IsAttachment(middle));
}

// A level-like run with drags, a removal, a new rope and a length change.
std::uint64_t RunScenario(int steps) {
    RopeSolverCore solver;
    std::vector<PinnedRope> ropes;
    for (int k = 0; k < 10; ++k) {
        const float z = 0.3f * static_cast<float>(k) - 1.5f;
        // The ropes run from z to -z and so cross one another near the middle, which brings
        // contacts between ropes into the result.
        ropes.push_back(AddPinnedRope(solver, Straight({-2, 0.1f, z}, {2, 0.1f, -z}, 0.07f)));
    }
    for (int s = 0; s < steps; ++s) {
        const float t = static_cast<float>(s) * kDt;
        // One pin is moved in each step, in turn. After its removal rope 4 still gets its turn,
        // and the call on its dead id must do nothing.
        solver.SetAttachmentTarget(ropes[s % 10].pin1, {2.0f - t, 1.0f, 0.5f * t});
        if (s == steps / 3) solver.RemoveRope(ropes[4].rope);
        if (s == steps / 2) AddPinnedRope(solver, Straight({0, 0.5f, -2}, {0, 0.5f, 2}));
        // In a run of 300 steps this begins at step 151 with 0.98 m and reaches 0 at step 200;
        // later requests are negative and count as 0, so the rope ends with a single active
        // particle.
        if (s > steps / 2)
            solver.SetRopeLength(ropes[7].rope, 4.0f - 0.02f * static_cast<float>(s));
        solver.Step(kDt, kSubsteps);
    }
    return solver.PositionHash();
}

TEST(RopeSolverDeterminism, SameCallsGiveIdenticalPositions) {
    const std::uint64_t a = RunScenario(300);
    EXPECT_EQ(a, RunScenario(300));
    // Guards against a hash that ignores its input. The removal and the added rope also come one
    // step earlier in the 299-step run, as their times are derived from the step count.
    EXPECT_NE(a, RunScenario(299));
}

// Every kernel operation is one IEEE-rounded float operation, so the bits match at any -O level
// and in the scalar fallback. Only the solver's own maths should change this value: when it is
// changed on purpose, print the new hash and store it here.
TEST(RopeSolverDeterminism, MatchesTheStoredHash) {
    // On a mismatch the message runs the scenario again and prints the new hash in hex, ready to
    // be stored.
    EXPECT_EQ(RunScenario(300), 0xa3001fd97362cb6eull) << std::hex << RunScenario(300);
}

}  // namespace
