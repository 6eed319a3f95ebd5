// The attached renderer measures UI text with the fonts it draws with, and draws the lines that
// the UI broke.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/Camera/Screen.h"
#include "platform/Render/SceneRenderer.h"
#include "platform/UI/Graphic.h"
#include "platform/UI/TextLayout.h"
#include "support/EngineTest.h"

namespace {

// Checks that attaching a scene renderer changes how UI text is measured, and that line breaking
// follows that measure. SetUp creates the renderer but leaves it unattached, so each test can
// first see the fixed metric and then attach at a moment of its choosing. The scene is also left
// unloaded, since only the wrapping test needs it.
class TextMeasureTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        UseTempAssets();
        WriteAsset("build.json", R"({"scenes": ["Assets/Scenes/Main.json"]})");
        // "WWWW WWWW" at 24 pixels: 108 wide by the fixed metric, nearly twice that drawn.
        WriteAsset("Scenes/Main.json", R"({"objects": [
          {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
            {"name": "Label", "components": [{"type": "RectTransform", "sizeDelta": [120, 100]},
              {"type": "Text", "text": "WWWW WWWW", "fontSize": 24, "alignment": "MiddleCenter",
               "color": [1, 1, 1, 1], "horizontalOverflow": "Wrap"}]}]}]})");
        Restart();
        Screen::SetResolution(200, 200);
        surface = SDL_CreateRGBSurfaceWithFormat(0, 200, 200, 32, SDL_PIXELFORMAT_RGBA32);
        target = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(target, nullptr);
        renderer = std::make_unique<SceneRenderer>(target);
    }
    void TearDown() override {
        renderer.reset();
        if (target) SDL_DestroyRenderer(target);
        if (surface) SDL_FreeSurface(surface);
        EngineTest::TearDown();
    }
    SDL_Surface* surface = nullptr;
    SDL_Renderer* target = nullptr;
    std::unique_ptr<SceneRenderer> renderer;
};

TEST_F(TextMeasureTest, AttachingInstallsTheFontMeasureAndDetachingRemovesIt) {
    const FixedTextMeasure fixed;
    SceneRenderer::Attach(renderer.get());
    const float drawn = TextLayout::measure().LineWidth("WWWW", 24, false);
    // The fixed metric gives 108 for nine characters, so 12 each and 48 for these four; the drawn
    // width has to exceed 72.
    EXPECT_GT(drawn, 1.5f * fixed.LineWidth("WWWW", 24, false));
    EXPECT_GT(TextLayout::measure().LineWidth("WWWW", 24, true), drawn) << "the bold face";
    SceneRenderer::Attach(nullptr);
    EXPECT_EQ(TextLayout::measure().LineWidth("WWWW", 24, false),
              fixed.LineWidth("WWWW", 24, false));
    SceneRenderer::Attach(renderer.get());
    // Destroyed while still attached, unlike the explicit detach above. TearDown's own reset then
    // finds an empty pointer and does nothing.
    renderer.reset();
    EXPECT_EQ(TextLayout::measure().LineWidth("WWWW", 24, false),
              fixed.LineWidth("WWWW", 24, false))
        << "a destroyed renderer leaves no measure behind";
}

TEST_F(TextMeasureTest, AWrappedLabelBreaksWhereItsDrawnWordsWouldLeaveTheRect) {
    ASSERT_TRUE(Engine::LoadFirstScene());
    auto* label = FindGameObject("Label")->GetComponent<Text>();
    // No renderer is attached yet, so the width is 108 against a rect of 120 and the text stays on
    // one line.
    EXPECT_EQ(label->DisplayText(), "WWWW WWWW") << "fits by the fixed metric";
    SceneRenderer::Attach(renderer.get());
    Step();
    // The same label breaks anew after the measure changed, and the newline takes the place of the
    // space.
    EXPECT_EQ(label->DisplayText(), "WWWW\nWWWW");
    RgbaImage image;
    ASSERT_TRUE(renderer->ReadPixels(image));
    // Rows and columns holding glyph pixels: two bands of rows, all inside the rect (x 40..160).
    std::vector<bool> row(200, false);
    int outside = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            if ((image.At(x, y) >> 24) > 128) {  // bright red channel: glyph
                row[static_cast<size_t>(y)] = true;
                // The rect is 120 wide and centred in 200, which leaves 40 on either side and
                // makes 159 the last column inside.
                outside += x < 40 || x >= 160;
            }
    int bands = 0;
    // Counts the rows where ink starts after an empty row, so rows 0 1 1 0 1 give 2. Starting at 1
    // keeps y - 1 in range, and the centred rect only begins at row 50.
    for (size_t y = 1; y < row.size(); ++y) bands += row[y] && !row[y - 1];
    EXPECT_EQ(bands, 2);
    EXPECT_EQ(outside, 0);
}

}  // namespace
