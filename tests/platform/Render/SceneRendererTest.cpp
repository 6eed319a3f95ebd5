// One off-screen frame of a small scene, checked for the pixels that must be there.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/Camera/Screen.h"
#include "platform/Render/SceneRenderer.h"
#include "support/EngineTest.h"

namespace {

class SceneRendererTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        UseTempAssets();
        WriteAsset("build.json", R"({"scenes": ["Assets/Scenes/Main.json"]})");
        WriteAsset("Resources/Materials/Red.json", R"({"colors": {"_BaseColor": [1, 0, 0, 1]}})");
        WriteAsset("Resources/Textures/Missing.json",
                   R"({"width": 8, "height": 8, "file": "Textures/missing.png"})");
        WriteAsset("Resources/Sprites/Missing.json",
                   R"({"texture": {"asset": "Textures/Missing"}, "rect": [0, 0, 8, 8]})");
        // Camera 20 above the board looking down: 12 world units tall on a 200x400 frame.
        WriteAsset("Scenes/Main.json", R"({"objects": [
          {"name": "Camera", "tag": "MainCamera", "position": [0, 20, 0], "rotation": [90, 0, 0],
           "components": [{"type": "Camera", "orthographic": true, "orthographicSize": 6, "backgroundColor": [0, 0, 0, 1]}]},
          {"name": "Disc", "position": [-1.5, 0, 3], "components": [
            {"type": "MeshFilter", "mesh": {"type": "Disc", "size": [1, 0.1, 1]}},
            {"type": "MeshRenderer", "sharedMaterials": [{"asset": "Materials/Red"}]}]},
          {"name": "Line", "components": [{"type": "LineRenderer", "positions": [[-3, 0, 0], [3, 0, 0]],
            "startWidth": 0.3, "endWidth": 0.3, "startColor": [0, 1, 0, 1], "endColor": [0, 1, 0, 1]}]},
          {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
            {"name": "Bar", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0], "sizeDelta": [0, 40]},
              {"type": "Image", "color": [0, 0, 1, 1]}]},
            {"name": "Icon", "components": [{"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1], "sizeDelta": [30, 30]},
              {"type": "Image", "sprite": {"asset": "Sprites/Missing"}}]},
            {"name": "Label", "components": [{"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "sizeDelta": [150, 40]},
              {"type": "Text", "text": "HELLO", "fontSize": 24, "alignment": "MiddleCenter", "color": [1, 1, 1, 1]}]}]}]})");
        Restart();
        Screen::SetResolution(200, 400);
        surface = SDL_CreateRGBSurfaceWithFormat(0, 200, 400, 32, SDL_PIXELFORMAT_RGBA32);
        target = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(target, nullptr);
    }
    void TearDown() override {
        renderer.reset();
        if (target) SDL_DestroyRenderer(target);
        if (surface) SDL_FreeSurface(surface);
        EngineTest::TearDown();
    }
    RgbaImage Frame(SceneRenderer::Options options = {}) {
        renderer = std::make_unique<SceneRenderer>(target, options);
        SceneRenderer::Attach(renderer.get());
        EXPECT_TRUE(Engine::LoadFirstScene());
        Step();
        RgbaImage image;
        EXPECT_TRUE(renderer->ReadPixels(image));
        return image;
    }
    static int CountNear(const RgbaImage& image, uint32_t rgba, int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) n += image.At(x, y) == rgba;
        return n;
    }
    SDL_Surface* surface = nullptr;
    SDL_Renderer* target = nullptr;
    std::unique_ptr<SceneRenderer> renderer;
};

TEST_F(SceneRendererTest, DrawsTheBoardAndTheCanvasOverIt) {
    RgbaImage image = Frame();
    ASSERT_EQ(image.width, 200);
    // 1 world unit = 400 / 12 pixels; the disc is at x -1.5, z 3 (up on the screen).
    const float unit = 400.0f / 12.0f;
    int discX = static_cast<int>(100 - 1.5f * unit), discY = static_cast<int>(200 - 3 * unit);
    EXPECT_EQ(image.At(discX, discY), 0xFF0000FFu) << "a filled red disc";
    EXPECT_EQ(image.At(discX + static_cast<int>(0.6f * unit), discY), 0x000000FFu)
        << "and only a disc";
    EXPECT_EQ(image.At(40, 200), 0x00FF00FFu) << "the green line across the middle";
    EXPECT_EQ(image.At(100, 390), 0x0000FFFFu) << "the blue bar along the bottom";
    EXPECT_GT(CountNear(image, 0xFFFFFFFFu, 55, 185, 145, 215), 20) << "the label's white glyphs";
    EXPECT_EQ(image.At(185, 15), 0xFF00FFFFu) << "a placeholder for the missing picture";
    EXPECT_EQ(LoggedCount("Textures/missing.png"), 1);
}

TEST_F(SceneRendererTest, AMissingFontLogsOnceAndDrawsBoxes) {
    SceneRenderer::Options options;
    options.fontPath = options.boldFontPath = "/nonexistent/font.ttf";
    RgbaImage image = Frame(options);
    Step(2);
    EXPECT_EQ(LoggedCount("/nonexistent/font.ttf"), 1);
    EXPECT_GT(CountNear(image, 0xFFFFFFFFu, 55, 185, 145, 215), 100) << "boxes in place of glyphs";
}

// Sizes from data far beyond any screen (a text mesh scaled 1e30, a rope 1e30 thick, a label of
// two billion points) are clamped before they become whole pixels, where a float beyond int is
// undefined (the sanitizer build checks float-to-int conversions); the frame is drawn all the
// same.
TEST_F(SceneRendererTest, HugeSizesFromDataAreClampedBeforeBecomingPixels) {
    WriteAsset("Scenes/Main.json", R"({"objects": [
      {"name": "Camera", "tag": "MainCamera", "position": [0, 20, 0], "rotation": [90, 0, 0],
       "components": [{"type": "Camera", "orthographic": true, "orthographicSize": 6, "backgroundColor": [0, 0, 0, 1]}]},
      {"name": "Sign", "components": [{"type": "TextMesh", "text": "BIG", "characterSize": 1e30}]},
      {"name": "Board", "components": [{"type": "RopeSolver"}], "children": [
        {"name": "Rope", "components": [{"type": "Rope", "path": [[-1, 0.05, 0], [1, 0.05, 0]], "thickness": 1e30},
          {"type": "MeshRenderer", "sharedMaterials": [{"asset": "Materials/Red"}]}]}]},
      {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
        {"name": "Label", "components": [{"type": "RectTransform", "sizeDelta": [150, 40]},
          {"type": "Text", "text": "HUGE", "fontSize": 2000000000, "color": [1, 1, 1, 1]}]}]}]})");
    RgbaImage image = Frame();
    Step(2);
    ASSERT_EQ(image.width, 200);
    EXPECT_GT(CountNear(image, 0xFFFFFFFFu, 0, 0, 199, 399), 1000)
        << "the label is drawn, at the largest size texts take";
}

}  // namespace
