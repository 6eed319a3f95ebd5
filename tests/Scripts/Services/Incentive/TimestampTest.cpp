// The stored-moment text: written without padding, read back exactly, and anything else reads as
// no moment at all.
#include <gtest/gtest.h>

#include "Services/Incentive/Timestamp.h"

namespace {

// Checks the text form of a moment in both directions: Format writes six numbers joined by
// underscores, and Parse returns an optional that is empty for text it refuses. Several texts can
// stand for one moment, but Format writes a single form.
TEST(TimestampTest, MomentsAreWrittenWithoutPaddingAndReadBack) {
    const std::pair<DateTime, const char*> cases[] = {
        {DateTime(2026, 12, 18, 7, 5, 9), "2026_12_18_7_5_9"},
        {DateTime(2027, 1, 1, 0, 0, 0), "2027_1_1_0_0_0"},
        {DateTime(2028, 2, 29, 23, 59, 59), "2028_2_29_23_59_59"},
        {DateTime(1, 1, 1), "1_1_1_0_0_0"},
    };
    for (const auto& [moment, text] : cases) {
        EXPECT_EQ(Timestamp::Format(moment), text);
        // Comparing the optional with a plain moment also fails when it is empty, so no separate
        // check is needed.
        EXPECT_EQ(Timestamp::Parse(text), moment) << text;
    }
    // The 999 milliseconds are cut off, not rounded up to second 54.
    EXPECT_EQ(Timestamp::Format(DateTime(2026, 3, 14, 9, 26, 53).AddMilliseconds(999)),
              "2026_3_14_9_26_53")
        << "no fraction of a second";
    EXPECT_EQ(Timestamp::Parse("2026_03_04_05_06_07"), DateTime(2026, 3, 4, 5, 6, 7))
        << "leading zeros still read";
    // Parts after the sixth need not even be numbers, as the x shows.
    EXPECT_EQ(Timestamp::Parse("2026_3_4_5_6_7_99_x"), DateTime(2026, 3, 4, 5, 6, 7))
        << "parts after the sixth are ignored";
}

TEST(TimestampTest, TextThatIsNotSixIntegersOfAValidDateReadsAsNoMoment) {
    // The cases cover missing or empty parts, other separators, signs, spaces, stray letters, and
    // values outside the calendar or the clock. 2026 has no 29 February, unlike 2028 above, and
    // the eleven-digit numbers do not fit a 32-bit integer.
    for (const char* bad : {"",
                            "_____",
                            "2026",
                            "2026_3_14_9_26",
                            "2026_3_14_9_26_",
                            "2026_3_14_9__53",
                            "2026-03-14 09:26:53",
                            "2026_3_14_9_26_5x",
                            "2026_3_14_9_26_+5",
                            "2026_3_14_9_26_-5",
                            " 2026_3_14_9_26_53",
                            "2026_13_1_0_0_0",
                            "2026_0_1_0_0_0",
                            "2026_2_29_0_0_0",
                            "2026_4_31_0_0_0",
                            "2026_1_1_24_0_0",
                            "2026_1_1_0_60_0",
                            "2026_1_1_0_0_60",
                            "0_1_1_0_0_0",
                            "10000_1_1_0_0_0",
                            "99999999999_1_1_0_0_0",
                            "2026_1_1_0_0_99999999999"})
        EXPECT_FALSE(Timestamp::Parse(bad).has_value()) << '"' << bad << '"';
}

}  // namespace
