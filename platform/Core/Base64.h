// Base64: the standard alphabet of RFC 4648 with "=" padding and no line breaks, for binary data
// that travels as text (pictures handed to native plug-ins).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct Base64 {
    static std::string Encode(std::span<const uint8_t> bytes);
    // The bytes, or nothing when the text is not canonical Base64: a length that is not a
    // multiple of 4, a character outside the alphabet (white space included), "=" anywhere but
    // in the last one or two places, or padding bits that are not zero.
    static std::optional<std::vector<uint8_t>> Decode(std::string_view text);
};
