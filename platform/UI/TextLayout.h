// Text layout for UI labels: how wide a line of text is drawn, and the breaking of a wrapped
// label's text into lines that fit its rectangle.
//
// The widths come from one installed measure. The renderer installs its own (the font metrics it
// draws with, see platform/Render/SceneRenderer.h), so a label breaks exactly where its drawn
// words would leave the rectangle. With no renderer attached (tests, headless runs that draw
// nothing) a fixed metric stands in: every glyph is FixedTextMeasure::kGlyphWidth × the pixel
// size wide, which makes line breaks deterministic and easy to predict in a test.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Says how wide a line is drawn.
class TextMeasure {
public:
    virtual ~TextMeasure() = default;
    // Width in pixels of `line` (UTF-8, no line break) drawn at `pixelSize` pixels in the regular
    // or the bold face.
    virtual float LineWidth(std::string_view line, int pixelSize, bool bold) const = 0;
};

// The stand-in metric: each glyph (a UTF-8 sequence counts once) is kGlyphWidth × pixelSize.
class FixedTextMeasure final : public TextMeasure {
public:
    static constexpr float kGlyphWidth = 0.5f;
    float LineWidth(std::string_view line, int pixelSize, bool bold) const override;
};

struct TextLayout {
    // Installs `measure` for every label (nullptr: the fixed metric again). The caller keeps it
    // alive while it is installed. Game-thread use only.
    static void SetMeasure(const TextMeasure* measure);
    // The installed measure, or the fixed metric. Valid until the next SetMeasure.
    static const TextMeasure& measure();
    // Grows with every SetMeasure, so cached line breaks know when to measure again.
    static unsigned measureGeneration();

    // Breaks `text` into lines no wider than `maxWidth` pixels:
    // - every '\n' ends a line;
    // - a line that does not fit breaks at the last space that lets its start fit; the spaces at
    //   a break are dropped;
    // - a single word wider than maxWidth is cut between glyphs (at least one glyph per line).
    // A line that fits is kept as it is. maxWidth <= 0 breaks at '\n' only.
    static std::vector<std::string> BreakLines(std::string_view text, float maxWidth, int pixelSize,
                                               bool bold, const TextMeasure& measure);
};
