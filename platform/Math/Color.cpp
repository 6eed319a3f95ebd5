// Colour formatting and html colour parsing.
#include "platform/Math/Color.h"

#include <array>
#include <cstdio>

#include "platform/Math/MathFormat.h"

namespace {

// Names must be lower case, because EqualsIgnoreCase folds only the text it is given.
struct NamedColor {
    std::string_view name;
    std::uint32_t rgb;  // 0xRRGGBB
};

// The size must match the entries: an unfilled slot would have an empty name and so match empty
// text. Here "lime" is full green, while "green" is the darker 0x008000, unlike Color::green.
constexpr std::array<NamedColor, 23> kNamedColors{{
    {"red", 0xFF0000},       {"cyan", 0x00FFFF},   {"blue", 0x0000FF},    {"darkblue", 0x0000A0},
    {"lightblue", 0xADD8E6}, {"purple", 0x800080}, {"yellow", 0xFFFF00},  {"lime", 0x00FF00},
    {"fuchsia", 0xFF00FF},   {"white", 0xFFFFFF},  {"silver", 0xC0C0C0},  {"grey", 0x808080},
    {"gray", 0x808080},      {"black", 0x000000},  {"orange", 0xFFA500},  {"brown", 0xA52A2A},
    {"maroon", 0x800000},    {"green", 0x008000},  {"olive", 0x808000},   {"navy", 0x000080},
    {"teal", 0x008080},      {"aqua", 0x00FFFF},   {"magenta", 0xFF00FF},
}};

// Gives 0..15, or -1 for a character that is not a hex digit; 'b' and 'B' both give 11.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Folds only A to Z, so the result does not depend on the locale.
bool EqualsIgnoreCase(std::string_view text, std::string_view lowerName) {
    if (text.size() != lowerName.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != lowerName[i]) return false;
    }
    return true;
}

// Arguments must be in 0..255, since the casts keep only the low 8 bits. The return converts
// Color32 to Color, dividing each byte by 255.
Color FromBytes(int r, int g, int b, int a) {
    return Color32(static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                   static_cast<std::uint8_t>(b), static_cast<std::uint8_t>(a));
}

}  // namespace

std::string Color::ToString() const {
    const float v[4] = {r, g, b, a};
    return platform::detail::FormatFloats("RGBA", v, 4, 3);
}

std::string Color32::ToString() const {
    char buffer[40];
    // The longest result, four channels of 255, takes 24 characters and the terminator, well
    // within the buffer.
    std::snprintf(buffer, sizeof buffer, "RGBA(%d, %d, %d, %d)", r, g, b, a);
    return buffer;
}

bool ParseHtmlColor(std::string_view text, Color& color) {
    if (!text.empty() && text[0] == '#') {
        const std::string_view hex = text.substr(1);
        int digits[8] = {};
        // Checked before the loop, because digits has room for only 8 values.
        if (hex.size() != 3 && hex.size() != 6 && hex.size() != 8) return false;
        for (std::size_t i = 0; i < hex.size(); ++i) {
            digits[i] = HexDigit(hex[i]);
            if (digits[i] < 0) return false;
        }
        // Multiplying by 17 doubles a digit: A is 10, and 10 * 17 = 170 = 0xAA.
        if (hex.size() == 3) {
            // #RGB is shorthand for #RRGGBB.
            color = FromBytes(digits[0] * 17, digits[1] * 17, digits[2] * 17, 255);
        } else {
            const int alpha = hex.size() == 8 ? digits[6] * 16 + digits[7] : 255;
            // Each pair is high digit times 16 plus low digit: A5 gives 10 * 16 + 5 = 165.
            color = FromBytes(digits[0] * 16 + digits[1], digits[2] * 16 + digits[3],
                              digits[4] * 16 + digits[5], alpha);
        }
        return true;
    }
    // Text starting with '#' has already returned, so only names are looked up here.
    for (const NamedColor& named : kNamedColors) {
        if (EqualsIgnoreCase(text, named.name)) {
            // Takes the bytes from the top down: orange, 0xFFA500, gives 255, 165 and 0, always
            // opaque.
            color = FromBytes(static_cast<int>((named.rgb >> 16) & 0xFF),
                              static_cast<int>((named.rgb >> 8) & 0xFF),
                              static_cast<int>(named.rgb & 0xFF), 255);
            return true;
        }
    }
    return false;
}
