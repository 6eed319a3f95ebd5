// The headless front end: the screenshot shows the run's last frame whether frames were drawn
// along the way or only at the end, and a run that steps no frame still has one to show.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "FrontEnd.h"
#include "platform/Render/Png.h"

namespace {

// Runs the game headless through RunGame into a temporary folder and reads back the PNG that the
// run wrote. Shot is the path the fixture's tests share: it fixes the size and seed, checks the
// exit status and returns the image, so two calls differ only in frame count and drawing mode.
// Each name gets its own data folder, which keeps progress saved by one run from changing the
// picture of the next. The option itself is tested apart, without a run.
class FrontEndScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The random suffix keeps test processes that run at the same time out of each other's
        // folder.
        std::mt19937_64 random(std::random_device{}());
        dir = std::filesystem::temp_directory_path() /
              ("quorvane-frontend-" + std::to_string(random() % 1000000000ULL));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    RgbaImage Shot(int frames, bool everyFrame, const std::string& name) {
        FrontEndOptions o;
        o.headless = true;
        o.frames = frames;
        o.drawEveryFrame = everyFrame;
        o.dataDir = (dir / (name + "-data")).string();
        o.screenshot = (dir / (name + ".png")).string();
        o.width = 270;
        o.height = 480;
        o.seed = 5;
        // EXPECT, because the ASSERT macros return void and cannot stand in a function that
        // returns an image. A failed run therefore still returns one, and callers assert its size
        // before they look at pixels.
        EXPECT_EQ(RunGame(o), 0);
        RgbaImage image;
        std::string error;
        EXPECT_TRUE(ReadPng(o.screenshot, image, &error)) << error;
        return image;
    }
    std::filesystem::path dir;
};

TEST_F(FrontEndScreenshotTest, TheScreenshotIsTheLastFrameHoweverOftenFramesWereDrawn) {
    const RgbaImage once = Shot(90, false, "once");
    const RgbaImage always = Shot(90, true, "always");
    ASSERT_EQ(once.width, 270);
    ASSERT_EQ(once.height, 480);
    EXPECT_EQ(once.pixels, always.pixels);
    // The board is there, not a cleared frame.
    size_t distinct = 0;
    // Starts at byte 4, the second pixel, since pixel 0 is the reference: a frame of one colour
    // counts 0.
    for (size_t i = 4; i < once.pixels.size(); i += 4)
        distinct += std::equal(once.pixels.begin() + static_cast<long>(i),
                               once.pixels.begin() + static_cast<long>(i) + 4, once.pixels.begin())
                        ? 0
                        : 1;
    // 270 x 480 pixels at 4 bytes are 518400 bytes, so more than 12960 pixels, a tenth of the
    // picture, must differ from the first.
    EXPECT_GT(distinct, once.pixels.size() / 40);
}

TEST_F(FrontEndScreenshotTest, ARunWithoutFramesStillShowsTheLoadedScene) {
    const RgbaImage image = Shot(0, false, "none");
    ASSERT_EQ(image.width, 270);
    EXPECT_NE(image.At(135, 240) & 0xFF, 0u) << "drawn, opaque";
}

TEST(FrontEndOptions, DrawEveryFrameIsAnOption) {
    const char* argv[] = {"quorvane", "--headless", "--draw-every-frame"};
    FrontEndOptions o;
    EXPECT_EQ(ParseCommandLine(3, const_cast<char**>(argv), o), 0);
    EXPECT_TRUE(o.drawEveryFrame);
    const char* help[] = {"quorvane", "--help"};
    FrontEndOptions shown;
    ::testing::internal::CaptureStdout();
    ParseCommandLine(2, const_cast<char**>(help), shown);
    EXPECT_NE(::testing::internal::GetCapturedStdout().find("--draw-every-frame"),
              std::string::npos)
        << "the option list names it";
}

}  // namespace
