// The delayed call in game and real time, the wait caches, number texts, remap and shuffle.
#include <gtest/gtest.h>

#include "Services/Helper.h"
#include "platform/Core/Time.h"
#include "support/EngineTest.h"

namespace {

// Tests the helper functions, with a Helper component in the first scene as the owner of the
// delayed calls. Step advances the clock by 0.125 s, so a delay of one second ends on the eighth
// step. Game time also follows Time::timeScale, while real time does not. The number and remap
// tests need no engine and run outside this fixture.
class HelperTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A failed load ends SetUp here, and gtest then skips the test body, so no test runs with
        // a null owner.
        ASSERT_TRUE(Engine::LoadFirstScene());
        owner = GameObject::Create("Owner")->AddComponent<Helper>();
    }
    Helper* owner = nullptr;
};

TEST_F(HelperTest, WaitInGameTimeStandsStillWhileTimeIsFrozen) {
    int calls = 0;
    // The last argument picks the clock: false counts game time, true real time.
    Helper::Wait(
        owner, 1.0f, [&] { ++calls; }, false);
    Time::timeScale = 0;
    Step(16);  // 2 s of real time
    EXPECT_EQ(calls, 0);
    Time::timeScale = 1;
    Step(7);  // 0.875 s of game time
    EXPECT_EQ(calls, 0);
    // The eighth step brings game time to exactly 1.0 s; the frozen steps added nothing.
    Step(1);
    EXPECT_EQ(calls, 1);
    Step(8);
    EXPECT_EQ(calls, 1) << "once";
}

TEST_F(HelperTest, WaitInRealTimeRunsWhileTimeIsFrozen) {
    int calls = 0;
    Helper::Wait(
        owner, 1.0f, [&] { ++calls; }, true);
    Time::timeScale = 0;
    Step(7);
    EXPECT_EQ(calls, 0);
    Step(1);
    EXPECT_EQ(calls, 1);
}

TEST_F(HelperTest, WaitNeverCallsBackWhenItsObjectIsDeactivatedFirst) {
    int calls = 0;
    Helper::Wait(
        owner, 0.5f, [&] { ++calls; }, false);
    // Deactivation comes before the 0.5 s are over and cancels the wait. Activating the object
    // again does not resume it, though another full second passes.
    owner->gameObject()->SetActive(false);
    Step(8);
    owner->gameObject()->SetActive(true);
    Step(8);
    EXPECT_EQ(calls, 0);
}

TEST_F(HelperTest, WaitCachesHandOutOneObjectPerDelay) {
    const WaitForSeconds& a = Helper::GetWaitForSeconds(0.3f);
    EXPECT_EQ(&a, &Helper::GetWaitForSeconds(0.3f));
    // Delays are matched exactly, without a tolerance, so a nearly equal one gets its own object.
    EXPECT_NE(&a, &Helper::GetWaitForSeconds(0.30001f));
    EXPECT_FLOAT_EQ(a.seconds, 0.3f);
    EXPECT_EQ(&Helper::GetWaitForSecondsRealtime(2), &Helper::GetWaitForSecondsRealtime(2));
    // The two entries are 0.3 and 0.30001; the real-time wait is not counted here.
    EXPECT_EQ(Helper::WaitTimes.size(), 2u);
}

struct FormatCase {
    int64_t num;
    const char* text;
};

class HelperFormatTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(HelperFormatTest, FormatNumber) {
    EXPECT_EQ(Helper::FormatNumber(GetParam().num), GetParam().text) << GetParam().num;
}

// Thousands keep up to two decimals below 100000 and one from there on, and millions keep one;
// trailing zeros are dropped. The unit is chosen before rounding, so 999999 gives 1000K, not 1M.
// Rounding lifts 1005 from 1.005 to 1.01K. M is the largest unit, and negative numbers are grouped
// with commas instead of shortened.
INSTANTIATE_TEST_SUITE_P(Helper, HelperFormatTest,
                         ::testing::Values(FormatCase{0, "0"}, FormatCase{7, "7"},
                                           FormatCase{999, "999"}, FormatCase{1000, "1K"},
                                           FormatCase{1234, "1.23K"}, FormatCase{1005, "1.01K"},
                                           FormatCase{1050, "1.05K"}, FormatCase{1100, "1.1K"},
                                           FormatCase{12344, "12.34K"}, FormatCase{99999, "100K"},
                                           FormatCase{100000, "100K"}, FormatCase{123456, "123.5K"},
                                           FormatCase{999999, "1000K"}, FormatCase{1000000, "1M"},
                                           FormatCase{1234567, "1.2M"}, FormatCase{12000000, "12M"},
                                           FormatCase{-5, "-5"}, FormatCase{-2500, "-2,500"},
                                           FormatCase{-1234567, "-1,234,567"},
                                           FormatCase{INT64_MAX, "9223372036854.8M"},
                                           FormatCase{INT64_MIN, "-9,223,372,036,854,775,808"}));

TEST(HelperRemapTest, RemapIsUnclamped) {
    // 15 lies 1.5 times along 0 to 10, which gives 150 on 0 to 100, beyond the end of the target
    // range.
    EXPECT_FLOAT_EQ(Helper::Remap(15, 0, 10, 0, 100), 150.0f);
    EXPECT_FLOAT_EQ(Helper::Remap(5, 0, 10, 100, 200), 150.0f);
    EXPECT_FLOAT_EQ(Helper::Remap(-5, 0, 10, 0, 100), -50.0f);
}

TEST_F(HelperTest, ReshuffleMovesOnlyTheTail) {
    std::vector<int> all{1, 2, 3, 4, 5, 6, 7, 8};
    // The order is random, so the check is repeated to make a stray move of the first three
    // elements likely to show.
    for (int round = 0; round < 20; ++round) {
        std::vector<int> v = all;
        Helper::Reshuffle(v, 3);
        EXPECT_EQ((std::vector<int>(v.begin(), v.begin() + 3)), (std::vector<int>{1, 2, 3}));
        std::vector<int> sorted = v;
        std::sort(sorted.begin(), sorted.end());
        // Equal after sorting means that no element was lost or doubled.
        EXPECT_EQ(sorted, all);
    }
    std::array<int, 3> a{1, 2, 3};
    Helper::Reshuffle(a, 2);
    EXPECT_EQ(a, (std::array<int, 3>{1, 2, 3})) << "one element left: nothing moves";
    // A start at the end or past it leaves an empty tail and is accepted without change.
    Helper::Reshuffle(a, 3);
    Helper::Reshuffle(a, 9);
    EXPECT_EQ(a, (std::array<int, 3>{1, 2, 3}));
}

}  // namespace
