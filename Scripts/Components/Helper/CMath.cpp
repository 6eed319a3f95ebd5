/*
 * Stateless arithmetic and text helpers. In the number formatter, FormatNumberWithK picks the
 * range and handles the sign, RoundDecimal turns the magnitude into rounded digit strings, and
 * Grouped puts in the commas. Rounding is done on decimal text, so carries are worked out digit by
 * digit.
 */
#include "Components/Helper/CMath.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

constexpr float kDegreesPerRadian = 57.29578f;

// |num| rounded half away from zero to `decimals` decimals, read from its 15 significant digits
// (as a decimal text, so 12.35 rounds to 12.4 although its double lies just below): the whole
// digits and the decimal digits, trailing zeros of the latter dropped.
void RoundDecimal(double num, int decimals, std::string& whole, std::string& fraction) {
    char buffer[40];
    // num must be finite: the text of an infinity or not-a-number has no 'e' for strchr to find,
    // which is why FormatNumberWithK answers those first.
    std::snprintf(buffer, sizeof buffer, "%.14e", std::fabs(num));  // d.dddddddddddddde+XX
    std::string digits;
    for (const char* p = buffer; *p && *p != 'e'; ++p)
        if (*p != '.') digits += *p;
    const int exponent = std::atoi(std::strchr(buffer, 'e') + 1);
    // digits[k] has the place value 10^(exponent - k); keep places down to 10^-decimals.
    int point = exponent + 1;  // digits before the decimal point
    // Below 0.1 the zeros after the point must be put in: 0.05 has exponent -2 and point -1, so
    // one zero goes in front and the digits start 05.
    if (point < 0) {
        digits.insert(0, static_cast<std::size_t>(-point), '0');
        point = 0;
    }
    const int keep = point + decimals;
    if (static_cast<int>(digits.size()) < keep)
        digits.append(static_cast<std::size_t>(keep - static_cast<int>(digits.size())), '0');
    // The first dropped digit decides alone: 12.35 to one decimal keeps 123, sees 5 and becomes
    // 124, read as 12.4.
    const bool roundUp = static_cast<int>(digits.size()) > keep && digits[keep] >= '5';
    digits.resize(static_cast<std::size_t>(keep));
    if (roundUp) {
        int i = keep - 1;
        for (; i >= 0 && digits[static_cast<std::size_t>(i)] == '9'; --i)
            digits[static_cast<std::size_t>(i)] = '0';
        if (i >= 0) {
            ++digits[static_cast<std::size_t>(i)];
        } else {
            // The carry ran off the front: 9.5 without decimals turns 9 into 0 and then 10, and
            // 0.5, which keeps no digit at all, becomes 1.
            digits.insert(0, "1");
            ++point;
        }
    }
    whole = digits.substr(0, static_cast<std::size_t>(point));
    fraction = digits.substr(static_cast<std::size_t>(point));
    const std::size_t first = whole.find_first_not_of('0');
    whole = first == std::string::npos ? "0" : whole.substr(first);
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
}

std::string Grouped(const std::string& digits) {
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes where the digits left are a multiple of three, for 12345 only at i = 2; i >
        // 0 keeps 123 from starting with one.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

}  // namespace

float CMath::GetAngle(Vector3 angle1, Vector3 angel2) {
    const float d = std::sqrt(angle1.sqrMagnitude() * angel2.sqrMagnitude());
    float angle = 0;
    // Skips the division for vectors of no length; the clamp stops a rounding error just past 1
    // from making acos return not-a-number.
    if (d >= 1e-15f)
        angle = std::acos(std::clamp(Vector3::Dot(angle1, angel2) / d, -1.0f, 1.0f)) *
                kDegreesPerRadian;
    // From (0, 0, 1) to (1, 0, 0) this is 1 and the angle 90; swapped, it is -1 and the angle -90.
    const float crossY = angle1.z * angel2.x - angle1.x * angel2.z;
    return crossY < 0 ? -angle : angle;
}

float CMath::GetPercentage(float number) {
    return 100 / number;
}

int CMath::GetPercentage(int value, int percentageValue) {
    const int64_t result = int64_t{value} * percentageValue / 100;
    return static_cast<int>(std::clamp<int64_t>(result, std::numeric_limits<int>::min(),
                                                std::numeric_limits<int>::max()));
}

std::string CMath::FormatNumberWithK(double num) {
    if (std::isnan(num)) return "NaN";
    if (std::isinf(num)) return num > 0 ? "Infinity" : "-Infinity";
    std::string whole, fraction;
    // Each pass divides by 1000 and adds one K, so 12,345,678 becomes 12,345.678, then "12.3K" and
    // finally "12.3KK". Negative numbers fail both range tests and are written in full.
    if (num >= 100'000) return FormatNumberWithK(num / 1000) + "K";
    if (num >= 10'000) {
        // The range is chosen before rounding, so 99,960 gives 99.96 and reads "100K".
        RoundDecimal(num / 1000, 1, whole, fraction);
        return whole + (fraction.empty() ? "" : "." + fraction) + "K";
    }
    RoundDecimal(num, 0, whole, fraction);
    // -0.4 rounds to 0 and must not read "-0".
    const bool negative = num < 0 && whole != "0";
    return (negative ? "-" : "") + Grouped(whole);
}

std::string CMath::GetIndexPostFix(int index) {
    // Widened before negating, since the lowest int has no positive counterpart in int.
    const int64_t magnitude = index < 0 ? -int64_t{index} : int64_t{index};
    const char* suffix = "th";
    // 11 to 13 take "th" in every hundred, so the last two digits are tested before the last one.
    if (magnitude % 100 < 11 || magnitude % 100 > 13) {
        switch (magnitude % 10) {
            case 1:
                suffix = "st";
                break;
            case 2:
                suffix = "nd";
                break;
            case 3:
                suffix = "rd";
                break;
            default:
                break;
        }
    }
    return std::to_string(index) + suffix;
}
