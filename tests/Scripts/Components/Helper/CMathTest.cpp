// The signed angle, the percentages, the short "K" number texts and the ordinals, as tables.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Components/Helper/CMath.h"
#include "Components/Helper/Colors.h"

namespace {

// The sign comes from the y component of the cross product: x toward z gives -90, and the reverse
// gives +90. When that component is 0, as for x toward y or for opposite vectors, the angle is
// positive. Zero and very short vectors must give 0 and not NaN.
TEST(CMathTest, GetAngleIsSignedByTheTurnInTheGroundPlane) {
    struct Case {
        Vector3 a, b;
        float degrees;
    };
    for (const Case& c : {Case{{1, 0, 0}, {0, 0, 1}, -90}, Case{{0, 0, 1}, {1, 0, 0}, 90},
                          Case{{1, 0, 0}, {0, 1, 0}, 90}, Case{{0, 0, 0}, {3, 1, 2}, 0},
                          Case{{2, 0, 0}, {-5, 0, 0}, 180}, Case{{1, 0, 1}, {1, 0, 1}, 0},
                          Case{{1, 0, 0}, {1, 0, 1}, -45}, Case{{1e-9f, 0, 0}, {1e-9f, 0, 0}, 0}})
        EXPECT_NEAR(CMath::GetAngle(c.a, c.b), c.degrees, 1e-3f) << c.a << " " << c.b;
}

// The one-argument form returns 100 / value, so 4 gives 25 and 0 gives infinity. The two-argument
// form takes a percentage of an int: 7 × 15 / 100 = 1.05 becomes 1, and -1.05 becomes -1. Twice
// the largest int does not fit, so that result stops at the largest int and does not wrap.
TEST(CMathTest, PercentagesDivideAndTruncateTowardZero) {
    EXPECT_FLOAT_EQ(CMath::GetPercentage(4.0f), 25.0f);
    EXPECT_TRUE(std::isinf(CMath::GetPercentage(0.0f)));
    struct Case {
        int value, percentage, result;
    };
    for (const Case& c :
         {Case{7, 15, 1}, Case{-7, 15, -1}, Case{200, 15, 30}, Case{99, 1, 0}, Case{-99, 1, 0},
          Case{1'000'000, 2'000, 20'000'000},
          Case{std::numeric_limits<int>::max(), 200, std::numeric_limits<int>::max()}})
        EXPECT_EQ(CMath::GetPercentage(c.value, c.percentage), c.result)
            << c.value << " x " << c.percentage;
}

struct KCase {
    double num;
    const char* text;
};
class FormatNumberWithKTest : public ::testing::TestWithParam<KCase> {};

TEST_P(FormatNumberWithKTest, Text) {
    EXPECT_EQ(CMath::FormatNumberWithK(GetParam().num), GetParam().text) << GetParam().num;
}

// Below 10,000 the number is rounded to a whole one, halves away from zero, with thousands
// separators. From there it is divided by 1,000 for each K until it drops below 10,000, and the
// limit is tested before rounding: 9,999,999 becomes 9,999.999 and prints as 10,000K. A scaled
// value under 100 keeps one decimal unless it is zero, so 12,049 gives 12K. Negative numbers are
// never shortened, and -0.4 loses its sign.
INSTANTIATE_TEST_SUITE_P(
    CMath, FormatNumberWithKTest,
    ::testing::Values(KCase{0, "0"}, KCase{7.4, "7"}, KCase{7.5, "8"}, KCase{999.5, "1,000"},
                      KCase{9'999, "9,999"}, KCase{9'999.4, "9,999"}, KCase{10'000, "10K"},
                      KCase{12'345, "12.3K"}, KCase{12'350, "12.4K"}, KCase{12'049, "12K"},
                      KCase{99'999, "100K"}, KCase{100'000, "100K"}, KCase{123'456, "123K"},
                      KCase{1'234'567, "1,235K"}, KCase{9'999'999, "10,000K"},
                      KCase{12'345'678, "12.3KK"}, KCase{123'456'789, "123KK"},
                      KCase{1e12, "1,000KKK"}, KCase{-50'000, "-50,000"},
                      KCase{-1'234'567.5, "-1,234,568"}, KCase{-0.4, "0"}, KCase{-0.5, "-1"},
                      KCase{std::numeric_limits<double>::infinity(), "Infinity"},
                      KCase{-std::numeric_limits<double>::infinity(), "-Infinity"},
                      KCase{std::numeric_limits<double>::quiet_NaN(), "NaN"}));

struct OrdinalCase {
    int index;
    const char* text;
};
class GetIndexPostFixTest : public ::testing::TestWithParam<OrdinalCase> {};

TEST_P(GetIndexPostFixTest, Text) {
    EXPECT_EQ(CMath::GetIndexPostFix(GetParam().index), GetParam().text);
}

// The last two digits are looked at first: 11, 12 and 13 take "th", so 111 differs from 101.
// Negative numbers follow their digits without the sign, which must also hold for the smallest
// int, whose magnitude does not fit in an int.
INSTANTIATE_TEST_SUITE_P(
    CMath, GetIndexPostFixTest,
    ::testing::Values(OrdinalCase{0, "0th"}, OrdinalCase{1, "1st"}, OrdinalCase{2, "2nd"},
                      OrdinalCase{3, "3rd"}, OrdinalCase{4, "4th"}, OrdinalCase{10, "10th"},
                      OrdinalCase{11, "11th"}, OrdinalCase{12, "12th"}, OrdinalCase{13, "13th"},
                      OrdinalCase{21, "21st"}, OrdinalCase{22, "22nd"}, OrdinalCase{23, "23rd"},
                      OrdinalCase{101, "101st"}, OrdinalCase{111, "111th"},
                      OrdinalCase{112, "112th"}, OrdinalCase{1002, "1002nd"},
                      OrdinalCase{-1, "-1st"}, OrdinalCase{-12, "-12th"}, OrdinalCase{-23, "-23rd"},
                      OrdinalCase{std::numeric_limits<int>::min(), "-2147483648th"},
                      OrdinalCase{std::numeric_limits<int>::max(), "2147483647th"}));

// 510 / 255 gives 2, which is kept although it is above 1. Alpha replaces just the alpha channel,
// 51 / 255 = 0.2, and leaves the others as passed.
TEST(ColorsTest, ChannelsAreDividedBy255AndNeverClamped) {
    const Color rgb = Colors::RGB(255, 128, 0);
    EXPECT_FLOAT_EQ(rgb.r, 1);
    EXPECT_NEAR(rgb.g, 0.50196f, 1e-5f);
    EXPECT_FLOAT_EQ(rgb.b, 0);
    EXPECT_FLOAT_EQ(rgb.a, 1);
    const Color rgba = Colors::RGBA(510, 51, 0, 102);
    EXPECT_FLOAT_EQ(rgba.r, 2);
    EXPECT_FLOAT_EQ(rgba.g, 0.2f);
    EXPECT_FLOAT_EQ(rgba.a, 0.4f);
    const Color faded = Colors::Alpha(Color(0.1f, 0.2f, 0.3f, 1), 51);
    EXPECT_FLOAT_EQ(faded.r, 0.1f);
    EXPECT_FLOAT_EQ(faded.g, 0.2f);
    EXPECT_FLOAT_EQ(faded.b, 0.3f);
    EXPECT_FLOAT_EQ(faded.a, 0.2f);
}

}  // namespace
