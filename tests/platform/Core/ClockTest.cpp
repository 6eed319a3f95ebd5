/*
 * Checks calendar dates, time spans and the replaceable clock against fixed, independently known
 * values. The date and span tests work on plain values: parts go in, a tick count of 100 ns units
 * sits underneath, and parts, totals or text come back out. The Clock tests instead share static
 * state, namely a current time source and an offset added by Advance, so their fixture resets it
 * around each test. Table-driven suites cover calendar edges, rejected parts and additions over
 * boundaries, while one exhaustive walk covers each day of the supported range.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <limits>
#include <stdexcept>

#include "platform/Core/Clock.h"

namespace {

// Clock is static, so a time source or offset set by one test would leak into the next. Resetting
// before the body gives a known start, and resetting afterwards drops sources such as the lambda
// further down that captures a local variable by reference.
class ClockTest : public ::testing::Test {
protected:
    void SetUp() override { Clock::ResetForTests(); }
    void TearDown() override { Clock::ResetForTests(); }
};

// One date with its expected place in the year and week. dayOfYear counts from 1, so 1 January is
// 1 and 31 December is 365 or 366.
struct CalendarCase {
    int year, month, day;
    int dayOfYear;
    DayOfWeek weekday;
};

class ClockCalendarTest : public ClockTest, public ::testing::WithParamInterface<CalendarCase> {};

TEST_P(ClockCalendarTest, ComponentsDayOfYearAndWeekday) {
    const CalendarCase c = GetParam();
    // The time parts all differ, so a getter that returned the wrong part would show up at once.
    const DateTime d(c.year, c.month, c.day, 13, 45, 30, 250);
    EXPECT_EQ(d.Year(), c.year);
    EXPECT_EQ(d.Month(), c.month);
    EXPECT_EQ(d.Day(), c.day);
    EXPECT_EQ(d.Hour(), 13);
    EXPECT_EQ(d.Minute(), 45);
    EXPECT_EQ(d.Second(), 30);
    EXPECT_EQ(d.Millisecond(), 250);
    EXPECT_EQ(d.DayOfYear(), c.dayOfYear);
    EXPECT_EQ(d.DayOfWeek(), c.weekday);
    // Date and TimeOfDay split the value in two: the first is midnight of that day, the second the
    // span since then.
    EXPECT_EQ(d.Date(), DateTime(c.year, c.month, c.day));
    EXPECT_EQ(d.TimeOfDay(), TimeSpan::FromParts(0, 13, 45, 30, 250));
}

// The rows sit on either side of 29 February and at both ends of the range. Weekdays can be
// checked by counting from Monday 0001-01-01: 1970-01-01 is 719162 days later, 719162 mod 7 is 3,
// and Monday plus 3 is Thursday.
INSTANTIATE_TEST_SUITE_P(
    ClockTable, ClockCalendarTest,
    ::testing::Values(CalendarCase{1, 1, 1, 1, DayOfWeek::Monday},
                      CalendarCase{1900, 2, 28, 59, DayOfWeek::Wednesday},
                      CalendarCase{1900, 3, 1, 60, DayOfWeek::Thursday},  // 1900 is not leap
                      CalendarCase{1970, 1, 1, 1, DayOfWeek::Thursday},
                      CalendarCase{2000, 2, 29, 60, DayOfWeek::Tuesday},  // 2000 is leap
                      CalendarCase{2000, 3, 1, 61, DayOfWeek::Wednesday},
                      CalendarCase{2023, 12, 31, 365, DayOfWeek::Sunday},
                      CalendarCase{2024, 2, 29, 60, DayOfWeek::Thursday},
                      CalendarCase{2024, 12, 31, 366, DayOfWeek::Tuesday},
                      CalendarCase{9999, 12, 31, 365, DayOfWeek::Friday}));

TEST_F(ClockTest, TicksCountFromYearOne) {
    EXPECT_EQ(DateTime::MinValue().Ticks(), 0);
    EXPECT_EQ(DateTime(1, 1, 1), DateTime::MinValue());
    EXPECT_EQ(DateTime().Ticks(), 0);
    // The Unix epoch in 100 ns ticks since 0001-01-01.
    EXPECT_EQ(DateTime(1970, 1, 1).Ticks(), 621355968000000000LL);
    // The maximum is one tick short of the start of year 10000, which is why the count ends in
    // nines. Its text still stops at .999, because ToString prints milliseconds and cuts off the
    // finer ticks.
    EXPECT_EQ(DateTime::MaxValue().Ticks(), 3155378975999999999LL);
    EXPECT_EQ(DateTime::MaxValue().ToString(), "9999-12-31 23:59:59.999");
    EXPECT_EQ(DateTime(2024, 3, 5, 7, 8, 9, 10).ToString(), "2024-03-05 07:08:09.010");
}

// Walks every day of the whole range and checks each one follows the day before it, with leap
// years worked out here on their own.
TEST_F(ClockTest, EveryDayFollowsThePreviousOne) {
    auto leap = [](int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; };
    const int lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int y = 1, m = 1, d = 1, doy = 1;
    int64_t ticks = 0;
    // Each pass stands at midnight of one day. The loop ends when ticks reaches the midnight after
    // 9999-12-31, the first value above MaxValue.
    while (ticks <= DateTime::MaxValue().Ticks()) {
        const DateTime t = DateTime::FromTicks(ticks);
        // ASSERT stops at the first wrong day; with EXPECT one early slip could repeat for
        // millions of later days.
        ASSERT_EQ(t.Year(), y);
        ASSERT_EQ(t.Month(), m);
        ASSERT_EQ(t.Day(), d);
        ASSERT_EQ(t.DayOfYear(), doy);
        ASSERT_EQ(DateTime(y, m, d).Ticks(), ticks);
        // Worked out from the current month before the date moves on. For February 2023 it is 28,
        // so day 28 rolls over to 1 March; for February 2024 it is 29, so one more day comes
        // first.
        const int monthLength = lengths[m - 1] + (m == 2 && leap(y) ? 1 : 0);
        ++doy;
        if (++d > monthLength) {
            d = 1;
            if (++m > 12) {
                m = 1;
                ++y;
                doy = 1;
            }
        }
        ticks += TimeSpan::kTicksPerDay;
    }
    // Reaching year 10000 shows that the walk ended after a whole last year, not part-way through
    // one.
    EXPECT_EQ(y, 10000);
}

struct InvalidDate {
    int year, month, day, hour, minute, second, millisecond;
};

class ClockInvalidDateTest : public ClockTest, public ::testing::WithParamInterface<InvalidDate> {};

// Bad parts give std::invalid_argument, while arithmetic that leaves the range gives
// std::out_of_range. Neither type derives from the other, so these checks tell the two apart.
TEST_P(ClockInvalidDateTest, Throws) {
    const InvalidDate c = GetParam();
    EXPECT_THROW(DateTime(c.year, c.month, c.day, c.hour, c.minute, c.second, c.millisecond),
                 std::invalid_argument);
}

// Most rows break one part and keep the rest valid. 1900 and 2100 divide by 100 but not by 400, so
// they have no 29 February. Years 0 and 10000 are just outside the range, and hour 24 and second
// 60 are refused, not carried over.
INSTANTIATE_TEST_SUITE_P(
    ClockTable, ClockInvalidDateTest,
    ::testing::Values(InvalidDate{2023, 2, 29, 0, 0, 0, 0}, InvalidDate{1900, 2, 29, 0, 0, 0, 0},
                      InvalidDate{2100, 2, 29, 0, 0, 0, 0}, InvalidDate{2024, 2, 30, 0, 0, 0, 0},
                      InvalidDate{2024, 4, 31, 0, 0, 0, 0}, InvalidDate{2024, 1, 32, 0, 0, 0, 0},
                      InvalidDate{2024, 1, 0, 0, 0, 0, 0}, InvalidDate{2024, 0, 1, 0, 0, 0, 0},
                      InvalidDate{2024, 13, 1, 0, 0, 0, 0}, InvalidDate{0, 1, 1, 0, 0, 0, 0},
                      InvalidDate{10000, 1, 1, 0, 0, 0, 0}, InvalidDate{-5, 1, 1, 0, 0, 0, 0},
                      InvalidDate{2024, 1, 1, 24, 0, 0, 0}, InvalidDate{2024, 1, 1, -1, 0, 0, 0},
                      InvalidDate{2024, 1, 1, 0, 60, 0, 0}, InvalidDate{2024, 1, 1, 0, 0, 60, 0},
                      InvalidDate{2024, 1, 1, 0, 0, 0, 1000},
                      InvalidDate{2024, 1, 1, 0, 0, 0, -1}));

TEST_F(ClockTest, ValidEdgesConstruct) {
    EXPECT_NO_THROW(DateTime(2000, 2, 29));
    EXPECT_NO_THROW(DateTime(2024, 2, 29));
    EXPECT_NO_THROW(DateTime(9999, 12, 31, 23, 59, 59, 999));
    EXPECT_EQ(DateTime::DaysInMonth(2024, 2), 29);
    EXPECT_EQ(DateTime::DaysInMonth(2023, 2), 28);
    EXPECT_THROW(DateTime::DaysInMonth(2023, 13), std::invalid_argument);
}

struct AddCase {
    DateTime start;
    TimeSpan add;
    DateTime expected;
};

class ClockAddTest : public ClockTest, public ::testing::WithParamInterface<AddCase> {};

// Each row is checked in both directions: start plus span gives the end, end minus span gives the
// start, and end minus start gives the span. Equality is exact because the values are whole ticks.
TEST_P(ClockAddTest, CrossesBoundaries) {
    const AddCase c = GetParam();
    EXPECT_EQ(c.start.Add(c.add), c.expected)
        << c.start.ToString() << " -> " << c.start.Add(c.add).ToString();
    EXPECT_EQ(c.start + c.add, c.expected);
    EXPECT_EQ(c.expected - c.add, c.start);
    EXPECT_EQ(c.expected - c.start, c.add);
}

// Negative spans must borrow across boundaries: 00:10 on 1 January 2024 minus half an hour is
// 23:40 on 31 December 2023. From 29 February 2024, 365 days lead to 28 February 2025 and 366 days
// to 1 March, since 2025 has no leap day.
INSTANTIATE_TEST_SUITE_P(
    ClockTable, ClockAddTest,
    ::testing::Values(
        AddCase{DateTime(2024, 1, 31), TimeSpan::FromDays(1), DateTime(2024, 2, 1)},
        AddCase{DateTime(2024, 2, 28), TimeSpan::FromDays(1), DateTime(2024, 2, 29)},
        AddCase{DateTime(2023, 2, 28), TimeSpan::FromDays(1), DateTime(2023, 3, 1)},
        AddCase{DateTime(2000, 2, 28), TimeSpan::FromDays(1), DateTime(2000, 2, 29)},
        AddCase{DateTime(1900, 2, 28), TimeSpan::FromDays(1), DateTime(1900, 3, 1)},
        AddCase{DateTime(2024, 3, 1), TimeSpan::FromDays(-1), DateTime(2024, 2, 29)},
        AddCase{DateTime(2024, 12, 31, 23, 59, 59), TimeSpan::FromSeconds(1), DateTime(2025, 1, 1)},
        AddCase{DateTime(2024, 1, 1, 0, 10), TimeSpan::FromHours(-0.5),
                DateTime(2023, 12, 31, 23, 40)},
        AddCase{DateTime(2024, 2, 29), TimeSpan::FromDays(365), DateTime(2025, 2, 28)},
        AddCase{DateTime(2024, 2, 29), TimeSpan::FromDays(366), DateTime(2025, 3, 1)},
        AddCase{DateTime(2024, 6, 30, 23, 59, 59, 999), TimeSpan::FromMilliseconds(1),
                DateTime(2024, 7, 1)},
        AddCase{DateTime(2024, 5, 5, 12), TimeSpan::FromParts(1, 12, 0, 0), DateTime(2024, 5, 7)}));

TEST_F(ClockTest, AddHelpersAndYearLengths) {
    const DateTime t(2024, 2, 28, 22);
    EXPECT_EQ(t.AddHours(3), DateTime(2024, 2, 29, 1));
    EXPECT_EQ(t.AddMinutes(150), DateTime(2024, 2, 29, 0, 30));
    EXPECT_EQ(t.AddSeconds(7200.5), DateTime(2024, 2, 29, 0, 0, 0, 500));
    // Fractions count as time of day: 28 February 22:00 plus two days is 1 March 22:00 in a leap
    // year, and the remaining half day gives 2 March 10:00.
    EXPECT_EQ(t.AddDays(2.5), DateTime(2024, 3, 2, 10));
    EXPECT_EQ(t.AddMilliseconds(-1), DateTime(2024, 2, 28, 21, 59, 59, 999));
    EXPECT_EQ((DateTime(2025, 1, 1) - DateTime(2024, 1, 1)).TotalDays(), 366.0);
    EXPECT_EQ((DateTime(2024, 1, 1) - DateTime(2023, 1, 1)).TotalDays(), 365.0);
    // 1904 to 2000 holds 25 leap years, 2000 included, so the century has 36500 + 25 days.
    EXPECT_EQ((DateTime(2001, 1, 1) - DateTime(1901, 1, 1)).TotalDays(), 36525.0);
}

TEST_F(ClockTest, AddBeyondTheRangeThrows) {
    EXPECT_THROW(DateTime::MaxValue().AddMilliseconds(1), std::out_of_range);
    EXPECT_THROW(DateTime::MinValue().AddSeconds(-1), std::out_of_range);
    // Four million days still fit in a 64-bit tick count, so it is the resulting date that is out
    // of range. The 1e10 days below overflow the span itself.
    EXPECT_THROW(DateTime(2024, 1, 1).AddDays(4e6), std::out_of_range);
    EXPECT_THROW(DateTime::FromTicks(-1), std::out_of_range);
    EXPECT_THROW(TimeSpan::FromSeconds(std::numeric_limits<double>::quiet_NaN()),
                 std::out_of_range);
    EXPECT_THROW(TimeSpan::FromDays(1e10), std::out_of_range);
    // The largest legal step: it lands exactly on MaxValue, so the upper limit is inclusive.
    EXPECT_NO_THROW(DateTime::MinValue().Add(TimeSpan(DateTime::MaxValue().Ticks())));
}

TEST_F(ClockTest, DateTimeComparisons) {
    const DateTime a(2024, 5, 1, 10);
    const DateTime b(2024, 5, 1, 10, 0, 0, 1);
    EXPECT_LT(a, b);
    EXPECT_GT(b, a);
    EXPECT_NE(a, b);
    EXPECT_EQ(a, DateTime(2024, 5, 1, 10));
    EXPECT_LE(a, a);
}

TEST_F(ClockTest, TimeSpanComponentsAndTotals) {
    const TimeSpan s = TimeSpan::FromParts(1, 2, 3, 4, 5);
    EXPECT_EQ(s.Days(), 1);
    EXPECT_EQ(s.Hours(), 2);
    EXPECT_EQ(s.Minutes(), 3);
    EXPECT_EQ(s.Seconds(), 4);
    EXPECT_EQ(s.Milliseconds(), 5);
    EXPECT_DOUBLE_EQ(s.TotalHours(), 26.0 + 3.0 / 60 + 4.005 / 3600);
    EXPECT_DOUBLE_EQ(s.TotalSeconds(), 93784.005);

    // Each part takes the sign of the whole span. The result is not rounded down to -2 days with
    // positive hours, so the parts can still be added up to give the total.
    const TimeSpan n = -s;
    EXPECT_EQ(n.Days(), -1);
    EXPECT_EQ(n.Hours(), -2);
    EXPECT_EQ(n.Minutes(), -3);
    EXPECT_EQ(n.Seconds(), -4);
    EXPECT_EQ(n.Milliseconds(), -5);
    EXPECT_DOUBLE_EQ(n.TotalSeconds(), -93784.005);

    // Overflowing parts carry over.
    const TimeSpan carry = TimeSpan::FromParts(0, 25, 61, 61);
    // 61 s is 1 min 1 s, which makes 62 min, or 1 h 2 min; that makes 26 h, or 1 day 2 h.
    EXPECT_EQ(carry.Days(), 1);
    EXPECT_EQ(carry.Hours(), 2);
    EXPECT_EQ(carry.Minutes(), 2);
    EXPECT_EQ(carry.Seconds(), 1);
}

TEST_F(ClockTest, TimeSpanConversionsArithmeticAndOrder) {
    EXPECT_EQ(TimeSpan::FromMinutes(1.5), TimeSpan::FromSeconds(90));
    EXPECT_EQ(TimeSpan::FromHours(36), TimeSpan::FromDays(1.5));
    EXPECT_EQ(TimeSpan::FromSeconds(1).Ticks(), 10'000'000);
    EXPECT_EQ(TimeSpan::FromSeconds(1e-7).Ticks(), 1);  // rounded to the nearest tick
    EXPECT_DOUBLE_EQ(TimeSpan::FromSeconds(90).TotalMinutes(), 1.5);
    EXPECT_DOUBLE_EQ(TimeSpan::FromHours(6).TotalDays(), 0.25);
    EXPECT_EQ(TimeSpan::FromSeconds(5) - TimeSpan::FromSeconds(7), TimeSpan::FromSeconds(-2));
    TimeSpan t = TimeSpan::FromMinutes(1);
    t += TimeSpan::FromSeconds(30);
    t -= TimeSpan::FromSeconds(10);
    EXPECT_EQ(t, TimeSpan::FromSeconds(80));
    EXPECT_LT(TimeSpan::FromSeconds(-1), TimeSpan());
    EXPECT_GT(TimeSpan::FromDays(1), TimeSpan::FromHours(23.9));
}

TEST_F(ClockTest, ResetGivesAFixedKnownTime) {
    EXPECT_EQ(Clock::Now(), DateTime(2024, 1, 1));
    EXPECT_EQ(Clock::Now(), Clock::Now());
}

TEST_F(ClockTest, FixedAndAdvanced) {
    Clock::SetFixed(DateTime(2024, 2, 28, 23, 30));
    EXPECT_EQ(Clock::Now(), DateTime(2024, 2, 28, 23, 30));
    // Advance adds to the offset already there and may be negative: 23:30 plus one hour crosses
    // into 29 February, then minus one day gives 00:30 on the 28th.
    Clock::Advance(TimeSpan::FromHours(1));
    EXPECT_EQ(Clock::Now(), DateTime(2024, 2, 29, 0, 30));
    Clock::Advance(TimeSpan::FromDays(-1));
    EXPECT_EQ(Clock::Now(), DateTime(2024, 2, 28, 0, 30));
    // A new fixed time drops the offset.
    Clock::SetFixed(DateTime(2030, 1, 1));
    EXPECT_EQ(Clock::Now(), DateTime(2030, 1, 1));
}

TEST_F(ClockTest, CustomSourceIsCalledEachTimeAndAdvanceAppliesOnTop) {
    int calls = 0;
    Clock::SetSource([&calls] {
        ++calls;
        return DateTime(2024, 1, 1).AddMinutes(calls);
    });
    EXPECT_EQ(Clock::Now(), DateTime(2024, 1, 1, 0, 1));
    EXPECT_EQ(Clock::Now(), DateTime(2024, 1, 1, 0, 2));
    Clock::Advance(TimeSpan::FromHours(2));
    // The third call to the source returns 00:03 and the two-hour offset is added afterwards. The
    // final count of 3 shows that Advance did not call the source itself.
    EXPECT_EQ(Clock::Now(), DateTime(2024, 1, 1, 2, 3));
    EXPECT_EQ(calls, 3);
}

TEST_F(ClockTest, SystemClockGivesLocalTime) {
    Clock::UseSystemClock();
    // Taken before Clock::Now, so the clock should read the same moment or slightly later. The
    // five-second allowance covers the dropped fraction and a slow machine.
    const std::time_t before = std::time(nullptr);
    const DateTime now = Clock::Now();
    std::tm local{};
    ASSERT_NE(localtime_r(&before, &local), nullptr);
    // tm counts years from 1900 and months from 0. A leap second can make tm_sec 60, which
    // DateTime refuses, so it is held at 59.
    const DateTime expected(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                            local.tm_min, local.tm_sec > 59 ? 59 : local.tm_sec);
    EXPECT_LT(std::abs((now - expected).TotalSeconds()), 5.0)
        << now.ToString() << " vs " << expected.ToString();
    Clock::SetSource({});  // an empty source is the system clock too
    EXPECT_GE(Clock::Now().Year(), 2024);
}

}  // namespace
