/*
 * Checks float colours, their conversion to and from 8-bit colours, and the parser for HTML colour
 * text. The parser writes a float Color, and its tests compare through Color32, so they rely on
 * the byte round trip proven by the conversion test. A failed parse must leave the caller's colour
 * as it was.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/Math/Color.h"

TEST(MathColor, DefaultIsTransparentBlackAndRgbIsOpaque) {
    EXPECT_EQ(Color(), Color(0, 0, 0, 0));
    EXPECT_EQ(Color(), Color::clear);
    EXPECT_EQ(Color(0.2f, 0.4f, 0.6f).a, 1.0f);
}

TEST(MathColor, ArithmeticIsPerChannel) {
    EXPECT_EQ(Color(0.5f, 0.5f, 0.5f, 1) * Color(1, 0, 0.5f, 0.5f), Color(0.5f, 0, 0.25f, 0.5f));
    // Sums are not clamped and alpha takes part like the other channels, which is why two opaque
    // colours give an alpha of 2.
    EXPECT_EQ(Color::red + Color::blue, Color(1, 0, 1, 2));
    EXPECT_EQ(Color::white * 0.5f, Color(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_EQ(Color::white / 2.0f, Color(0.5f, 0.5f, 0.5f, 0.5f));
    // Lerp clamps t, so 2 gives the end colour instead of going past it.
    EXPECT_EQ(Color::Lerp(Color::black, Color::white, 2.0f), Color::white);
    EXPECT_EQ(Color::LerpUnclamped(Color::clear, Color::white, 0.5f),
              Color(0.5f, 0.5f, 0.5f, 0.5f));
    // White giving 1 means the channel weights sum to 1, so grey conversion keeps full brightness.
    // Green alone contributes 0.587.
    EXPECT_NEAR(Color::white.grayscale(), 1.0f, 1e-6f);
    EXPECT_NEAR(Color::green.grayscale(), 0.587f, 1e-6f);
}

TEST(MathColor, Color32ConversionsRound) {
    struct Case {
        float in;
        std::uint8_t out;
    };
    // Values are clamped to 0..1, scaled by 255 and rounded to nearest: 0.5 gives 127.5 and
    // becomes 128, while 0.499 gives 127.2 and becomes 127. Truncation would turn 0.5 into 127.
    const Case cases[] = {{0.0f, 0},          {1.0f, 255}, {0.5f, 128}, {0.499f, 127},
                          {1.0f / 255.0f, 1}, {-0.3f, 0},  {1.7f, 255}, {0.998f, 254}};
    for (const Case& c : cases) {
        const Color32 c32 = Color(c.in, 0, 0, 1);
        EXPECT_EQ(c32.r, c.out) << c.in;
        EXPECT_EQ(c32.a, 255);
    }
    // Every byte survives the round trip through float.
    for (int i = 0; i <= 255; ++i) {
        const auto b = static_cast<std::uint8_t>(i);
        const Color32 original(b, b, b, b);
        // A conversion that truncated could lose one step whenever i / 255 * 255 lands just under
        // i.
        EXPECT_EQ(Color32(static_cast<Color>(original)), original) << i;
    }
}

TEST(MathColor, TextForm) {
    EXPECT_EQ(Color::red.ToString(), "RGBA(1.000, 0.000, 0.000, 1.000)");
    EXPECT_EQ(Color32(255, 0, 12, 255).ToString(), "RGBA(255, 0, 12, 255)");
}

TEST(MathColor, ParseHtmlColorAcceptsTheListedForms) {
    struct Case {
        const char* text;
        Color32 expected;
    };
    // Three-digit forms double each digit, so #abc means AA BB CC, and eight-digit forms carry
    // alpha last. Names ignore case. The name green is the HTML half-bright one (0, 128, 0); the
    // full-bright colour that Color::green holds is called lime here.
    const Case cases[] = {
        {"#FF0000", {255, 0, 0, 255}},        {"#00ff7f", {0, 255, 127, 255}},
        {"#12AbEf", {0x12, 0xAB, 0xEF, 255}}, {"#F00", {255, 0, 0, 255}},
        {"#abc", {0xAA, 0xBB, 0xCC, 255}},    {"#00000080", {0, 0, 0, 128}},
        {"#FFFFFF00", {255, 255, 255, 0}},    {"red", {255, 0, 0, 255}},
        {"White", {255, 255, 255, 255}},      {"BLACK", {0, 0, 0, 255}},
        {"grey", {128, 128, 128, 255}},       {"gray", {128, 128, 128, 255}},
        {"orange", {255, 165, 0, 255}},       {"magenta", {255, 0, 255, 255}},
        {"green", {0, 128, 0, 255}},          {"lime", {0, 255, 0, 255}},
    };
    for (const Case& c : cases) {
        Color color = Color::clear;
        EXPECT_TRUE(ParseHtmlColor(c.text, color)) << c.text;
        EXPECT_EQ(Color32(color), c.expected) << c.text;
    }
}

TEST(MathColor, ParseHtmlColorRejectsEverythingElse) {
    // Only 3, 6 or 8 digits are accepted, with no trimming of spaces and no partial names. The
    // signed entries have an accepted length, so they catch a parser that hands the digits to a
    // number routine which takes + or -.
    const char* const cases[] = {
        "",           "#",          "FF0000",  "#FF00",    "#FF000",   "#FF00000",
        "#FF0000000", "#GG0000",    "#12345z", " #FFFFFF", "#FFFFFF ", "redd",
        "re",         "rgb(1,2,3)", "#-FFFFF", "#+FF",     "0xFF0000", "# FF0000",
    };
    for (const char* text : cases) {
        // Four distinct channel values make a partial write to the output visible.
        const Color before(0.1f, 0.2f, 0.3f, 0.4f);
        Color color = before;
        EXPECT_FALSE(ParseHtmlColor(text, color)) << '"' << text << '"';
        EXPECT_EQ(color, before) << "output changed for \"" << text << '"';
    }
    // Embedded NUL: the whole view counts, not a C string prefix.
    Color color;
    EXPECT_FALSE(ParseHtmlColor(std::string_view("red\0", 4), color));
}
