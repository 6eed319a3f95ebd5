/*
 * Turns bytes into Base64 text and back. Both directions work on 24-bit groups, three bytes on one
 * side and four 6-bit digits on the other, and the decoding table is built from the encoding
 * alphabet, so the two cannot drift apart. Decode is strict: a text it accepts is the one Encode
 * would produce for those bytes.
 */
#include "platform/Core/Base64.h"

#include <array>

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The 6-bit value of each character; -1 outside the alphabet.
constexpr std::array<int8_t, 256> kValues = [] {
    std::array<int8_t, 256> values{};
    // Without this, characters outside the alphabet would hold 0 and decode as "A".
    values.fill(-1);
    // Stops at 64 to leave out the terminating null of the string literal.
    for (int i = 0; i < 64; ++i)
        values[static_cast<uint8_t>(kAlphabet[i])] = static_cast<int8_t>(i);
    return values;
}();

}  // namespace

std::string Base64::Encode(std::span<const uint8_t> bytes) {
    std::string out;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // The bytes of "Man" make 0x4D616E, which splits into 19, 22, 5 and 46: "TWFu".
        const uint32_t n =
            (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += kAlphabet[(n >> 6) & 63];
        out += kAlphabet[n & 63];
    }
    const size_t left = bytes.size() - i;
    // One byte fills two digits, the second padded with four zero bits: 0x4D becomes "TQ==".
    if (left == 1) {
        const uint32_t n = uint32_t{bytes[i]} << 16;
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += "==";
    } else if (left == 2) {
        const uint32_t n = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8);
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += kAlphabet[(n >> 6) & 63];
        out += '=';
    }
    return out;
}

std::optional<std::vector<uint8_t>> Base64::Decode(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    size_t padding = 0;
    // A text that is not empty has at least 4 characters here, so looking at the last but one
    // stays in range.
    if (!text.empty() && text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;
    std::vector<uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        const size_t digits = last ? 4 - padding : 4;
        uint32_t n = 0;
        // Padding places shift in zeros, so n spans 24 bits and the byte positions below hold for
        // short groups too.
        for (size_t k = 0; k < 4; ++k) {
            int value = 0;
            if (k < digits) {
                value = kValues[static_cast<uint8_t>(text[i + k])];
                if (value < 0) return std::nullopt;  // "=" in the middle lands here too
            }
            n = (n << 6) | static_cast<uint32_t>(value);
        }
        out.push_back(static_cast<uint8_t>(n >> 16));
        if (digits >= 3) out.push_back(static_cast<uint8_t>(n >> 8));
        if (digits == 4) out.push_back(static_cast<uint8_t>(n));
        // Bits that the padding cuts off must be zero, so each text has one decoding.
        if (digits == 3 && (n & 0xFF) != 0) return std::nullopt;
        // "TR==" gives n = 0x4D1000; its low 16 bits are not zero, so it is refused, while "TQ=="
        // passes.
        if (digits == 2 && (n & 0xFFFF) != 0) return std::nullopt;
    }
    return out;
}
