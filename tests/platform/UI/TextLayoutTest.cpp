// Wrapped labels: where lines break, which measure decides, and what a zoom does not change.
#include <gtest/gtest.h>

#include <ostream>

#include "UITestSupport.h"
#include "platform/UI/TextLayout.h"

namespace {

// One row of the table below: text broken at maxWidth must give exactly these lines. The name
// becomes part of the test's name, so it has to be unique and made of letters, digits or
// underscores.
struct Breaking {
    const char* name;
    const char* text;
    float maxWidth;  // pixels; the fixed metric at size 10 makes every glyph 5 wide
    std::vector<std::string> lines;
};
// GoogleTest finds this by argument-dependent lookup, so it stays in Breaking's namespace; without
// it a failing case would be printed as raw bytes.
std::ostream& operator<<(std::ostream& os, const Breaking& c) {
    return os << c.name;
}

class BreakLinesTest : public ::testing::TestWithParam<Breaking> {};

TEST_P(BreakLinesTest, FixedMetric) {
    const Breaking& c = GetParam();
    // The measure is passed in directly, so these cases do not depend on what SetMeasure has
    // installed.
    EXPECT_EQ(TextLayout::BreakLines(c.text, c.maxWidth, 10, false, FixedTextMeasure()), c.lines);
}

// A line exactly as wide as the limit still fits: "  A  B " is 7 glyphs, 35 of 35. "ONE TWO" takes
// 35 of 40, and with THREE it would need 65. At width 2 no glyph fits, yet a line still takes one,
// so breaking advances. A width of 0 turns wrapping off.
INSTANTIATE_TEST_SUITE_P(
    Cases, BreakLinesTest,
    ::testing::Values(Breaking{"FitsAsItIs", "  A  B ", 35, {"  A  B "}},
                      Breaking{"AtTheLastSpaceThatFits", "ONE TWO THREE", 40, {"ONE TWO", "THREE"}},
                      Breaking{"SpacesAtABreakDrop", "ONE    TWO", 20, {"ONE", "TWO"}},
                      Breaking{"HardBreaksStay", "A\n\nB C", 5, {"A", "", "B", "C"}},
                      Breaking{"LongWordCutByGlyphs", "ABCDEFG HI", 15, {"ABC", "DEF", "G", "HI"}},
                      Breaking{"NarrowerThanAGlyph", "AB", 2, {"A", "B"}},
                      Breaking{"SpacesOnlyKeepTheirLine", "A\n       ", 10, {"A", ""}},
                      Breaking{"Utf8GlyphsStayWhole",
                               "\xC3\xA9\xC3\xA9\xC3\xA9",
                               10,
                               {"\xC3\xA9\xC3\xA9", "\xC3\xA9"}},
                      Breaking{"NoWidthBreaksAtNewlinesOnly", "A B\nC", 0, {"A B", "C"}}),
    [](const auto& param) { return std::string(param.param.name); });

// Every glyph as wide as the pixel size: twice the fixed metric.
class WideMeasure : public TextMeasure {
public:
    float LineWidth(std::string_view line, int pixelSize, bool bold) const override {
        ++calls;
        return 2 * FixedTextMeasure().LineWidth(line, pixelSize, bold);
    }
    // Lets a test tell cached breaks from a new measurement; mutable because LineWidth is const.
    mutable int calls = 0;
};

class WrappedTextTest : public UITest {
protected:
    void TearDown() override {
        // The installed measures are locals of the test bodies, so the pointer is withdrawn here,
        // even after a test that ended early, and cannot reach the next test.
        TextLayout::SetMeasure(nullptr);
        UITest::TearDown();
    }
    // A 100-unit-wide label at font size 10 on a canvas of the given scale.
    Text* Label(const std::string& text, float canvasScale = 1) {
        RectTransform* canvas = MakeCanvas("Canvas");
        canvas->GetComponent<Canvas>()->scaleFactor = canvasScale;
        // The box between canvas and label lets a test zoom the parent without touching the canvas
        // scale.
        RectTransform* box = MakeRect(canvas, "Box", {0, 0}, {300, 300}, false);
        RectTransform* rt = MakeRect(box, "Label", {0, 0}, {100, 40}, false);
        auto* label = rt->gameObject()->AddComponent<Text>();
        label->text = text;
        label->fontSize = 10;
        label->horizontalOverflow = Text::HorizontalWrapMode::Wrap;
        return label;
    }
};

TEST_F(WrappedTextTest, BreaksAtTheDrawnSizeAndTheInstalledMeasure) {
    Text* label = Label("AAAA BBBB CCCC DDDD EEEE");  // 24 glyphs of 5 units
    EXPECT_EQ(label->DisplayText(), "AAAA BBBB CCCC DDDD\nEEEE");
    WideMeasure wide;
    TextLayout::SetMeasure(&wide);
    // Glyphs are now 10 wide: two words take 90 of 100, three would take 140. The label was
    // already broken once, so the new measure has to replace the earlier breaks.
    EXPECT_EQ(label->DisplayText(), "AAAA BBBB\nCCCC DDDD\nEEEE");
    EXPECT_FLOAT_EQ(label->LayoutPreferred(1), 30) << "three lines of 10";
    TextLayout::SetMeasure(nullptr);
    label->horizontalOverflow = Text::HorizontalWrapMode::Overflow;
    EXPECT_EQ(label->DisplayText(), label->text);
}

TEST_F(WrappedTextTest, UpperCaseShowsCapitalsWrappedAsCapitalsAndKeepsTheText) {
    Text* label = Label("reach level 6 \xc3\xa9");  // é stays as it is
    label->upperCase = true;
    EXPECT_EQ(label->DisplayText(), "REACH LEVEL 6 \xc3\xa9");
    EXPECT_EQ(label->text, "reach level 6 \xc3\xa9");
    WideMeasure wide;
    TextLayout::SetMeasure(&wide);
    // "REACH LEVEL" would be 11 glyphs, 110 of 100, so the line ends after REACH; the remaining 9
    // glyphs take 90.
    EXPECT_EQ(label->DisplayText(), "REACH\nLEVEL 6 \xc3\xa9");
    label->text = "challenge 1";
    EXPECT_EQ(label->DisplayText(), "CHALLENGE\n1") << "a new text is shown in capitals too";
    label->horizontalOverflow = Text::HorizontalWrapMode::Overflow;
    EXPECT_EQ(label->DisplayText(), "CHALLENGE 1");
}

TEST_F(WrappedTextTest, TheCanvasScaleCountsAndAZoomDoesNot) {
    // At scale 2 the label is drawn at 20 pixels in a 200-pixel rect: the same breaks.
    Text* label = Label("AAAA BBBB CCCC DDDD EEEE", 2);
    WideMeasure wide;
    TextLayout::SetMeasure(&wide);
    const std::string atRest = label->DisplayText();
    EXPECT_EQ(atRest, "AAAA BBBB\nCCCC DDDD\nEEEE");
    label->transform()->parent()->localScale = Vector3(0.3f, 0.3f, 0);
    // Taken after the first layout, so a further call can only come from measuring again after the
    // zoom.
    const int measured = wide.calls;
    EXPECT_EQ(label->DisplayText(), atRest);
    EXPECT_EQ(wide.calls, measured) << "nothing changed, so the cached breaks serve";
    // A new text forces new breaks while the box is zoomed. Its 9 glyphs take 180 of 200 pixels; a
    // width shrunk by the zoom to 60 would split it.
    label->text = "AAAA BBBB";
    EXPECT_EQ(label->DisplayText(), "AAAA BBBB");
}

}  // namespace
