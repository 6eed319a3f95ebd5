// The tangle grid answers exactly what the plain all-pairs rule answers, boundaries included, also
// while freed ropes leave it one after another.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <random>
#include <utility>

#include "Scripts/Views/TangleReference.h"
#include "Views/TangleGrid.h"

namespace {

using tangletest::Layout;

// Checks TangleGrid against a plain reference rule that it has to match exactly. A Layout holds
// the ropes' points, one check radius per rope and the posts; FillGrid loads it into a grid, and
// GridTangled and ReferenceTangled answer the same question for one rope. Hand-picked distances
// cover the boundaries, direct calls cover the grid's own rules, and random boards cover the rest,
// including ropes that leave during a cascade. Entries are added first, then Build sorts them, and
// only then are questions asked.
struct BoundaryCase {
    const char* name;
    Vector3 a;
    Vector3 b;  // rope particle, or post position when post is set
    bool post;
    bool tangled;
};

class TangleGridBoundaryTest : public ::testing::TestWithParam<BoundaryCase> {};

TEST_P(TangleGridBoundaryTest, MatchesTheRule) {
    const BoundaryCase& c = GetParam();
    Layout l;
    // Ropes and radii are matched by index, so each rope added needs a radius at the same place.
    l.ropes = {{c.a}};
    l.radius = {0.22f};
    if (c.post) {
        l.posts = {c.b};
    } else {
        l.ropes.push_back({c.b});
        l.radius.push_back(0.22f);
    }
    TangleGrid grid;
    tangletest::FillGrid(l, grid);
    std::vector<float> scratch;
    // The reference is held to the hand-set answer first, otherwise the grid and the reference
    // could agree on the same wrong result.
    EXPECT_EQ(tangletest::ReferenceTangled(l, 0), c.tangled) << "the reference itself";
    EXPECT_EQ(tangletest::GridTangled(l, grid, 0, scratch), c.tangled);
}

// Only x and z count. The diagonal post lies at 0.3 and 0.4, so 0.09 + 0.16 = 0.25 puts it exactly
// at 0.5 despite its height of 2. The limit itself still counts as touching, and the cases just
// past it must not.
INSTANTIATE_TEST_SUITE_P(
    TangleGrid, TangleGridBoundaryTest,
    ::testing::Values(
        BoundaryCase{"RopeExactlyAtRadiusAlongX", {0, 0, 0}, {0.22f, 0, 0}, false, true},
        BoundaryCase{"RopeExactlyAtRadiusAlongZ", {0, 0, 0}, {0, 0, -0.22f}, false, true},
        BoundaryCase{"RopeAtRadiusHeightIgnored", {0, 0, 0}, {0.22f, 7.5f, 0}, false, true},
        BoundaryCase{"RopeJustPastRadius", {0, 0, 0}, {0.2201f, 0, 0}, false, false},
        BoundaryCase{"RopeJustPastRadiusAlongZ", {0, 3, 0}, {0, 0, 0.2201f}, false, false},
        BoundaryCase{"PostExactlyAtHalf", {0, 0, 0}, {0.5f, 0, 0}, true, true},
        BoundaryCase{"PostExactlyAtHalfDiagonal", {0, 0, 0}, {0.3f, 2, 0.4f}, true, true},
        BoundaryCase{"PostJustPastHalf", {0, 0, 0}, {0.5001f, 0, 0}, true, false},
        BoundaryCase{"RopeFarAwayWithinNoCell", {0, 0, 0}, {40, 0, -40}, false, false}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(TangleGrid, SquaredReachIsTheExactSquareRootThreshold) {
    for (float r : {0.22f, 0.5f, 0.1f, 1.0f, 0.0f, 3.7f}) {
        // The result has to be the largest float whose square root is still within r, so comparing
        // squares gives the same answer as comparing distances. Plain r * r can be off by a
        // rounding step.
        const float reach = TangleGrid::SquaredReach(r);
        EXPECT_LE(std::sqrt(reach), r);
        EXPECT_GT(std::sqrt(std::nextafter(reach, 1e30f)), r);
        // Every float around r² gets the square root's answer.
        float d2 = r * r;
        // Goes 64 floats down and then walks 128 up, so the threshold is crossed on the way. For r
        // = 0 the downward steps stay at 0 and the walk covers the smallest positive floats.
        for (int k = 0; k < 64; ++k) d2 = std::nextafter(d2, 0.0f);
        for (int k = 0; k < 128; ++k, d2 = std::nextafter(d2, 1e30f))
            ASSERT_EQ(d2 <= reach, std::sqrt(d2) <= r) << "r " << r << " d2 " << d2;
    }
    // A squared distance is never below 0, so a negative reach lets nothing touch.
    EXPECT_LT(TangleGrid::SquaredReach(-0.1f), 0.0f);
    EXPECT_LT(TangleGrid::SquaredReach(std::numeric_limits<float>::quiet_NaN()), 0.0f);
}

TEST(TangleGrid, OwnParticlesAndOtherOwnersAreTold) {
    TangleGrid grid;
    grid.AddParticle(0, 0, 0);
    grid.AddParticle(0, 0.1f, 0);
    grid.AddParticle(1, 5, 5);
    grid.Build(0.22f, 0.5f);
    // Both particles of rope 0 are 0.05 away, well within reach. They are skipped because the
    // third argument names the asking rope as their owner.
    EXPECT_FALSE(grid.TouchesParticle(0.05f, 0, 0, 0.22f)) << "a rope never touches itself";
    EXPECT_TRUE(grid.TouchesParticle(0.05f, 0, 1, 0.22f));
    EXPECT_TRUE(grid.TouchesParticle(5.2f, 5, 0, 0.22f));
    EXPECT_FALSE(grid.TouchesPost(0, 0, 0.5f)) << "no posts";
    // A comparison with NaN is false, so a broken position has to count as touching nothing.
    EXPECT_FALSE(grid.TouchesParticle(std::numeric_limits<float>::quiet_NaN(), 0, 1, 0.22f));
}

TEST(TangleGrid, EmptyGridTouchesNothingAndAClearEmptiesIt) {
    TangleGrid grid;
    grid.Build(0.22f, 0.5f);
    // Owner -1 belongs to no rope added here, so no particle is left out as the asker's own.
    EXPECT_FALSE(grid.TouchesParticle(0, 0, -1, 0.22f));
    grid.AddPost(1, 1);
    grid.AddParticle(3, 2, 2);
    grid.Build(0.22f, 0.5f);
    EXPECT_TRUE(grid.TouchesPost(1.4f, 1, 0.5f));
    grid.Clear();
    // The grid is built again after the clear, which shows that the old entries are really gone
    // and not just waiting to be sorted in.
    grid.Build(0.22f, 0.5f);
    EXPECT_FALSE(grid.TouchesPost(1.4f, 1, 0.5f));
    EXPECT_FALSE(grid.TouchesParticle(2, 2, -1, 0.22f));
}

// Random boards: ropes as wavy chords, some points placed exactly at or just past a radius from
// another rope or a post, a sparse outlier that stretches the grid, mixed check radii.
Layout RandomLayout(std::mt19937& rng) {
    std::uniform_real_distribution<float> u(-4.0f, 4.0f);
    std::uniform_int_distribution<int> ropeCount(1, 12), particleCount(1, 60), postCount(0, 4);
    Layout l;
    const int ropes = ropeCount(rng);
    for (int r = 0; r < ropes; ++r) {
        const Vector3 a{u(rng), 0.05f, u(rng)}, b{u(rng), 0.05f, u(rng)};
        const int n = particleCount(rng);
        std::vector<Vector3> points;
        for (int i = 0; i < n; ++i) {
            // A rope of one point would divide by zero here, so it takes the start of the chord.
            const float t = n == 1 ? 0.0f : static_cast<float>(i) / static_cast<float>(n - 1);
            Vector3 p = a + (b - a) * t;
            p.x += 0.3f * std::sin(7.0f * t + static_cast<float>(r));
            // Random heights on purpose: the rule ignores height, and a grid that used it would
            // disagree.
            p.y = u(rng);
            points.push_back(p);
        }
        l.ropes.push_back(points);
        l.radius.push_back(rng() % 4 == 0 ? 0.3f : 0.22f);
    }
    const int posts = postCount(rng);
    for (int k = 0; k < posts; ++k) l.posts.push_back({u(rng), 0, u(rng)});
    // Exact boundary placements against a random earlier point.
    for (size_t r = 1; r < l.ropes.size(); ++r) {
        if (rng() % 2) continue;
        const Vector3 q = l.ropes[r - 1][rng() % l.ropes[r - 1].size()];
        // Both radii in use appear exactly and slightly exceeded, plus one value just inside 0.22.
        const float offsets[] = {0.22f, 0.2201f, 0.3f, 0.30001f, 0.21999f};
        const float d = offsets[rng() % 5];
        l.ropes[r].push_back(rng() % 2 ? Vector3{q.x + d, 1, q.z} : Vector3{q.x, -1, q.z - d});
    }
    if (!l.posts.empty() && rng() % 2) {
        const Vector3 q = l.posts[0];
        l.ropes[0].push_back({q.x + (rng() % 2 ? 0.5f : 0.50001f), 0, q.z});
    }
    // On about a third of the boards one point lies up to 200 units out on each axis, which makes
    // the grid's area far larger than the rest of the board needs.
    if (rng() % 3 == 0) l.ropes.back().push_back({u(rng) * 50.0f, 0, u(rng) * 50.0f});
    return l;
}

TEST(TangleGrid, AgreesWithThePlainRuleOnRandomBoards) {
    // The seed is fixed, so a failing board comes back on the next run. The distributions differ
    // between standard libraries, so a board number holds for one library only.
    std::mt19937 rng(20240611u);
    TangleGrid grid;
    std::vector<float> scratch;
    int tangled = 0, free = 0;
    for (int board = 0; board < 400; ++board) {
        const Layout l = RandomLayout(rng);
        tangletest::FillGrid(l, grid);
        for (size_t r = 0; r < l.ropes.size(); ++r) {
            const bool expected = tangletest::ReferenceTangled(l, r);
            ASSERT_EQ(tangletest::GridTangled(l, grid, r, scratch), expected)
                << "board " << board << " rope " << r;
            (expected ? tangled : free) += 1;
        }
    }
    // Guards the test itself: boards that were nearly all tangled or nearly all free would leave
    // one answer almost untested.
    EXPECT_GT(tangled, 200) << "the boards test both answers";
    EXPECT_GT(free, 200);
}

TEST(TangleGrid, RemovedOwnerTouchesNothingUntilTheNextBuild) {
    TangleGrid grid;
    grid.AddParticle(0, 0, 0);
    grid.AddParticle(1, 0.1f, 0);
    grid.AddParticle(1, 0.2f, 0);
    grid.AddParticle(2, 3, 3);
    grid.Build(0.22f, 0.5f);
    grid.RemoveOwner(1);
    EXPECT_EQ(grid.particleCount(), 2);
    EXPECT_FALSE(grid.TouchesParticle(0.1f, 0, 0, 0.22f)) << "only rope 1 lay within reach";
    // The same place asked by rope 2 still finds rope 0 at a distance of 0.1, so the removal took
    // out just one owner.
    EXPECT_TRUE(grid.TouchesParticle(0.1f, 0, 2, 0.22f)) << "rope 0 is still in";
    grid.RemoveOwner(1);
    EXPECT_EQ(grid.particleCount(), 2) << "a second removal changes nothing";
    grid.Build(0.22f, 0.5f);
    // Rope 1 is the rope found here, 0.05 away. A removal lasts only until the next Build, because
    // the added entries are kept.
    EXPECT_TRUE(grid.TouchesParticle(0.15f, 0, 0, 0.22f)) << "a rebuild sorts every entry again";
    EXPECT_EQ(grid.particleCount(), 4);
}

// Sparse boards of short ropes with mixed radii, later ropes often given points at the larger of
// two radii (or just past it) from an earlier rope: one rope sees another that does not see it,
// so freeing one rope frees the next in a nested pass.
Layout CascadeLayout(std::mt19937& rng) {
    const float radii[] = {0.05f, 0.22f, 0.3f, 0.35f};
    std::uniform_real_distribution<float> u(-5.0f, 5.0f), step(-0.8f, 0.8f);
    std::uniform_int_distribution<int> ropeCount(2, 12), particleCount(2, 20), postCount(0, 2);
    Layout l;
    const int ropes = ropeCount(rng);
    for (int r = 0; r < ropes; ++r) {
        const Vector3 a{u(rng), 0, u(rng)};
        // At most 0.8 along each axis, so these ropes are no longer than about 1.13 and many have
        // no neighbour unless a link is added below.
        const Vector3 b = a + Vector3{step(rng), 0, step(rng)};
        const int n = particleCount(rng);
        std::vector<Vector3> points;
        // Each rope has at least two particles, so the division by n - 1 is sound.
        for (int i = 0; i < n; ++i)
            points.push_back(a + (b - a) * (static_cast<float>(i) / static_cast<float>(n - 1)));
        l.ropes.push_back(points);
        l.radius.push_back(radii[rng() % 4]);
    }
    for (size_t r = 1; r < l.ropes.size(); ++r) {
        // Adds none, one or two links to earlier ropes. With radii 0.05 and 0.3 the point is
        // placed at 0.3, where the wider rope sees the narrower one but not the reverse. About one
        // link in three is pushed 0.0001 further, out of reach of both.
        for (int links = static_cast<int>(rng() % 3); links > 0; --links) {
            const size_t e = rng() % r;
            const Vector3 q = l.ropes[e][rng() % l.ropes[e].size()];
            // At the larger radius exactly only the rope with that radius sees the other.
            const float d = std::max(l.radius[r], l.radius[e]) + (rng() % 3 ? 0.0f : 1e-4f);
            l.ropes[r].push_back(rng() % 2 ? Vector3{q.x + d, 0, q.z} : Vector3{q.x, 2, q.z - d});
        }
    }
    const int posts = postCount(rng);
    for (int k = 0; k < posts; ++k) l.posts.push_back({u(rng), 0, u(rng)});
    return l;
}

TEST(TangleGrid, CascadeOnOneGridAgreesWithThePlainRuleOnTheShrinkingList) {
    std::mt19937 rng(20240612u);
    TangleGrid grid;
    std::vector<float> scratch;
    int freed = 0, freedOnceAnotherLeft = 0, nested = 0;
    for (int board = 0; board < 1000; ++board) {
        const Layout l = CascadeLayout(rng);
        std::vector<size_t> order(l.ropes.size());
        std::iota(order.begin(), order.end(), size_t{0});
        // The order decides which ropes are freed by the outer pass and which by nested ones, so
        // it is shuffled for each board.
        std::shuffle(order.begin(), order.end(), rng);

        // Every test of the walk, with the rope tested and the answer.
        std::vector<std::pair<size_t, bool>> expected, actual;
        std::vector<size_t> listed = order;
        // Reads listed by reference while the pass shrinks it, so a freed rope no longer counts in
        // the following tests.
        auto reference = [&](size_t r) {
            const bool tangled = tangletest::ReferenceTangledAmong(l, listed, r);
            expected.emplace_back(r, tangled);
            return tangled;
        };
        auto nothing = [](size_t) {};
        tangletest::CascadePass(listed, reference, nothing);

        // The grid is built once; a freed rope leaves it before the next test.
        tangletest::FillGrid(l, grid);
        // The first pass removed the freed ropes from the list, so the second has to start from
        // the full order again.
        listed = order;
        auto onGrid = [&](size_t r) {
            const bool tangled = tangletest::GridTangled(l, grid, r, scratch);
            actual.emplace_back(r, tangled);
            return tangled;
        };
        int freedHere = 0;
        // The grid does not see the list, so each freed rope has to be taken out of it here.
        // Otherwise it would go on holding its neighbours.
        auto leave = [&](size_t r) {
            grid.RemoveOwner(static_cast<int>(r));
            ++freedHere;
        };
        tangletest::CascadePass(listed, onGrid, leave);
        // Compares the whole walk, so the two must test the same ropes in the same order with the
        // same answers, not merely free the same ones.
        ASSERT_EQ(actual, expected) << "board " << board;

        freed += freedHere;
        // Adds 1 for a board that freed more than one rope, so this counts boards and not ropes.
        nested += freedHere > 1;
        for (size_t r = 0; r < l.ropes.size(); ++r) {
            const auto first = std::find_if(actual.begin(), actual.end(),
                                            [r](const auto& t) { return t.first == r; });
            const bool left = std::find(listed.begin(), listed.end(), r) == listed.end();
            // Counts a rope whose first test said tangled but which is gone at the end, so it came
            // free only because others left. The check against end() comes before the entry is
            // read.
            freedOnceAnotherLeft += left && first != actual.end() && first->second;
        }
    }
    // These lower limits fail the test if the random boards ever stop producing cascades, since
    // agreement on boards where nothing is freed would prove little.
    EXPECT_GT(freed, 2000) << "the boards free many ropes";
    EXPECT_GT(nested, 500) << "in nested passes";
    EXPECT_GT(freedOnceAnotherLeft, 150) << "ropes tangled at first are freed once others left";
}

}  // namespace
