// Off-screen frames of a small scene, checked for the pixels that must be there, on both ways of
// drawing: rasterized into a surface, and through an SDL renderer (here SDL's software one).
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/Camera/Screen.h"
#include "platform/Core/Time.h"
#include "platform/Core/Transform.h"
#include "platform/Presentation/ParticleSystem.h"
#include "platform/Presentation/Renderer.h"
#include "platform/Render/FrameCapture.h"
#include "platform/Render/Png.h"
#include "platform/Render/SceneRenderer.h"
#include "platform/UI/Graphic.h"
#include "support/EngineTest.h"

namespace {

// The tests run once per value: Surface rasterizes straight into the SDL surface, SdlRenderer goes
// through an SDL renderer that draws into that same surface.
enum class Backend { Surface, SdlRenderer };

// Camera 20 above the board looking down: 12 world units tall on a 200x400 frame.
const char* const kScene = R"({"objects": [
  {"name": "Camera", "tag": "MainCamera", "position": [0, 20, 0], "rotation": [90, 0, 0],
   "components": [{"type": "Camera", "orthographic": true, "orthographicSize": 6, "backgroundColor": [0, 0, 0, 1]}]},
  {"name": "Disc", "position": [-1.5, 0, 3], "components": [
    {"type": "MeshFilter", "mesh": {"type": "Disc", "size": [1, 0.1, 1]}},
    {"type": "MeshRenderer", "sharedMaterials": [{"asset": "Materials/Red"}]}]},
  {"name": "Line", "components": [{"type": "LineRenderer", "positions": [[-3, 0, 0], [3, 0, 0]],
    "startWidth": 0.3, "endWidth": 0.3, "startColor": [0, 1, 0, 1], "endColor": [0, 1, 0, 1]}]},
  {"name": "Burst", "layer": 11, "position": [1.5, 1, -3], "components": [
    {"type": "ParticleSystem", "duration": 10, "playOnAwake": true, "startColor": [1, 1, 0, 1]}]},
  {"name": "Ground Burst", "position": [-1.5, 1, -3], "components": [
    {"type": "ParticleSystem", "duration": 10, "playOnAwake": true, "startColor": [0, 1, 1, 1]}]},
  {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
    {"name": "Bar", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0], "sizeDelta": [0, 40]},
      {"type": "Image", "color": [0, 0, 1, 1]}]},
    {"name": "Cover", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0], "sizeDelta": [0, 130], "anchoredPosition": [0, 40]},
      {"type": "Image", "color": [0.5, 0.5, 0.5, 1]}]},
    {"name": "Icon", "components": [{"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1], "sizeDelta": [30, 30]},
      {"type": "Image", "sprite": {"asset": "Sprites/Missing"}}]},
    {"name": "Box", "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "sizeDelta": [60, 40], "anchoredPosition": [10, -10]},
      {"type": "Image", "color": [1, 1, 1, 1]}, {"type": "RoundedCorners", "radius": 12}]},
    {"name": "Label", "components": [{"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "sizeDelta": [150, 40]},
      {"type": "Text", "text": "HELLO", "fontSize": 24, "alignment": "MiddleCenter", "color": [1, 1, 1, 1]}]}]}]})";

