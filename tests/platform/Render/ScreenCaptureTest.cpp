// The renderer's frame read back into a texture through ScreenCapture, and its PNG, against
// the frame itself.
#include <SDL.h>
#include <gtest/gtest.h>

#include <fstream>

#include "platform/Camera/Screen.h"
#include "platform/Presentation/ImageConversion.h"
#include "platform/Presentation/ScreenCapture.h"
#include "platform/Presentation/Texture2D.h"
#include "platform/Render/FrameCapture.h"
#include "platform/Render/SceneRenderer.h"
#include "platform/UI/Canvas.h"
#include "platform/UI/Graphic.h"
#include "platform/UI/RectTransform.h"
#include "support/EngineTest.h"

namespace {

// Draws one known frame and compares what a texture copies out of it: the whole screen, a
// rectangle that only partly overlaps screen and texture, and nothing once the renderer is
// detached. SetUp attaches the renderer, loads the scene and steps once, so a frame exists before
// a test body runs. Screen and surface are both 120 by 200, so the sizes in the scene can be read
// as pixels. Texture rows count from the bottom, while the renderer's own image counts from the
// top.
class ScreenCaptureTest : public EngineTest {
protected:
    static constexpr int kWidth = 120, kHeight = 200;

    void SetUp() override {
        EngineTest::SetUp();
        UseTempAssets();
        WriteAsset("build.json", R"({"scenes": ["Assets/Scenes/Main.json"]})");
        // A blue bar along the bottom and a red square in the top-left corner.
        WriteAsset("Scenes/Main.json", R"({"objects": [
          {"name": "Camera", "tag": "MainCamera", "position": [0, 20, 0], "rotation": [90, 0, 0],
           "components": [{"type": "Camera", "orthographic": true, "backgroundColor": [0, 0, 0, 1]}]},
          {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
            {"name": "Bar", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0], "sizeDelta": [0, 20]},
              {"type": "Image", "color": [0, 0, 1, 1]}]},
            {"name": "Corner", "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "sizeDelta": [30, 30]},
              {"type": "Image", "color": [1, 0, 0, 1]}]}]}]})");
        Restart();
        Screen::SetResolution(kWidth, kHeight);
        surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
        target = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(target, nullptr);
        renderer = std::make_unique<SceneRenderer>(target);
        SceneRenderer::Attach(renderer.get());
        ASSERT_TRUE(Engine::LoadFirstScene());
        Step();
    }
    void TearDown() override {
        // Detach first, then destroy in reverse order of creation, because the SDL renderer draws
        // into the surface. TearDown also runs after a failed assertion in SetUp, so either
        // pointer may still be null.
        SceneRenderer::Attach(nullptr);
        renderer.reset();
        if (target) SDL_DestroyRenderer(target);
        if (surface) SDL_FreeSurface(surface);
        EngineTest::TearDown();
    }
    SDL_Surface* surface = nullptr;
    SDL_Renderer* target = nullptr;
    std::unique_ptr<SceneRenderer> renderer;
};

TEST_F(ScreenCaptureTest, TheWholeScreenReadsWithItsBottomRowFirstAndEncodesAsTheFrameLooks) {
    Texture2D shot(kWidth, kHeight, TextureFormat::RGB24, false);
    shot.ReadPixels(Rect(0, 0, kWidth, kHeight), 0, 0);
    shot.Apply();
    EXPECT_EQ(shot.GetPixel(60, 5), Color32(0, 0, 255, 255)) << "row 0 is the bottom";
    EXPECT_EQ(shot.GetPixel(5, kHeight - 5), Color32(255, 0, 0, 255));
    EXPECT_EQ(shot.GetPixel(60, 100), Color32(0, 0, 0, 255));
    EXPECT_EQ(shot.GetRawTextureData().size(), size_t{kWidth} * kHeight * 3) << "no alpha";

    const std::vector<uint8_t> png = ImageConversion::EncodeToPNG(shot);
    ASSERT_GT(png.size(), 8u);
    // The signature takes 8 bytes, the first chunk's length and type 8 more, width and height
    // another 8, and the bit depth byte 24, which puts the colour type at byte 25.
    EXPECT_EQ(png[25], 2) << "PNG colour type 2: RGB without alpha";
    const auto file = dataDir / "shot.png";
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    RgbaImage decoded, frame;
    ASSERT_TRUE(ReadPng(file, decoded, nullptr));
    ASSERT_TRUE(renderer->ReadPixels(frame));
    EXPECT_EQ(decoded.width, frame.width);
    EXPECT_EQ(decoded.height, frame.height);
    EXPECT_EQ(decoded.pixels, frame.pixels) << "the frame is opaque, so RGB is everything";
}

