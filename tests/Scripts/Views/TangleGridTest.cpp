// The tangle grid answers exactly what the plain all-pairs rule answers, boundaries included.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "Scripts/Views/TangleReference.h"
#include "Views/TangleGrid.h"

namespace {

using tangletest::Layout;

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
    EXPECT_EQ(tangletest::ReferenceTangled(l, 0), c.tangled) << "the reference itself";
    EXPECT_EQ(tangletest::GridTangled(l, grid, 0, scratch), c.tangled);
}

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
        const float reach = TangleGrid::SquaredReach(r);
        EXPECT_LE(std::sqrt(reach), r);
        EXPECT_GT(std::sqrt(std::nextafter(reach, 1e30f)), r);
        // Every float around r² gets the square root's answer.
        float d2 = r * r;
        for (int k = 0; k < 64; ++k) d2 = std::nextafter(d2, 0.0f);
        for (int k = 0; k < 128; ++k, d2 = std::nextafter(d2, 1e30f))
            ASSERT_EQ(d2 <= reach, std::sqrt(d2) <= r) << "r " << r << " d2 " << d2;
    }
    EXPECT_LT(TangleGrid::SquaredReach(-0.1f), 0.0f);
    EXPECT_LT(TangleGrid::SquaredReach(std::numeric_limits<float>::quiet_NaN()), 0.0f);
}

TEST(TangleGrid, OwnParticlesAndOtherOwnersAreTold) {
    TangleGrid grid;
    grid.AddParticle(0, 0, 0);
    grid.AddParticle(0, 0.1f, 0);
    grid.AddParticle(1, 5, 5);
    grid.Build(0.22f, 0.5f);
    EXPECT_FALSE(grid.TouchesParticle(0.05f, 0, 0, 0.22f)) << "a rope never touches itself";
    EXPECT_TRUE(grid.TouchesParticle(0.05f, 0, 1, 0.22f));
    EXPECT_TRUE(grid.TouchesParticle(5.2f, 5, 0, 0.22f));
    EXPECT_FALSE(grid.TouchesPost(0, 0, 0.5f)) << "no posts";
    EXPECT_FALSE(grid.TouchesParticle(std::numeric_limits<float>::quiet_NaN(), 0, 1, 0.22f));
}

TEST(TangleGrid, EmptyGridTouchesNothingAndAClearEmptiesIt) {
    TangleGrid grid;
    grid.Build(0.22f, 0.5f);
    EXPECT_FALSE(grid.TouchesParticle(0, 0, -1, 0.22f));
    grid.AddPost(1, 1);
    grid.AddParticle(3, 2, 2);
    grid.Build(0.22f, 0.5f);
    EXPECT_TRUE(grid.TouchesPost(1.4f, 1, 0.5f));
    grid.Clear();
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
            const float t = n == 1 ? 0.0f : static_cast<float>(i) / static_cast<float>(n - 1);
            Vector3 p = a + (b - a) * t;
            p.x += 0.3f * std::sin(7.0f * t + static_cast<float>(r));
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
        const float offsets[] = {0.22f, 0.2201f, 0.3f, 0.30001f, 0.21999f};
        const float d = offsets[rng() % 5];
        l.ropes[r].push_back(rng() % 2 ? Vector3{q.x + d, 1, q.z} : Vector3{q.x, -1, q.z - d});
    }
    if (!l.posts.empty() && rng() % 2) {
        const Vector3 q = l.posts[0];
        l.ropes[0].push_back({q.x + (rng() % 2 ? 0.5f : 0.50001f), 0, q.z});
    }
    if (rng() % 3 == 0) l.ropes.back().push_back({u(rng) * 50.0f, 0, u(rng) * 50.0f});
    return l;
}

TEST(TangleGrid, AgreesWithThePlainRuleOnRandomBoards) {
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
    EXPECT_GT(tangled, 200) << "the boards test both answers";
    EXPECT_GT(free, 200);
}

}  // namespace
