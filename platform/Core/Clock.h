// Clock: local calendar date-time values and the one injectable source of "now".
#pragma once

#include <compare>
#include <cstdint>
#include <functional>
#include <string>

// A signed duration in ticks of 100 ns (10,000,000 ticks per second).
struct TimeSpan {
    static constexpr int64_t kTicksPerMillisecond = 10'000;
    static constexpr int64_t kTicksPerSecond = 10'000'000;
    static constexpr int64_t kTicksPerMinute = 60 * kTicksPerSecond;
    static constexpr int64_t kTicksPerHour = 60 * kTicksPerMinute;
    static constexpr int64_t kTicksPerDay = 24 * kTicksPerHour;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(int64_t ticks) : ticks_(ticks) {}
    // days, hours, minutes and seconds may each be negative or beyond their usual range.
    static TimeSpan FromParts(int64_t days, int64_t hours, int64_t minutes, int64_t seconds,
                              int64_t milliseconds = 0);

    // Rounded to the nearest tick. Throws std::out_of_range beyond about +-29,000 years or NaN.
    static TimeSpan FromMilliseconds(double milliseconds);
    static TimeSpan FromSeconds(double seconds);
    static TimeSpan FromMinutes(double minutes);
    static TimeSpan FromHours(double hours);
    static TimeSpan FromDays(double days);

    constexpr int64_t Ticks() const { return ticks_; }

    // The whole duration in the unit, with fractions.
    double TotalMilliseconds() const;
    double TotalSeconds() const;
    double TotalMinutes() const;
    double TotalHours() const;
    double TotalDays() const;

    // Components, each truncated toward zero and carrying the sign of the span:
    // Days() is whole days, Hours() 0..23, Minutes() and Seconds() 0..59, Milliseconds() 0..999
    // (negated for a negative span). 1 d 2 h 3 min 4 s has Hours() == 2, Minutes() == 3.
    int Days() const;
    int Hours() const;
    int Minutes() const;
    int Seconds() const;
    int Milliseconds() const;

    constexpr TimeSpan operator-() const { return TimeSpan(-ticks_); }
    constexpr TimeSpan operator+(TimeSpan o) const { return TimeSpan(ticks_ + o.ticks_); }
    constexpr TimeSpan operator-(TimeSpan o) const { return TimeSpan(ticks_ - o.ticks_); }
    constexpr TimeSpan& operator+=(TimeSpan o) {
        ticks_ += o.ticks_;
        return *this;
    }
    constexpr TimeSpan& operator-=(TimeSpan o) {
        ticks_ -= o.ticks_;
        return *this;
    }
    constexpr auto operator<=>(const TimeSpan&) const = default;

private:
    int64_t ticks_ = 0;
};

enum class DayOfWeek { Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

// A local (time-zone-less) calendar date and time in the proleptic Gregorian calendar, years
// 1..9999, stored as 100 ns ticks since 0001-01-01 00:00:00.000. Default-constructed: MinValue().
struct DateTime {
    constexpr DateTime() = default;
    // Throws std::invalid_argument for an invalid date or time: year outside 1..9999, month
    // outside 1..12, day outside the month (29 February only in leap years), hour outside 0..23,
    // minute or second outside 0..59, millisecond outside 0..999.
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
             int millisecond = 0);
    // Throws std::out_of_range outside MinValue()..MaxValue().
    static DateTime FromTicks(int64_t ticks);

    static constexpr DateTime MinValue() { return DateTime(); }
    static DateTime MaxValue();  // 9999-12-31 23:59:59.9999999
    static bool IsLeapYear(int year);
    static int DaysInMonth(int year, int month);  // month 1..12; throws std::invalid_argument

    constexpr int64_t Ticks() const { return ticks_; }
    int Year() const;
    int Month() const;        // 1..12
    int Day() const;          // 1..31
    int Hour() const;         // 0..23
    int Minute() const;       // 0..59
    int Second() const;       // 0..59
    int Millisecond() const;  // 0..999
    int DayOfYear() const;    // 1..366
    ::DayOfWeek DayOfWeek() const;
    DateTime Date() const;       // the same day at 00:00
    TimeSpan TimeOfDay() const;  // since 00:00 of the same day

    // Each throws std::out_of_range when the result leaves MinValue()..MaxValue(). Fractions are
    // rounded to the nearest tick; negative values go back in time.
    DateTime Add(TimeSpan span) const;
    DateTime AddMilliseconds(double milliseconds) const;
    DateTime AddSeconds(double seconds) const;
    DateTime AddMinutes(double minutes) const;
    DateTime AddHours(double hours) const;
    DateTime AddDays(double days) const;

    DateTime operator+(TimeSpan span) const { return Add(span); }
    DateTime operator-(TimeSpan span) const { return Add(-span); }
    TimeSpan operator-(DateTime other) const { return TimeSpan(ticks_ - other.ticks_); }
    constexpr auto operator<=>(const DateTime&) const = default;

    // "YYYY-MM-DD HH:MM:SS.mmm", for logs.
    std::string ToString() const;

private:
    constexpr explicit DateTime(int64_t ticks, int) : ticks_(ticks) {}
    int64_t ticks_ = 0;
};

// The one source of local "now". By default the system clock in the system's local time zone;
// tests and tools fix it or install their own source. Single-threaded (game thread) use.
struct Clock {
    // The source's time plus everything passed to Advance since the source was set.
    static DateTime Now();
    // Installs a source; clears the Advance offset. An empty function means the system clock.
    static void SetSource(std::function<DateTime()> source);
    // Now() returns this instant (plus later Advance calls) until the source changes.
    static void SetFixed(DateTime now);
    // Moves Now() by the span (may be negative), whatever the source.
    static void Advance(TimeSpan span);
    static void UseSystemClock();
    // A fixed clock at 2024-01-01 00:00:00, so that no test reads the real time by accident.
    static void ResetForTests();
};
