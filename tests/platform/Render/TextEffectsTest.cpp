// Mesh effects on a text reach the picture: every copy an effect adds is drawn, moved and in its
// colour, under the text, and per-corner vertex colours blend across each character (a glint),
// on both ways of drawing.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/Camera/Screen.h"
#include "platform/Render/SceneRenderer.h"
#include "platform/Scene/TypeRegistry.h"
#include "platform/UI/Graphic.h"
#include "support/EngineTest.h"

namespace {

// Runs mesh effects on a centred white label and judges the result by counting pixels of a given
// colour in regions of the frame. An effect added to the label rewrites its vertex list, the next
// step draws it, and the frame is then read back from whichever backend the test parameter chose.
// Exact glyph shapes depend on the font, so the checks use loose thresholds and ratios to a plain
// frame, not fixed pixel values.
enum class Backend { Surface, SdlRenderer };

// Two copies of the text under it: red 40 to the left, green 40 to the right.
class SideCopies : public BaseMeshEffect {
public:
    // Builds the result in a separate list, since appending to the input while copying from it
    // would mix old and new vertices. At six vertices a character, three characters go in as 18
    // vertices and come out as 54.
    void ModifyMesh(std::vector<UIVertex>& vertices) override {
        const size_t n = vertices.size();
        std::vector<UIVertex> out;
        for (auto [dx, colour] : {std::pair{-40.0f, Color::red}, std::pair{40.0f, Color::green}})
            for (size_t i = 0; i < n; ++i) {
                UIVertex v = vertices[i];
                v.position.x += dx;
                v.color = colour;
                out.push_back(v);
            }
        // The originals go last because later triangles paint over earlier ones; placed first, the
        // white text would be covered where a copy overlaps it.
        out.insert(out.end(), vertices.begin(), vertices.end());
        vertices = out;
    }
};
// Upper corners of every quad blue, lower ones red.
class TopToBottom : public BaseMeshEffect {
public:
    void ModifyMesh(std::vector<UIVertex>& vertices) override {
        for (size_t i = 0; i < vertices.size(); ++i) {
            // Six vertices make one quad of two triangles: lower, upper, upper, then upper, lower,
            // lower. Vertex 8 gives corner 2 and turns blue, vertex 10 gives corner 4 and turns
            // red.
            const size_t corner = i % 6;
            vertices[i].color = corner >= 1 && corner <= 3 ? Color::blue : Color::red;
        }
    }
};
const RegisterComponent<SideCopies, BaseMeshEffect> sideRegistration("TextEffectsTestSide");
const RegisterComponent<TopToBottom, BaseMeshEffect> rampRegistration("TextEffectsTestRamp");

class TextEffectsTest : public EngineTest, public ::testing::WithParamInterface<Backend> {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        UseTempAssets();
        WriteAsset("build.json", R"({"scenes": ["Assets/Scenes/Main.json"]})");
        WriteAsset("Scenes/Main.json", R"({"objects": [
          {"name": "Camera", "tag": "MainCamera", "position": [0, 20, 0], "rotation": [90, 0, 0],
           "components": [{"type": "Camera", "orthographic": true, "backgroundColor": [0, 0, 0, 1]}]},
          {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
            {"name": "Label", "components": [{"type": "RectTransform", "sizeDelta": [120, 80]},
              {"type": "Text", "text": "III", "fontSize": 48, "alignment": "MiddleCenter", "color": [1, 1, 1, 1]}]}]}]})");
        Restart();
        Screen::SetResolution(240, 160);
        surface = SDL_CreateRGBSurfaceWithFormat(0, 240, 160, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(surface, nullptr);
        // Both backends end up in the same surface: one scene renderer writes to it directly, the
        // other through an SDL software renderer. In the first case sdl stays null, which TearDown
        // has to allow for.
        if (GetParam() == Backend::Surface) {
            renderer = std::make_unique<SceneRenderer>(surface);
        } else {
            sdl = SDL_CreateSoftwareRenderer(surface);
            ASSERT_NE(sdl, nullptr);
            renderer = std::make_unique<SceneRenderer>(sdl);
        }
        SceneRenderer::Attach(renderer.get());
        ASSERT_TRUE(Engine::LoadFirstScene());
        label = FindGameObject("Label");
    }
    void TearDown() override {
        renderer.reset();
        if (sdl) SDL_DestroyRenderer(sdl);
        if (surface) SDL_FreeSurface(surface);
        EngineTest::TearDown();
    }
    // Steps before reading, so a component added or switched since the last call shows in the
    // returned image. The check is an EXPECT because a fatal assertion cannot be used in a
    // function that returns a value.
    RgbaImage Frame() {
        Step();
        RgbaImage image;
        EXPECT_TRUE(renderer->ReadPixels(image));
        return image;
    }
    // Pixels in the box whose channels pass the test (0xRRGGBBAA split into bytes).
    template <class Test>
    static int Count(const RgbaImage& image, int x0, int y0, int x1, int y1, Test test) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const uint32_t p = image.At(x, y);
                n += test(int(p >> 24), int((p >> 16) & 255), int((p >> 8) & 255)) ? 1 : 0;
            }
        return n;
    }
    // The gap between the thresholds leaves out blended edge pixels: a half-covered white one,
    // about 128 in each channel, counts as no colour at all.
    static bool White(int r, int g, int b) { return r > 200 && g > 200 && b > 200; }
    static bool Red(int r, int g, int b) { return r > 200 && g < 60 && b < 60; }
    static bool Green(int r, int g, int b) { return g > 200 && r < 60 && b < 60; }

    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<SceneRenderer> renderer;
    GameObject* label = nullptr;
};

