/*
 * Breaks label text into lines by measured width and keeps the measure that labels share.
 * BreakLines splits at '\n' and hands a line that is too wide to BreakOneLine, which fills lines
 * word by word and uses FittingPrefix to cut a word wider than a whole line. The installed measure
 * and its generation are plain globals without locking; BreakLines does not read them but works
 * with the measure it is passed.
 */
#include "platform/UI/TextLayout.h"

namespace {

const FixedTextMeasure fixedMeasure;
const TextMeasure* installed = nullptr;
unsigned generation = 0;

// Measured widths are sums of rounded glyph advances; a hair of slack keeps a line that fits
// exactly from breaking.
constexpr float kSlack = 0.01f;

// UTF-8 continuation bytes have the form 10xxxxxx, so a byte of another form begins a glyph: the
// two bytes C3 A9 count once.
bool StartsGlyph(char ch) {
    return (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
}

// The byte length of the longest glyph prefix of `word` that fits, at least one glyph.
size_t FittingPrefix(std::string_view word, float maxWidth, int pixelSize, bool bold,
                     const TextMeasure& m) {
    size_t best = 0;
    for (size_t end = 1; end <= word.size(); ++end) {
        // An end inside a multi-byte sequence would cut a glyph in two.
        if (end < word.size() && !StartsGlyph(word[end])) continue;
        // The first glyph is taken unmeasured, so a non-empty word never gives 0 and the caller's
        // cutting loop ends. With glyphs 10 pixels wide and maxWidth 25, "abc" gives 2: 20 fits,
        // 30 does not.
        if (best > 0 && m.LineWidth(word.substr(0, end), pixelSize, bold) > maxWidth + kSlack)
            break;
        best = end;
    }
    return best;
}

void BreakOneLine(std::string_view line, float maxWidth, int pixelSize, bool bold,
                  const TextMeasure& m, std::vector<std::string>& out) {
    // `out` may already hold earlier lines of the text, so its size here tells at the end whether
    // this line has added one.
    const size_t firstLine = out.size();
    std::string current;
    auto fits = [&](std::string_view s) {
        return m.LineWidth(s, pixelSize, bold) <= maxWidth + kSlack;
    };
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ') ++i;
        if (i >= line.size()) break;
        size_t end = line.find(' ', i);
        if (end == std::string_view::npos) end = line.size();
        std::string_view word = line.substr(i, end - i);
        i = end;
        // Words are joined by one space, so runs of spaces collapse. With glyphs 10 pixels wide
        // and maxWidth 50, "aa bb cc" grows to "aa bb" (50), fails at 80, and leaves "cc" to start
        // the next line.
        std::string candidate =
            current.empty() ? std::string(word) : current + " " + std::string(word);
        if (fits(candidate)) {
            current = std::move(candidate);
            continue;
        }
        if (!current.empty()) out.push_back(std::move(current));
        // A moved-from string has unspecified content, so it is cleared before it is used again.
        current.clear();
        while (!word.empty() && !fits(word)) {
            const size_t cut = FittingPrefix(word, maxWidth, pixelSize, bold, m);
            out.emplace_back(word.substr(0, cut));
            word.remove_prefix(cut);
        }
        current = std::string(word);
    }
    // A line of spaces only still takes a line; a last cut piece needs no empty one after it.
    if (!current.empty() || out.size() == firstLine) out.push_back(std::move(current));
}

}  // namespace

float FixedTextMeasure::LineWidth(std::string_view line, int pixelSize, bool /*bold*/) const {
    int glyphs = 0;
    for (char ch : line) glyphs += StartsGlyph(ch) ? 1 : 0;
    return static_cast<float>(glyphs) * kGlyphWidth * static_cast<float>(pixelSize);
}

void TextLayout::SetMeasure(const TextMeasure* measure) {
    installed = measure;
    // Counts up even when the same pointer is installed again, so cached breaks are renewed then
    // too.
    ++generation;
}

const TextMeasure& TextLayout::measure() {
    return installed ? *installed : fixedMeasure;
}

unsigned TextLayout::measureGeneration() {
    return generation;
}

std::vector<std::string> TextLayout::BreakLines(std::string_view text, float maxWidth,
                                                int pixelSize, bool bold,
                                                const TextMeasure& measure) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find('\n', start);
        const std::string_view line = text.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start);
        // Measured on the untouched line, so one that fits keeps its leading and repeated spaces,
        // which BreakOneLine would drop.
        if (maxWidth <= 0 || measure.LineWidth(line, pixelSize, bold) <= maxWidth + kSlack)
            lines.emplace_back(line);
        else
            BreakOneLine(line, maxWidth, pixelSize, bold, measure, lines);
        // Checked after the line is added, so an empty text gives one empty line and a trailing
        // '\n' gives an empty last one.
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return lines;
}