// Sets up a temporary project with one scene and a 200 by 400 surface. A test normally calls
// Frame(), which makes a renderer for the current backend, loads the scene and runs one step, then
// changes objects, steps again and reads the pixels. A test that wants another scene overwrites
// Scenes/Main.json before calling Frame().
class SceneRendererTest : public EngineTest, public ::testing::WithParamInterface<Backend> {
protected:
    // The temporary asset folder has to be in place before the first WriteAsset, and the files are
    // written before Restart so that the engine starts with them.
    void SetUp() override {
        EngineTest::SetUp();
        UseTempAssets();
        WriteAsset("build.json", R"({"scenes": ["Assets/Scenes/Main.json"]})");
        WriteAsset("layers.json", R"({"11": "Overlay"})");
        WriteAsset("Resources/Materials/Red.json", R"({"colors": {"_BaseColor": [1, 0, 0, 1]}})");
        // This texture names a picture that is not written, which gives the Icon image its missing
        // file.
        WriteAsset("Resources/Textures/Missing.json",
                   R"({"width": 8, "height": 8, "file": "Textures/missing.png"})");
        WriteAsset("Resources/Sprites/Missing.json",
                   R"({"texture": {"asset": "Textures/Missing"}, "rect": [0, 0, 8, 8]})");
        WriteAsset("Scenes/Main.json", kScene);
        Restart();
        // The screen and the surface must have the same size, because the tests turn world and
        // canvas positions directly into surface pixels.
        Screen::SetResolution(200, 400);
        surface = SDL_CreateRGBSurfaceWithFormat(0, 200, 400, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(surface, nullptr);
    }
    // The order follows the dependencies: the scene renderer draws through the SDL renderer, which
    // in turn draws into the surface, so each goes before what it uses.
    void TearDown() override {
        renderer.reset();
        if (sdl) SDL_DestroyRenderer(sdl);
        if (surface) SDL_FreeSurface(surface);
        EngineTest::TearDown();
    }
    // Replaces the renderer (and the SDL renderer under it) with a new one.
    void MakeRenderer(Backend backend, SceneRenderer::Options options = {}) {
        // The old pair is released in the same order as in TearDown. The pointer is cleared as
        // well, because the Surface backend creates no new SDL renderer and TearDown would
        // otherwise destroy the old one twice.
        renderer.reset();
        if (sdl) SDL_DestroyRenderer(sdl);
        sdl = nullptr;
        if (backend == Backend::Surface) {
            renderer = std::make_unique<SceneRenderer>(surface, options);
        } else {
            sdl = SDL_CreateSoftwareRenderer(surface);
            ASSERT_NE(sdl, nullptr);
            renderer = std::make_unique<SceneRenderer>(sdl, options);
        }
        // Attaching lets the engine's own steps draw with this renderer, so tests need only call
        // Step().
        SceneRenderer::Attach(renderer.get());
    }
    RgbaImage Frame(SceneRenderer::Options options = {}) {
        MakeRenderer(GetParam(), options);
        // EXPECT instead of ASSERT, here and in Pixels(), since ASSERT returns without a value and
        // cannot be used in a function that returns an image.
        EXPECT_TRUE(Engine::LoadFirstScene());
        Step();
        return Pixels();
    }
    RgbaImage Pixels() {
        RgbaImage image;
        EXPECT_TRUE(renderer->ReadPixels(image));
        return image;
    }
    // Both corners are included. Colours are written as 0xRRGGBBAA, so opaque red is 0xFF0000FF,
    // and only exact matches count: anti-aliased shades are left out.
    static int Count(const RgbaImage& image, uint32_t rgba, int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) n += image.At(x, y) == rgba;
        return n;
    }
    // 1 world unit = 400 / 12 pixels; world (x, z) lands at (100 + x u, 200 - z u).
    static constexpr float kUnit = 400.0f / 12.0f;
    // World (-1.5, 3), the middle of the disc, lands at about pixel (50, 100). World z grows
    // upwards on the screen while rows grow downwards, hence the minus in Py.
    static int Px(float x) { return static_cast<int>(100 + x * kUnit); }
    static int Py(float z) { return static_cast<int>(200 - z * kUnit); }

    // The fixture owns the surface and the SDL renderer and frees them by hand. The scene renderer
    // only borrows them.
    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<SceneRenderer> renderer;
};

TEST_P(SceneRendererTest, DrawsTheBoardAndTheCanvasOverIt) {
    RgbaImage image = Frame();
    ASSERT_EQ(image.width, 200);
    EXPECT_EQ(image.At(Px(-1.5f), Py(3)), 0xFF0000FFu) << "a filled red disc";
    // The point is 0.6 units, or 20 pixels, right of the middle, just outside a disc one unit
    // across.
    EXPECT_EQ(image.At(Px(-1.5f + 0.6f), Py(3)), 0x000000FFu) << "and only a disc";
    // Column 40 lies on the line, which runs from column 0 to 200 at row 200, but left of the
    // label's letters in the middle.
    EXPECT_EQ(image.At(40, 200), 0x00FF00FFu) << "the green line across the middle";
    EXPECT_EQ(image.At(100, 390), 0x0000FFFFu) << "the blue bar along the bottom";
    // The exact shapes depend on the font, so a modest number of pure white pixels is enough.
    EXPECT_GT(Count(image, 0xFFFFFFFFu, 55, 185, 145, 215), 20) << "the label's white glyphs";
    // The icon fills the 30 by 30 pixels of the top right corner, and this is its middle.
    EXPECT_EQ(image.At(185, 15), 0xFF00FFFFu) << "a placeholder for the missing picture";
    EXPECT_EQ(LoggedCount("Textures/missing.png"), 1);
}

