// Timestamp: the one text form of a stored moment (offer, gift and rating timers): the local
// year, month, day, hour, minute and second in plain decimal without leading zeros, joined by
// "_" (18 December 2026 at 07:05:09 is "2026_12_18_7_5_9"; no fraction, no time zone).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/Core/Clock.h"

struct Timestamp {
    static std::string Format(const DateTime& moment);
    // Format(Clock::Now()).
    static std::string Now();
    // The moment, or nothing when the text is not at least six "_"-separated parts whose first
    // six are decimal integers (digits only) forming a valid date and time of years 1..9999;
    // parts after the sixth are ignored. Never throws.
    static std::optional<DateTime> Parse(std::string_view text);
    // Stores Now() under the preference `key`.
    static void Store(const std::string& key);
    // The time passed since the moment stored under `key`. A missing or unreadable text starts
    // the count afresh: now is stored and the answer is nothing.
    static std::optional<TimeSpan> SinceStored(const std::string& key);
};
