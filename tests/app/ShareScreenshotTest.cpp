// The share on the shipped main scene, drawn off-screen as the headless front end draws it: the
// picture handed to the plug-in is the frame the share started in, as a screenshot of it shows.
#include <SDL.h>
#include <gtest/gtest.h>

#include <fstream>

#include "Services/NativeActivity.h"
#include "Services/SocialService.h"
#include "platform/Camera/Screen.h"
#include "platform/Core/Application.h"
#include "platform/Core/Time.h"
#include "platform/Render/SceneRenderer.h"
#include "platform/Scene/SceneManager.h"
#include "platform/Services/DesktopAdMediation.h"
#include "platform/UI/RectTransform.h"
#include "support/EngineTest.h"
#include "support/SharedPictures.h"

namespace {

using test_support::SharedPictures;

// Shares from the loaded main scene and compares the picture file that comes out with the
// renderer's own pixels of the same frame. The fixture draws into a memory surface and attaches
// its renderer before a test loads the scene. Each test then calls Share, steps one frame and
// reads both pictures before stepping again, since a further step would move the game on and leave
// two different frames to compare.
class ShareScreenshotTest : public EngineTest {
protected:
    static constexpr int kWidth = 540, kHeight = 960;

    void SetUp() override {
        EngineTest::SetUp();
        Application::SetBatchMode(true);
        Screen::SetResolution(kWidth, kHeight);
        surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
        target = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(target, nullptr);
        renderer = std::make_unique<SceneRenderer>(target);
        renderer->SetDrawPolicy(SceneRenderer::DrawPolicy::OnRequest);  // as headless runs draw
        SceneRenderer::Attach(renderer.get());
    }
    void TearDown() override {
        // Undone in the reverse order of SetUp: the engine lets go of the renderer before it is
        // destroyed, and the SDL renderer goes before the surface it draws on. The null checks
        // matter because TearDown also runs when the assertion in SetUp fails.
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

TEST_F(ShareScreenshotTest, TheSharedPictureIsTheScreenshotOfItsFrameAfterThreeReloads) {
    ASSERT_TRUE(Engine::LoadFirstScene());
    Step(8);
    for (int reload = 0; reload < 3; ++reload) {
        SceneManager::LoadScene(0);
        Step(4);
    }
    // A handler left behind by each load would make this 4: the first load and three reloads.
    EXPECT_EQ(NativeActivity::OnPermissionGranted.count(), 1) << "one live subscription";
    ASSERT_TRUE(SocialService::Instance);

    SocialService::Instance->Share(true);
    Step(1, 1.0f / 60);  // the frame the share starts in; the picture is taken at its end
    const auto shared = SharedPictures();
    ASSERT_EQ(shared.size(), 1u);
    // What `--screenshot` writes of this frame.
    RgbaImage frame;
    ASSERT_TRUE(renderer->ReadPixels(frame));
    // The frame goes through a PNG file and back, so both pictures are compared as decoded files.
    const auto screenshot = dataDir / "screenshot.png";
    ASSERT_TRUE(WritePng(screenshot, frame, nullptr));

    RgbaImage picture, shot;
    ASSERT_TRUE(ReadPng(shared[0], picture, nullptr));
    ASSERT_TRUE(ReadPng(screenshot, shot, nullptr));
    // The loop below indexes both pictures by the first one's length, so the sizes must agree
    // first.
    ASSERT_EQ(picture.width, kWidth);
    ASSERT_EQ(picture.height, kHeight);
    ASSERT_EQ(shot.width, kWidth);
    ASSERT_EQ(shot.height, kHeight);
    int differing = 0, lit = 0;
    // Four bytes to a pixel. Differences are counted by channel, so a pixel off in red and blue
    // adds 2, while lit grows by at most 1 a pixel.
    for (size_t i = 0; i < picture.pixels.size(); i += 4) {
        for (size_t c = 0; c < 3; ++c) differing += picture.pixels[i + c] != shot.pixels[i + c];
        lit += picture.pixels[i] + picture.pixels[i + 1] + picture.pixels[i + 2] > 0;
    }
    EXPECT_EQ(differing, 0) << "equal in red, green and blue";
    EXPECT_GT(lit, kWidth * kHeight / 2) << "the game was drawn, not a black picture";
    // No step has run since the share's frame, so an earlier draw would show a lower number here.
    EXPECT_EQ(renderer->lastDrawnFrame(), Time::frameCount()) << "drawn for the share";
    // Alpha, left out of the comparison above, must be opaque throughout.
    for (size_t i = 3; i < picture.pixels.size(); i += 4) ASSERT_EQ(picture.pixels[i], 255);

    std::filesystem::path note = shared[0];
    note.replace_extension(".txt");
    std::ifstream in(note);
    // A note that could not be opened reads as an empty string and fails here.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}),
              "#QuorvaneGame\nHey!! Download this awesome game now!! #QuorvaneGame\n");
    // Further frames would bring out a late or repeated picture.
    Step(30);
    EXPECT_EQ(SharedPictures().size(), 1u) << "one share, one picture";
}

// On a phone the banner is a native view above the game's surface: the screen shows it, the
// game's own screenshot does not.
TEST_F(ShareScreenshotTest, TheSharedPictureLeavesOutTheBannerThatTheScreenShows) {
    ASSERT_TRUE(Engine::LoadFirstScene());
    auto& ads = dynamic_cast<DesktopAdMediation&>(AdMediation::Current());
    // Up to 80 steps of 0.125 s give 10 s, enough to pass the 6-s stage.
    ASSERT_TRUE(StepUntil([&] { return ads.bannerVisible(); }, 80, 0.125f)) << "the 6-s stage";
    Step(4);  // its creative in place
    ASSERT_TRUE(SocialService::Instance);
    SocialService::Instance->Share(true);
    Step(1, 1.0f / 60);
    const auto shared = SharedPictures();
    ASSERT_EQ(shared.size(), 1u);
    RgbaImage picture, screen;
    ASSERT_TRUE(ReadPng(shared[0], picture, nullptr));
    ASSERT_TRUE(renderer->ReadPixels(screen)) << "the frame as the screen shows it";
    ASSERT_EQ(picture.pixels.size(), screen.pixels.size());

    auto* strip = dynamic_cast<RectTransform*>(ads.bannerView()->transform()->Find("Strip"));
    const Rect area = strip->screenRect();  // from the bottom
    // Image rows count from the top: a strip reaching up to 100 gives 860, so rows 860 to 959
    // count as inside.
    const int top = kHeight - static_cast<int>(area.yMax());
    ASSERT_GT(area.height, 40.0f);
    int differingAbove = 0, differingInside = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const size_t i = (static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 4;
            const bool differs = picture.pixels[i] != screen.pixels[i] ||
                                 picture.pixels[i + 1] != screen.pixels[i + 1] ||
                                 picture.pixels[i + 2] != screen.pixels[i + 2];
            (y < top ? differingAbove : differingInside) += differs ? 1 : 0;
        }
    EXPECT_EQ(differingAbove, 0) << "the game itself is the same picture";
    // Half the area is enough, as banner and game may share colours in places; with top at 860
    // that is more than 27000 pixels.
    EXPECT_GT(differingInside, kWidth * (kHeight - top) / 2) << "where the banner lies, the game";
}

}  // namespace