TEST_P(SceneRendererTest, EdgesOfDiscsAndBoxesAreSmooth) {
    RgbaImage image = Frame();
    // Across the disc's left edge, from black to red: shades between the two.
    int shades = 0;
    // Runs from column 26, outside the disc, to its middle at column 50. The edge lies between
    // them at about column 33.
    for (int x = Px(-2.2f); x <= Px(-1.5f); ++x) {
        const uint32_t p = image.At(x, Py(3));
        shades += p != 0x000000FFu && p != 0xFF0000FFu;
    }
    EXPECT_GE(shades, 1) << "an anti-aliased edge";
    // The rounded box: its corner pixel is left out, its edges are full, its corner arc shaded.
    EXPECT_EQ(image.At(10, 10), 0x000000FFu);
    EXPECT_EQ(image.At(40, 10), 0xFFFFFFFFu);
    EXPECT_EQ(image.At(10, 30), 0xFFFFFFFFu);
    int arc = 0;
    // Walks diagonally in from the corner. The arc crosses this diagonal 12 * (1 - 0.707), about
    // 3.5 pixels in, so the shaded pixel is expected near (13, 13).
    for (int i = 0; i < 12; ++i) {
        const uint32_t p = image.At(10 + i, 10 + i);
        arc += p != 0x000000FFu && p != 0xFFFFFFFFu;
    }
    // SDL's own software renderer snaps vertices to whole pixels, which leaves curved fringes
    // ragged; accelerated renderers and the surface rasterizer keep them.
    if (GetParam() == Backend::Surface) {
        EXPECT_GE(arc, 1);
    }
}

TEST_P(SceneRendererTest, TheOverlayLayerDrawsOverTheCanvases) {
    RgbaImage image = Frame();
    // Both bursts sit behind the grey cover (rows 230 to 360); only the one on the overlay layer
    // shows through it.
    EXPECT_GT(Count(image, 0xFFFF00FFu, 100, 230, 199, 360), 10) << "the overlay burst";
    EXPECT_EQ(Count(image, 0x00FFFFFFu, 0, 230, 99, 360), 0) << "the world burst is covered";

    SceneRenderer::Options none;
    none.overlayLayer = "";
    MakeRenderer(GetParam(), none);
    // Draws directly instead of stepping, so the particles stay where they were and only the
    // options differ from the first frame.
    renderer->Draw();
    EXPECT_EQ(Count(Pixels(), 0xFFFF00FFu, 100, 230, 199, 360), 0) << "without an overlay layer";
}

TEST_P(SceneRendererTest, AMissingFontLogsOnceAndDrawsBoxes) {
    SceneRenderer::Options options;
    // Both weights point to the same missing file, so a single log line has to do for both fonts
    // and for all three frames run here.
    options.fontPath = options.boldFontPath = "/nonexistent/font.ttf";
    RgbaImage image = Frame(options);
    Step(2);
    EXPECT_EQ(LoggedCount("/nonexistent/font.ttf"), 1);
    // Filled boxes cover more than thin letters do, so the bound is higher than the one used for
    // real glyphs.
    EXPECT_GT(Count(image, 0xFFFFFFFFu, 55, 185, 145, 215), 100) << "boxes in place of glyphs";
}

// Sizes from data far beyond any screen (a text mesh scaled 1e30, a rope 1e30 thick, a label of
// two billion points) are clamped before they become whole pixels, where a float beyond int is
// undefined (the sanitizer build checks float-to-int conversions); the frame is drawn all the
// same.
TEST_P(SceneRendererTest, HugeSizesFromDataAreClampedBeforeBecomingPixels) {
    // Replaces the scene written by SetUp. This must come before Frame(), which loads it.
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
    // Two further frames, so that sizes kept from the first one are used again as well.
    Step(2);
    ASSERT_EQ(image.width, 200);
    EXPECT_GT(Count(image, 0xFFFFFFFFu, 0, 0, 199, 399), 1000)
        << "the label is drawn, at the largest size texts take";
}