// A renderer drawing on its own surface lends the capture its pixels rather than copying the
// frame: the texture must read the same as the frame's copy, row by row.
TEST_F(ScreenCaptureTest, ARendererOnItsOwnSurfaceIsReadInPlaceAsTheFrameLooks) {
    SDL_Surface* own =
        SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SceneRenderer::SurfaceFormat());
    ASSERT_NE(own, nullptr);
    auto onSurface = std::make_unique<SceneRenderer>(own);
    SceneRenderer::Attach(onSurface.get());
    ScreenCapture::RequestFrame();
    Step();
    Texture2D shot(kWidth, kHeight, TextureFormat::RGBA32, false);
    shot.ReadPixels(Rect(0, 0, kWidth, kHeight), 0, 0);
    RgbaImage frame;
    ASSERT_TRUE(onSurface->ReadPixels(frame));
    int wrong = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const uint8_t* p = &frame.pixels[(static_cast<size_t>(kHeight - 1 - y) * kWidth +
                                              static_cast<size_t>(x)) *
                                             4];
            if (shot.GetPixel(x, y) != Color32(p[0], p[1], p[2], p[3])) ++wrong;
        }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(shot.GetPixel(5, kHeight - 5), Color32(255, 0, 0, 255));
    SceneRenderer::Attach(renderer.get());
    onSurface.reset();
    SDL_FreeSurface(own);
}

TEST_F(ScreenCaptureTest, APartReadsToItsPlaceAndWhatFallsOutsideIsSkipped) {
    Texture2D part(40, 40, TextureFormat::RGBA32, false);
    // A colour found nowhere in the scene, so a pixel that was skipped can be told from one
    // overwritten with black.
    part.SetPixel(0, 0, Color32(9, 9, 9, 9));
    // From 10 px left of the screen's left edge: the first 10 columns have no source.
    part.ReadPixels(Rect(-10, 10, 40, 40), 0, 0);
    EXPECT_EQ(part.GetPixel(0, 0), Color32(9, 9, 9, 9)) << "no source: unchanged";
    EXPECT_EQ(part.GetPixel(10, 0), Color32(0, 0, 255, 255)) << "screen (0, 10): the bar";
    EXPECT_EQ(part.GetPixel(10, 10), Color32(0, 0, 0, 255)) << "screen (0, 20): above it";
    // The top of the screen into the texture's top-right corner, part of it beyond the texture.
    part.ReadPixels(Rect(0, kHeight - 10, 30, 10), 30, 30);
    // Texture (39, 39) lies 9 right of and 9 above the destination (30, 30), so it takes screen
    // (9, 199), inside the red square. Only 10 of the 30 source columns fit.
    EXPECT_EQ(part.GetPixel(39, 39), Color32(255, 0, 0, 255));
    // Still black from the first read, which put screen (19, 49) here.
    EXPECT_EQ(part.GetPixel(29, 39), Color32(0, 0, 0, 255)) << "left of the destination";
}

