/*
 * Writes moments as six underscore-joined numbers and reads them back, so that a stored text can
 * be turned into elapsed time. Store and SinceStored meet through the preference key, and Parse
 * rejects damaged text before any subtraction.
 */
#include "Services/Incentive/Timestamp.h"

#include <array>
#include <charconv>
#include <stdexcept>

#include "platform/Prefs/PlayerPrefs.h"

std::string Timestamp::Format(const DateTime& moment) {
    return std::to_string(moment.Year()) + "_" + std::to_string(moment.Month()) + "_" +
           std::to_string(moment.Day()) + "_" + std::to_string(moment.Hour()) + "_" +
           std::to_string(moment.Minute()) + "_" + std::to_string(moment.Second());
}

std::string Timestamp::Now() {
    return Format(Clock::Now());
}

std::optional<DateTime> Timestamp::Parse(std::string_view text) {
    std::array<int, 6> parts{};
    size_t start = 0;
    for (size_t i = 0; i < parts.size(); ++i) {
        // "2026_12" has 7 characters and leaves start at 8 after its second part, so it stops
        // here. "2026_12_" leaves start at 8 of 8 and fails the empty-part test instead.
        if (start > text.size()) return std::nullopt;  // fewer than six parts
        size_t end = text.find('_', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view part = text.substr(start, end - start);
        if (part.empty()) return std::nullopt;
        for (char c : part)
            if (c < '0' || c > '9') return std::nullopt;
        // Digits alone are not enough: a number too large for int is reported through ec.
        const auto [ptr, ec] = std::from_chars(part.data(), part.data() + part.size(), parts[i]);
        if (ec != std::errc() || ptr != part.data() + part.size()) return std::nullopt;
        start = end + 1;
    }
    try {
        // The constructor throws on values such as month 13.
        return DateTime(parts[0], parts[1], parts[2], parts[3], parts[4], parts[5]);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void Timestamp::Store(const std::string& key) {
    PlayerPrefs::SetString(key, Now());
}

std::optional<TimeSpan> Timestamp::SinceStored(const std::string& key) {
    const std::optional<DateTime> moment = Parse(PlayerPrefs::GetString(key));
    if (!moment) {
        Store(key);
        return std::nullopt;
    }
    // Negative when the clock has been set back since the store.
    return Clock::Now() - *moment;
}