// A rope whose material holds a skin in its occlusion slot wears the skin's bands along its
// length: where the picture is clear the rope keeps its colour, where it is opaque its colour
// covers the rope.
TEST_P(SceneRendererTest, ARopeSkinLaysItsBandsAlongTheRope) {
    // One band is two pixels long. The clear pixel is white too, so if its alpha were ignored the
    // whole rope would turn white and the count of red would fail.
    RgbaImage bands;
    bands.width = 2;
    bands.height = 1;
    bands.pixels = {255, 255, 255, 0, 255, 255, 255, 255};  // clear, then opaque white
    // The folder has to exist first, as WritePng fails when it cannot open the path.
    std::filesystem::create_directories(assetsDir / "Textures");
    ASSERT_TRUE(WritePng(assetsDir / "Textures" / "bands.png", bands, nullptr));
    WriteAsset("Resources/Textures/Bands.json",
               R"({"width": 2, "height": 1, "file": "Textures/bands.png"})");
    WriteAsset("Resources/Materials/Skinned.json",
               R"({"colors": {"_BaseColor": [1, 0, 0, 1]},
                   "textures": {"_OcclusionMap": {"asset": "Textures/Bands"}}})");
    WriteAsset("Scenes/Main.json", R"({"objects": [
      {"name": "Camera", "tag": "MainCamera", "position": [0, 20, 0], "rotation": [90, 0, 0],
       "components": [{"type": "Camera", "orthographic": true, "orthographicSize": 6, "backgroundColor": [0, 0, 0, 1]}]},
      {"name": "Board", "components": [{"type": "RopeSolver"}], "children": [
        {"name": "Rope", "components": [{"type": "Rope", "path": [[-3, 0.05, 0], [3, 0.05, 0]],
          "spacing": 0.1, "thickness": 0.3},
          {"type": "MeshRenderer", "sharedMaterials": [{"asset": "Materials/Skinned"}]}]}]}]})");
    RgbaImage image = Frame();
    // The strip is 7 rows high while the rope is 0.3 units, or 10 pixels, thick, and it stops half
    // a unit short of both ends. Edge shades and rope ends thus stay out of the counts.
    const int white = Count(image, 0xFFFFFFFFu, Px(-2.5f), Py(0) - 3, Px(2.5f), Py(0) + 3);
    const int red = Count(image, 0xFF0000FFu, Px(-2.5f), Py(0) - 3, Px(2.5f), Py(0) + 3);
    EXPECT_GT(white, 40) << "the opaque half of each band";
    EXPECT_GT(red, 40) << "the rope's own colour between them";
    // Along the middle of the rope the colour changes band by band: 6 units, 0.6 a band.
    int changes = 0;
    for (int x = Px(-2.5f); x < Px(2.5f); ++x)
        changes += (image.At(x, Py(0)) == 0xFFFFFFFFu) != (image.At(x + 1, Py(0)) == 0xFFFFFFFFu);
    EXPECT_GE(changes, 12);
}

// Goes through the changes that must make the prepared board stale, namely a material's colour, an
// object's position and the camera. A kept board that missed one of them would go on showing the
// old picture.
TEST_P(SceneRendererTest, TheStillBoardIsPreparedAgainOnlyWhenItChanges) {
    Frame();
    EXPECT_TRUE(renderer->stats().boardPrepared) << "the first frame";
    EXPECT_GT(renderer->stats().boardTriangles, 0u) << "the disc is part of the board";
    Step();
    EXPECT_FALSE(renderer->stats().boardPrepared) << "nothing moved";

    GameObject* disc = FindGameObject("Disc");
    // Only a value inside the material changes here, not the object or its transform, so watching
    // movement alone would miss it.
    disc->GetComponent<MeshRenderer>()->material()->SetColor("_BaseColor", Color(0, 0, 1, 1));
    Step();
    EXPECT_TRUE(renderer->stats().boardPrepared);
    EXPECT_EQ(Pixels().At(Px(-1.5f), Py(3)), 0x0000FFFFu) << "recoloured";

    disc->transform()->SetPosition({1.5f, 0, 3});
    Step();
    EXPECT_EQ(Pixels().At(Px(1.5f), Py(3)), 0x0000FFFFu) << "moved";
    // The old place must be background again, which shows that the board was redrawn and not
    // merely painted over.
    EXPECT_EQ(Pixels().At(Px(-1.5f), Py(3)), 0x000000FFu) << "and gone from where it was";

    // The camera moves right by as much as the disc did, so the disc now appears in the middle
    // column, where world x = 0 was before.
    FindGameObject("Camera")->transform()->SetPosition({1.5f, 20, 0});
    Step();
    EXPECT_EQ(Pixels().At(Px(0), Py(3)), 0x0000FFFFu) << "the view followed the camera";
}