TEST_P(TextEffectsTest, EveryCopyAnEffectAddsIsDrawnMovedAndInItsColour) {
    const RgbaImage plain = Frame();
    const int ink = Count(plain, 0, 0, 240, 160, White);
    // Guards the ratios below, which would mean little if the plain text had hardly any ink.
    ASSERT_GT(ink, 30) << "the text itself";
    EXPECT_EQ(Count(plain, 0, 0, 240, 160, Red), 0);

    label->AddComponent<SideCopies>();
    const RgbaImage copied = Frame();
    const int red = Count(copied, 0, 0, 240, 160, Red);
    const int green = Count(copied, 0, 0, 240, 160, Green);
    EXPECT_GT(red, ink / 2) << "the left copy";
    EXPECT_GT(green, ink / 2) << "the right copy";
    // The label is centred on x = 120, so the copies centre on 80 and 160. Each keeps to its own
    // half as long as the text is no more than 80 pixels wide.
    EXPECT_EQ(Count(copied, 0, 0, 120, 160, Green), 0) << "green only right of the middle";
    EXPECT_EQ(Count(copied, 120, 0, 240, 160, Red), 0) << "red only left of it";
    EXPECT_GE(Count(copied, 0, 0, 240, 160, White), ink * 9 / 10) << "the text stays on top";
}

TEST_P(TextEffectsTest, CornerColoursBlendAcrossEachCharacter) {
    label->AddComponent<TopToBottom>();
    const RgbaImage image = Frame();
    // The glyphs span about rows 52..108; compare their upper and lower quarters.
    const auto bluish = [](int r, int, int b) { return b > r + 40; };
    const auto reddish = [](int r, int, int b) { return r > b + 40; };
    const int upperBlue = Count(image, 0, 50, 240, 72, bluish);
    const int lowerRed = Count(image, 0, 88, 240, 110, reddish);
    EXPECT_GT(upperBlue, 20);
    EXPECT_GT(lowerRed, 20);
    EXPECT_EQ(Count(image, 0, 50, 240, 72, reddish), 0) << "no red at the tops";
    // Blending red with blue yields no green, so no pixel can pass as white unless the label's own
    // colour survived.
    EXPECT_EQ(Count(image, 0, 0, 240, 160, White), 0) << "the corner colours replace the white";
}

TEST_P(TextEffectsTest, ASwitchedOffEffectDrawsNothingExtra) {
    label->AddComponent<SideCopies>()->setEnabled(false);
    const RgbaImage image = Frame();
    EXPECT_EQ(Count(image, 0, 0, 240, 160, Red), 0);
    EXPECT_GT(Count(image, 0, 0, 240, 160, White), 30);
}

INSTANTIATE_TEST_SUITE_P(Render, TextEffectsTest,
                         ::testing::Values(Backend::Surface, Backend::SdlRenderer),
                         [](const auto& param) {
                             return param.param == Backend::Surface ? "Surface" : "SdlRenderer";
                         });

}  // namespace
