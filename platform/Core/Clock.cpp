// Clock: proleptic Gregorian arithmetic on 100 ns ticks, and the injectable "now".
#include "platform/Core/Clock.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <stdexcept>
#include <utility>

namespace {

// Each longer cycle corrects the shorter one: 25 * 1461 - 1 = 36524, as a century year is usually
// common, and 4 * 36524 + 1 = 146097, as every fourth one is leap.
constexpr int64_t kDaysPer400Years = 146097;
constexpr int64_t kDaysPer100Years = 36524;
constexpr int64_t kDaysPer4Years = 1461;
constexpr int64_t kDaysPerYear = 365;
// Days from 0001-01-01 to 10000-01-01: 25 whole 400-year cycles would reach 10001-01-01, and
// the year 10000 is a leap year.
constexpr int64_t kDaysTo10000 = kDaysPer400Years * 25 - 366;
// The last tick of 9999-12-31: ticks count from 0, so the highest is one less than their number.
constexpr int64_t kMaxTicks = kDaysTo10000 * TimeSpan::kTicksPerDay - 1;

// Days before the start of each month (index 0..12), common and leap years.
constexpr int kDaysToMonth365[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
constexpr int kDaysToMonth366[13] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};

// Counts 365 days for each earlier year plus the leap days among them. For 2024, y is 2023 and the
// sum is 738395 + 505 - 20 + 5 = 738885.
int64_t DaysBeforeYear(int year) {
    const int64_t y = year - 1;
    return y * 365 + y / 4 - y / 100 + y / 400;
}

struct CivilDate {
    int year;
    int month;
    int day;
    int dayOfYear;  // 1-based
};

// Turns a day number, 0 being 0001-01-01, into calendar fields; it undoes the day count in the
// DateTime constructor. The number must not be negative, which the tick range of DateTime ensures.
CivilDate FromDayNumber(int64_t n) {
    // Peel off 400-, 100-, 4- and 1-year cycles; the last year of a 100- or 1-year cycle is the
    // one that can hold an extra day, hence the clamps to 3.
    const int64_t y400 = n / kDaysPer400Years;
    n -= y400 * kDaysPer400Years;
    int64_t y100 = n / kDaysPer100Years;
    // Day 146096, the last of the first 400 years, divides to 4 here. Clamped to 3 it goes on to
    // y4 = 24, y1 = 3 and n = 365, which is 31 December 400; unclamped it would land in year 401.
    if (y100 == 4) y100 = 3;
    n -= y100 * kDaysPer100Years;
    const int64_t y4 = n / kDaysPer4Years;
    n -= y4 * kDaysPer4Years;
    int64_t y1 = n / kDaysPerYear;
    if (y1 == 4) y1 = 3;
    n -= y1 * kDaysPerYear;
    CivilDate d{};
    d.year = static_cast<int>(y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1);
    d.dayOfYear = static_cast<int>(n) + 1;
    // y1 == 3 is the fourth year of its 4-year cycle. In cycle 24 that is a century year, which is
    // leap only when it also ends the 400 years (y100 == 3).
    const bool leap = y1 == 3 && (y4 != 24 || y100 == 3);
    const int* table = leap ? kDaysToMonth366 : kDaysToMonth365;
    // n is now the 0-based day in the year and stays below the table's last entry, so the search
    // ends by month 12. Day 59 is 1 March in a common year and 29 February in a leap year.
    int m = 1;
    while (n >= table[m]) ++m;
    d.month = m;
    d.day = static_cast<int>(n) - table[m - 1] + 1;
    return d;
}

int64_t ToTicksChecked(double value, double ticksPerUnit) {
    // std::round takes halves away from zero, so equal spans forward and back get the same number
    // of ticks.
    const double t = std::round(value * ticksPerUnit);
    // 9.2e18 is just inside int64; NaN fails both comparisons.
    if (!(t > -9.2e18 && t < 9.2e18)) throw std::out_of_range("TimeSpan: value out of range");
    return static_cast<int64_t>(t);
}

// Splits the system time into whole seconds, which localtime_r can convert to local time, and a
// fraction of a second, which is added back at the end to keep the ticks.
DateTime SystemNow() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const auto ticksSinceEpoch =
        duration_cast<duration<int64_t, std::ratio<1, 10'000'000>>>(now.time_since_epoch()).count();
    int64_t wholeSeconds = ticksSinceEpoch / TimeSpan::kTicksPerSecond;
    int64_t fraction = ticksSinceEpoch % TimeSpan::kTicksPerSecond;
    // Division truncates toward zero, so times before 1970 need a step down: -1 tick becomes
    // second -1 with fraction 9,999,999.
    if (fraction < 0) {
        fraction += TimeSpan::kTicksPerSecond;
        --wholeSeconds;
    }
    const auto t = static_cast<std::time_t>(wholeSeconds);
    std::tm local{};
    // A failed conversion yields 0001-01-01 instead of an exception.
    if (localtime_r(&t, &local) == nullptr) return DateTime::MinValue();
    // A leap second (tm_sec == 60) is folded into the second before it.
    const int second = local.tm_sec > 59 ? 59 : local.tm_sec;
    // tm_year counts from 1900 and tm_mon from 0, while DateTime takes the full year and months
    // from 1.
    const DateTime whole(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                         local.tm_min, second);
    return whole.Add(TimeSpan(fraction));
}