TEST_F(ScreenCaptureTest, WithoutARendererNothingIsReadAndThatIsReported) {
    SceneRenderer::Attach(nullptr);
    Texture2D shot(kWidth, kHeight, TextureFormat::RGB24, false);
    shot.ReadPixels(Rect(0, 0, kWidth, kHeight), 0, 0);
    // A drawn frame would give blue here, as row 5 lies inside the 20 pixel bar.
    EXPECT_EQ(shot.GetPixel(60, 5), Color32(0, 0, 0, 255));
    EXPECT_TRUE(Logged("Texture2D.ReadPixels: this frame was not drawn"));
}

// A native view (an SDK's screen on a phone) lies above the game's surface: the screen shows it
// over everything, whatever its order, while the game's own capture of a frame drawn for it holds
// only the game; a frame drawn with one but not for a capture is not the game's to read.
TEST_F(ScreenCaptureTest, NativeViewsAreOnTheScreenButNotInTheGamesCapture) {
    GameObject* view = GameObject::Create("Native View");
    auto* rect = view->AddComponent<RectTransform>();
    auto* canvas = view->AddComponent<Canvas>();
    canvas->nativeView = true;
    canvas->sortingOrder = -5;  // below the game's canvas by order, above it all the same
    GameObject* fill = GameObject::Create("Fill");
    auto* fillRect = fill->AddComponent<RectTransform>();
    fillRect->SetParent(rect, false);
    fillRect->SetAnchorMin({0, 0});
    fillRect->SetAnchorMax({1, 1});
    fillRect->SetSizeDelta({0, 0});
    fill->AddComponent<Image>()->color = Color(0, 1, 0, 1);

    SDL_Surface* own =
        SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(own, nullptr);
    auto onSurface = std::make_unique<SceneRenderer>(own);
    for (SceneRenderer* drawing : {renderer.get(), onSurface.get()}) {
        SCOPED_TRACE(drawing == renderer.get() ? "through an SDL renderer" : "on a surface");
        SceneRenderer::Attach(drawing);
        Step();
        const size_t kept = drawing->keptPictureCount();
        ScreenCapture::RequestFrame();
        Step();
        EXPECT_EQ(drawing->keptPictureCount(), kept + 1) << "the game's picture, for the capture";
        RgbaImage screen;
        ASSERT_TRUE(drawing->ReadPixels(screen));
        const auto at = [&](int x, int yFromTop) {
            const size_t i = (static_cast<size_t>(yFromTop) * kWidth + static_cast<size_t>(x)) * 4;
            return Color32(screen.pixels[i], screen.pixels[i + 1], screen.pixels[i + 2], 255);
        };
        EXPECT_EQ(at(5, 5), Color32(0, 255, 0, 255)) << "over the game's red corner";
        EXPECT_EQ(at(60, kHeight - 5), Color32(0, 255, 0, 255)) << "over the blue bar";

        Texture2D shot(kWidth, kHeight, TextureFormat::RGB24, false);
        shot.ReadPixels(Rect(0, 0, kWidth, kHeight), 0, 0);
        EXPECT_EQ(shot.GetPixel(60, 5), Color32(0, 0, 255, 255)) << "the game's bar";
        EXPECT_EQ(shot.GetPixel(5, kHeight - 5), Color32(255, 0, 0, 255));
        EXPECT_EQ(shot.GetPixel(60, 100), Color32(0, 0, 0, 255));

        LogCapture::Clear();
        Step();  // drawn, as a window draws every frame, but not for a capture
        RgbaImage game;
        EXPECT_FALSE(FrameCapture::Read(game));
        EXPECT_EQ(drawing->keptPictureCount(), kept) << "let go once the next frame is drawn";
        view->SetActive(false);
        Step();
        EXPECT_TRUE(FrameCapture::Read(game)) << "without a native view, every drawn frame";
        view->SetActive(true);
    }
    SceneRenderer::Attach(renderer.get());
    onSurface.reset();
    SDL_FreeSurface(own);
}

}  // namespace