// Compares each frame drawn over the kept board with one drawn from scratch in the same engine
// state. The line and the label change every time, and the two pictures must agree in every byte.
TEST_P(SceneRendererTest, AFrameOverTheKeptBoardMatchesOneDrawnAfresh) {
    Frame();
    GameObject* line = FindGameObject("Line");
    Text* label = FindGameObject("Label")->GetComponent<Text>();
    for (int frame = 0; frame < 6; ++frame) {
        // What moved or changed last frame must leave no trace over the board this frame.
        line->transform()->SetPosition({0, 0, static_cast<float>(frame) * 0.9f - 2});
        label->text = frame % 2 ? "HELLO" : "A LONGER TEXT";
        Step();
        // Neither the line nor the label belongs to the still board, so changing them must not
        // cause it to be prepared again.
        EXPECT_FALSE(renderer->stats().boardPrepared);
        const RgbaImage kept = Pixels();
        SceneRenderer::Options cold;
        cold.cacheStillBoard = false;
        // The second renderer gets a surface of its own, so it leaves the first one's picture
        // alone, and it is not attached, so steps keep drawing with the first.
        SDL_Surface* other =
            SDL_CreateRGBSurfaceWithFormat(0, 200, 400, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_Renderer* otherSdl =
            GetParam() == Backend::SdlRenderer ? SDL_CreateSoftwareRenderer(other) : nullptr;
        {
            auto fresh = otherSdl ? std::make_unique<SceneRenderer>(otherSdl, cold)
                                  : std::make_unique<SceneRenderer>(other, cold);
            // No step runs between the two pictures. Time and objects stand still, and any
            // difference comes from the kept board.
            fresh->Draw();
            RgbaImage image;
            ASSERT_TRUE(fresh->ReadPixels(image));
            size_t differing = 0;
            for (size_t i = 0; i < image.pixels.size(); ++i)
                differing += image.pixels[i] != kept.pixels[i];
            EXPECT_EQ(differing, 0u) << "frame " << frame;
        }
        // The scene renderer has already gone with the block above, so the SDL renderer and then
        // its surface can be released.
        if (otherSdl) SDL_DestroyRenderer(otherSdl);
        SDL_FreeSurface(other);
    }
}

TEST_P(SceneRendererTest, OnRequestDrawsOnlyTheFramesAskedFor) {
    Frame();
    const int drawn = renderer->lastDrawnFrame();
    EXPECT_EQ(drawn, Time::frameCount()) << "every frame by default";
    renderer->SetDrawPolicy(SceneRenderer::DrawPolicy::OnRequest);
    Step(3);
    EXPECT_EQ(renderer->lastDrawnFrame(), drawn);
    RgbaImage image;
    // Read delivers only a frame drawn in the current step. The older picture still held by the
    // renderer does not count.
    EXPECT_FALSE(FrameCapture::Read(image)) << "this frame was not drawn";

    FrameCapture::RequestFrame();  // between frames: for the next one
    EXPECT_TRUE(FrameCapture::requested());
    Step();
    // The request changes only whether a frame is drawn, not the policy, so the step after this
    // one is skipped again.
    EXPECT_EQ(renderer->lastDrawnFrame(), Time::frameCount());
    EXPECT_FALSE(FrameCapture::requested()) << "taken by the render phase";
    EXPECT_TRUE(FrameCapture::Read(image));
    EXPECT_EQ(image.At(Px(-1.5f), Py(3)), 0xFF0000FFu);
    Step();
    EXPECT_FALSE(FrameCapture::Read(image)) << "one request, one frame";
}

// A frame without a renderer must still use up the request. Otherwise it would wait and make a
// renderer attached later draw a frame that nobody asked it for.
TEST_P(SceneRendererTest, ARequestWithoutARendererDoesNotLinger) {
    FrameCapture::RequestFrame();
    ASSERT_TRUE(Engine::LoadFirstScene());
    Step();
    EXPECT_FALSE(FrameCapture::requested());
    MakeRenderer(GetParam());
    renderer->SetDrawPolicy(SceneRenderer::DrawPolicy::OnRequest);
    Step();
    // A new renderer reports -1 until it has drawn for the first time, so this shows that the
    // earlier request did not reach it.
    EXPECT_EQ(renderer->lastDrawnFrame(), -1);
}

INSTANTIATE_TEST_SUITE_P(Backends, SceneRendererTest,
                         ::testing::Values(Backend::Surface, Backend::SdlRenderer),
                         [](const auto& test) {
                             return test.param == Backend::Surface ? "Surface" : "SdlRenderer";
                         });

}  // namespace