// The offset is kept apart from the source, so Advance works the same for the system clock, a
// fixed time and a custom function.
struct ClockState {
    std::function<DateTime()> source;  // empty: the system clock
    TimeSpan offset;
};

ClockState& State() {
    static ClockState state;
    return state;
}

}  // namespace

// --- TimeSpan ---

TimeSpan TimeSpan::FromParts(int64_t days, int64_t hours, int64_t minutes, int64_t seconds,
                             int64_t milliseconds) {
    int64_t total = 0;
    const int64_t parts[5][2] = {{days, kTicksPerDay},
                                 {hours, kTicksPerHour},
                                 {minutes, kTicksPerMinute},
                                 {seconds, kTicksPerSecond},
                                 {milliseconds, kTicksPerMillisecond}};
    // The running total is checked after each part, in this order, so a sum that overflows midway
    // throws even if a later part would bring it back. Mixed signs are fine: 1 day and -1 hour
    // make 23 hours.
    for (const auto& p : parts) {
        int64_t ticks = 0;
        if (__builtin_mul_overflow(p[0], p[1], &ticks) ||
            __builtin_add_overflow(total, ticks, &total)) {
            throw std::out_of_range("TimeSpan: value out of range");
        }
    }
    return TimeSpan(total);
}

TimeSpan TimeSpan::FromMilliseconds(double milliseconds) {
    return TimeSpan(ToTicksChecked(milliseconds, static_cast<double>(kTicksPerMillisecond)));
}
TimeSpan TimeSpan::FromSeconds(double seconds) {
    return TimeSpan(ToTicksChecked(seconds, static_cast<double>(kTicksPerSecond)));
}
TimeSpan TimeSpan::FromMinutes(double minutes) {
    return TimeSpan(ToTicksChecked(minutes, static_cast<double>(kTicksPerMinute)));
}
TimeSpan TimeSpan::FromHours(double hours) {
    return TimeSpan(ToTicksChecked(hours, static_cast<double>(kTicksPerHour)));
}
TimeSpan TimeSpan::FromDays(double days) {
    return TimeSpan(ToTicksChecked(days, static_cast<double>(kTicksPerDay)));
}

// The Total methods divide as doubles to keep fractions. A double holds every tick count exactly
// only up to 2^53 ticks, about 28 years; beyond that the last ticks may be rounded.
double TimeSpan::TotalMilliseconds() const {
    return static_cast<double>(ticks_) / static_cast<double>(kTicksPerMillisecond);
}
double TimeSpan::TotalSeconds() const {
    return static_cast<double>(ticks_) / static_cast<double>(kTicksPerSecond);
}
double TimeSpan::TotalMinutes() const {
    return static_cast<double>(ticks_) / static_cast<double>(kTicksPerMinute);
}
double TimeSpan::TotalHours() const {
    return static_cast<double>(ticks_) / static_cast<double>(kTicksPerHour);
}
double TimeSpan::TotalDays() const {
    return static_cast<double>(ticks_) / static_cast<double>(kTicksPerDay);
}

