/*
 * Runs the random generator from known seeds and checks its raw 32-bit outputs, its integer and
 * float ranges and the mapping from 24 bits to a unit float. The generator keeps one state behind
 * static calls, so the fixture resets it before each test and a test that needs another sequence
 * seeds it first. Reproducibility is checked through a hash of the raw outputs and a short list of
 * drawn integers, which are compared with stored values. The range tests are table-driven, and the
 * statistical ones compare an average or a share with a tolerance. Because the seed is fixed,
 * those statistical results are the same on each run.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <set>
#include <vector>

#include "platform/Core/Random.h"

namespace {

using platform::detail::LerpInclusive;
using platform::detail::RandomNextU32;
using platform::detail::UnitFromBits24;

class RandomTest : public ::testing::Test {
protected:
    // Without this, a test would continue the sequence the previous one left behind, and its
    // result would depend on test order.
    void SetUp() override { Random::ResetForTests(); }
};

// FNV-1a over the bytes of n raw outputs.
uint32_t HashRaw(int n) {
    uint32_t h = 2166136261u;
    for (int i = 0; i < n; ++i) {
        uint32_t v = RandomNextU32();
        // Bytes are taken from the low end by shifting, not read from memory, so the hash is the
        // same on little-endian and big-endian machines.
        for (int b = 0; b < 4; ++b) {
            h = (h ^ (v & 0xFFu)) * 16777619u;
            v >>= 8;
        }
    }
    return h;
}

// These pin the generator: a change here changes every seeded game on every device.
TEST_F(RandomTest, SeededSequenceMatchesStoredValues) {
    Random::InitState(42);
    EXPECT_EQ(HashRaw(10000), 0xA2872915u);
    Random::InitState(0);
    EXPECT_EQ(HashRaw(10000), 0xA3D56B8Du);
    Random::InitState(7);
    std::vector<int> ints;
    for (int i = 0; i < 8; ++i) ints.push_back(Random::Range(0, 100));
    EXPECT_EQ(ints, (std::vector<int>{69, 24, 42, 40, 66, 51, 78, 94}));
}

TEST_F(RandomTest, SameSeedSameSequenceDifferentSeedDifferentSequence) {
    Random::InitState(1234);
    std::vector<uint32_t> a;
    for (int i = 0; i < 64; ++i) a.push_back(RandomNextU32());
    Random::InitState(1234);
    std::vector<uint32_t> b;
    for (int i = 0; i < 64; ++i) b.push_back(RandomNextU32());
    EXPECT_EQ(a, b);
    Random::InitState(1235);
    std::vector<uint32_t> c;
    for (int i = 0; i < 64; ++i) c.push_back(RandomNextU32());
    EXPECT_NE(a, c);
}

// Three ways to the same state must agree: the reset in SetUp, a reset after another seed was set,
// and seeding with the default by hand.
TEST_F(RandomTest, ResetRestoresTheDefaultSeed) {
    const uint32_t fresh = HashRaw(100);
    Random::InitState(99);
    Random::ResetForTests();
    EXPECT_EQ(HashRaw(100), fresh);
    Random::InitState(Random::kDefaultSeed);
    EXPECT_EQ(HashRaw(100), fresh);
}

struct IntRangeCase {
    int min;
    int max;
    // The bounds are 64-bit because the width of the widest row, from INT_MIN to INT_MAX - 1, is
    // 2^32 - 2 and would overflow an int.
    int64_t lowest;   // smallest allowed result
    int64_t highest;  // largest allowed result
};

class RandomIntRangeTest : public RandomTest, public ::testing::WithParamInterface<IntRangeCase> {};

TEST_P(RandomIntRangeTest, StaysInBoundsAndCoversSmallRanges) {
    const IntRangeCase c = GetParam();
    std::set<int64_t> seen;
    for (int i = 0; i < 20000; ++i) {
        const int64_t v = Random::Range(c.min, c.max);
        ASSERT_GE(v, c.lowest) << c.min << ".." << c.max;
        ASSERT_LE(v, c.highest) << c.min << ".." << c.max;
        // Full coverage is asked only of narrow ranges. For -5 to 5 the results are -5 to 4, so
        // the set must end with 4 - (-5) + 1 = 10 values, which 20000 draws reach easily.
        if (c.highest - c.lowest < 64) seen.insert(v);
    }
    if (c.highest - c.lowest < 64) {
        EXPECT_EQ(static_cast<int64_t>(seen.size()), c.highest - c.lowest + 1);
    }
}

// The first argument can be drawn and the second cannot, whichever is larger: 0, 10 gives 0 to 9,
// while 10, 0 gives 1 to 10. Equal ends return that value.
INSTANTIATE_TEST_SUITE_P(RandomTable, RandomIntRangeTest,
                         ::testing::Values(IntRangeCase{0, 10, 0, 9}, IntRangeCase{-5, 5, -5, 4},
                                           IntRangeCase{3, 4, 3, 3}, IntRangeCase{7, 7, 7, 7},
                                           IntRangeCase{-3, -3, -3, -3},
                                           // Reversed ends: (max, min].
                                           IntRangeCase{10, 0, 1, 10}, IntRangeCase{5, 4, 5, 5},
                                           IntRangeCase{-1, -4, -3, -1},
                                           IntRangeCase{INT_MIN, INT_MAX, INT_MIN, INT_MAX - 1LL},
                                           IntRangeCase{INT_MAX, INT_MIN, INT_MIN + 1LL, INT_MAX},
                                           IntRangeCase{INT_MAX - 2, INT_MAX, INT_MAX - 2,
                                                        INT_MAX - 1}));

TEST_F(RandomTest, IntRangeHasNoModuloBias) {
    // A span of 3 * 2^30: plain r % span would give the lowest third of results half the draws.
    const int lo = INT_MIN;
    // The sum is done in 64 bits and comes to 2^30, which fits an int again.
    const int hi = static_cast<int>(INT_MIN + 3LL * (1LL << 30));
    const int64_t third = 1LL << 30;
    int lowThird = 0;
    constexpr int kDraws = 30000;
    for (int i = 0; i < kDraws; ++i) {
        // The cast comes before the subtraction because the distance from lo can reach 3 * 2^30 -
        // 1, more than an int holds.
        if (static_cast<int64_t>(Random::Range(lo, hi)) - lo < third) ++lowThird;
    }
    // A biased generator would land near 0.5. The tolerance is about seven standard errors at
    // 30000 draws, so a fair one passes comfortably.
    EXPECT_NEAR(static_cast<double>(lowThird) / kDraws, 1.0 / 3.0, 0.02);
}

TEST_F(RandomTest, UnitMappingReachesBothEnds) {
    EXPECT_EQ(UnitFromBits24(0), 0.0f);
    EXPECT_EQ(UnitFromBits24(0xFFFFFF), 1.0f);
    EXPECT_GT(UnitFromBits24(1), 0.0f);
    EXPECT_LT(UnitFromBits24(0xFFFFFE), 1.0f);
    float prev = -1.0f;
    // Starting prev at -1 lets the first value, 0, pass the strict comparison. The stride samples
    // about 4100 of the 2^24 inputs.
    for (uint32_t b = 0; b <= 0xFFFFFF; b += 4099) {
        const float u = UnitFromBits24(b);
        ASSERT_GT(u, prev);
        prev = u;
    }
}

struct LerpCase {
    float lo;
    float hi;
};

class RandomFloatRangeTest : public RandomTest, public ::testing::WithParamInterface<LerpCase> {};

TEST_P(RandomFloatRangeTest, EndsAreExactAndDrawsStayInside) {
    const LerpCase c = GetParam();
    // Both ends are compared exactly, since a plain lo + (hi - lo) * t may round to a neighbour of
    // hi.
    EXPECT_EQ(LerpInclusive(c.lo, c.hi, UnitFromBits24(0)), c.lo);
    EXPECT_EQ(LerpInclusive(c.lo, c.hi, UnitFromBits24(0xFFFFFF)), c.hi);
    // A case may list its ends in reverse, as 5 to 2 does, so they are sorted before the bounds
    // check.
    const float a = std::min(c.lo, c.hi);
    const float b = std::max(c.lo, c.hi);
    for (uint32_t bits : {1u, 2u, 0x800000u, 0xFFFFFDu, 0xFFFFFEu}) {
        const float v = LerpInclusive(c.lo, c.hi, UnitFromBits24(bits));
        EXPECT_GE(v, a);
        EXPECT_LE(v, b);
    }
    for (int i = 0; i < 5000; ++i) {
        const float v = Random::Range(c.lo, c.hi);
        ASSERT_GE(v, a);
        ASSERT_LE(v, b);
    }
}

// From -3e38 to 3e38 the difference hi - lo overflows a float to infinity. The last row's ends are
// neighbouring floats, so there is no value between them to return.
INSTANTIATE_TEST_SUITE_P(RandomTable, RandomFloatRangeTest,
                         ::testing::Values(LerpCase{0.0f, 1.0f}, LerpCase{0.1f, 0.3f},
                                           LerpCase{-2.5f, 7.25f}, LerpCase{5.0f, 2.0f},
                                           LerpCase{4.0f, 4.0f}, LerpCase{-3e38f, 3e38f},
                                           LerpCase{1.0f, 1.0000001f}));

TEST_F(RandomTest, ValueStaysInUnitIntervalAndSpreads) {
    double sum = 0.0;
    constexpr int kDraws = 20000;
    for (int i = 0; i < kDraws; ++i) {
        const float v = Random::value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        sum += static_cast<double>(v);
    }
    // The mean of 20000 uniform draws has a standard error near 0.002, so 0.01 leaves almost five
    // of them.
    EXPECT_NEAR(sum / kDraws, 0.5, 0.01);
}

}  // namespace