// C++ division truncates toward zero, which gives each component the sign of the span.
int TimeSpan::Days() const {
    // Even the longest span is under 11 million days, so the cast to int loses nothing.
    return static_cast<int>(ticks_ / kTicksPerDay);
}
// The remainder drops the whole days and keeps the sign: -90 minutes has Hours() == -1 and
// Minutes() == -30.
int TimeSpan::Hours() const {
    return static_cast<int>(ticks_ / kTicksPerHour % 24);
}
int TimeSpan::Minutes() const {
    return static_cast<int>(ticks_ / kTicksPerMinute % 60);
}
int TimeSpan::Seconds() const {
    return static_cast<int>(ticks_ / kTicksPerSecond % 60);
}
int TimeSpan::Milliseconds() const {
    return static_cast<int>(ticks_ / kTicksPerMillisecond % 1000);
}

// --- DateTime ---

bool DateTime::IsLeapYear(int year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int DateTime::DaysInMonth(int year, int month) {
    // The table is read at month and month - 1, so this check also keeps the index inside it.
    if (month < 1 || month > 12) throw std::invalid_argument("DateTime: month out of range");
    const int* table = IsLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
    // The difference of neighbouring entries is the month's length: February in a leap year is 60
    // - 31 = 29.
    return table[month] - table[month - 1];
}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second,
                   int millisecond) {
    // The checks run before any arithmetic, and month comes before day because the day limit
    // depends on it. With the fields bounded, the tick sum below fits easily in 64 bits.
    if (year < 1 || year > 9999) throw std::invalid_argument("DateTime: year out of range");
    if (month < 1 || month > 12) throw std::invalid_argument("DateTime: month out of range");
    if (day < 1 || day > DaysInMonth(year, month)) {
        throw std::invalid_argument("DateTime: day out of range for the month");
    }
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
        throw std::invalid_argument("DateTime: time of day out of range");
    }
    if (millisecond < 0 || millisecond > 999) {
        throw std::invalid_argument("DateTime: millisecond out of range");
    }
    const int* table = IsLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
    // Day numbers start at 0, hence the - 1: 2024-03-01 is 738885 + 60 + 1 - 1 = 738945.
    const int64_t days = DaysBeforeYear(year) + table[month - 1] + day - 1;
    ticks_ = days * TimeSpan::kTicksPerDay + hour * TimeSpan::kTicksPerHour +
             minute * TimeSpan::kTicksPerMinute + second * TimeSpan::kTicksPerSecond +
             millisecond * TimeSpan::kTicksPerMillisecond;
}

DateTime DateTime::FromTicks(int64_t ticks) {
    // Keeps stored ticks from being negative, which the divisions and remainders in the getters
    // rely on.
    if (ticks < 0 || ticks > kMaxTicks) throw std::out_of_range("DateTime: ticks out of range");
    // The second argument is unused; it selects the private constructor, which takes ticks without
    // a check, so the range has to be tested first.
    return DateTime(ticks, 0);
}

DateTime DateTime::MaxValue() {
    return DateTime(kMaxTicks, 0);
}

// The date getters each redo the whole calendar conversion; code that needs several fields can
// convert once, as ToString does.
int DateTime::Year() const {
    return FromDayNumber(ticks_ / TimeSpan::kTicksPerDay).year;
}
int DateTime::Month() const {
    return FromDayNumber(ticks_ / TimeSpan::kTicksPerDay).month;
}
int DateTime::Day() const {
    return FromDayNumber(ticks_ / TimeSpan::kTicksPerDay).day;
}
int DateTime::DayOfYear() const {
    return FromDayNumber(ticks_ / TimeSpan::kTicksPerDay).dayOfYear;
}
int DateTime::Hour() const {
    return static_cast<int>(ticks_ / TimeSpan::kTicksPerHour % 24);
}
int DateTime::Minute() const {
    return static_cast<int>(ticks_ / TimeSpan::kTicksPerMinute % 60);
}
int DateTime::Second() const {
    return static_cast<int>(ticks_ / TimeSpan::kTicksPerSecond % 60);
}
int DateTime::Millisecond() const {
    return static_cast<int>(ticks_ / TimeSpan::kTicksPerMillisecond % 1000);
}

::DayOfWeek DateTime::DayOfWeek() const {
    // 0001-01-01 was a Monday.
    return static_cast<::DayOfWeek>((ticks_ / TimeSpan::kTicksPerDay + 1) % 7);
}

DateTime DateTime::Date() const {
    // Removes the ticks since midnight; TimeOfDay returns that same remainder, so the two add up
    // to the original value.
    return DateTime(ticks_ - ticks_ % TimeSpan::kTicksPerDay, 0);
}

TimeSpan DateTime::TimeOfDay() const {
    return TimeSpan(ticks_ % TimeSpan::kTicksPerDay);
}

DateTime DateTime::Add(TimeSpan span) const {
    const int64_t d = span.Ticks();
    // Both operands are bounded, so comparing against the remaining room cannot overflow.
    if ((d > 0 && d > kMaxTicks - ticks_) || (d < 0 && d < -ticks_)) {
        // With 3 ticks stored, a span of -5 ends here because -5 < -3, while -3 gives exactly
        // MinValue().
        throw std::out_of_range("DateTime: result out of range");
    }
    return DateTime(ticks_ + d, 0);
}

// The Add methods for single units can throw at two points: when the number does not fit a
// TimeSpan, and when the date leaves its range. Both raise std::out_of_range.
DateTime DateTime::AddMilliseconds(double milliseconds) const {
    return Add(TimeSpan::FromMilliseconds(milliseconds));
}
DateTime DateTime::AddSeconds(double seconds) const {
    return Add(TimeSpan::FromSeconds(seconds));
}
DateTime DateTime::AddMinutes(double minutes) const {
    return Add(TimeSpan::FromMinutes(minutes));
}
DateTime DateTime::AddHours(double hours) const {
    return Add(TimeSpan::FromHours(hours));
}
// A day is a fixed 24 hours here, so whole numbers keep the time of day; no daylight-saving change
// is applied.
DateTime DateTime::AddDays(double days) const {
    return Add(TimeSpan::FromDays(days));
}

std::string DateTime::ToString() const {
    const CivilDate d = FromDayNumber(ticks_ / TimeSpan::kTicksPerDay);
    // The text takes 23 characters plus the terminating null. Ticks below a millisecond are cut
    // off, not rounded.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d", d.year, d.month, d.day,
                  Hour(), Minute(), Second(), Millisecond());
    return buf;
}

// --- Clock ---

DateTime Clock::Now() {
    ClockState& s = State();
    // The source is called anew each time, and the offset is added to whatever it returns; a sum
    // outside the DateTime range throws.
    const DateTime base = s.source ? s.source() : SystemNow();
    return base.Add(s.offset);
}

void Clock::SetSource(std::function<DateTime()> source) {
    State().source = std::move(source);
    // Otherwise time advanced under the old source would shift the new one.
    State().offset = TimeSpan();
}

void Clock::SetFixed(DateTime now) {
    // The lambda holds its own copy of the instant, so time stands still until Advance moves it.
    SetSource([now] { return now; });
}

void Clock::Advance(TimeSpan span) {
    // Calls add up, and the date range is not tested here: a step too far shows as an exception
    // from the next Now().
    State().offset += span;
}

void Clock::UseSystemClock() {
    SetSource({});
}

void Clock::ResetForTests() {
    // Leaves the clock fixed, not on system time; UseSystemClock() is the way back to that.
    SetFixed(DateTime(2024, 1, 1));
}
