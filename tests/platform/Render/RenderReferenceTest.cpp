// Pictures of fixed scenes (tests/data/render/assets, written by make_scenes.py there) compared
// with the stored reference pictures (tests/data/render/<case>.png), so that a change that
// breaks drawing shows.
//
// Tolerance: a pixel differs when one of its channels is off by more than 2; a case passes while
// at most 0.1 % of its pixels differ. A failing case writes its picture as
// render-<case>-actual.png in the test's working directory.
//
// To change the references on purpose (after a change meant to change the look), run
//   QUORVANE_UPDATE_RENDER_REFERENCES=1 build/tests/quorvane_tests
//   --gtest_filter='*RenderReference*'
// and look at the new pictures before committing them.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/Camera/Screen.h"
#include "platform/Render/SceneRenderer.h"
#include "support/EngineTest.h"

namespace {

constexpr int kChannelTolerance = 2;
constexpr double kPixelShare = 0.001;

const std::filesystem::path kData = std::filesystem::path(QUORVANE_TEST_DATA_DIR) / "render";

struct ReferenceCase {
    const char* name;
    const char* scene;
    int width, height;
};

class RenderReference : public EngineTest, public ::testing::WithParamInterface<ReferenceCase> {
protected:
    RgbaImage Draw(const ReferenceCase& c) {
        UseTempAssets();
        std::filesystem::copy(kData / "assets", assetsDir,
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        WriteAsset("build.json",
                   std::string(R"({"scenes": ["Assets/Scenes/)") + c.scene + R"(.json"]})");
        Restart();
        Screen::SetResolution(c.width, c.height);
        SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormat(0, c.width, c.height, 32, SDL_PIXELFORMAT_RGBA32);
        RgbaImage image;
        {
            SceneRenderer renderer(surface);
            SceneRenderer::Attach(&renderer);
            EXPECT_TRUE(Engine::LoadFirstScene());
            Step();
            EXPECT_TRUE(renderer.ReadPixels(image));
        }
        SDL_FreeSurface(surface);
        return image;
    }
};

TEST_P(RenderReference, MatchesTheStoredPicture) {
    const ReferenceCase c = GetParam();
    const RgbaImage image = Draw(c);
    ASSERT_EQ(image.width, c.width);
    const std::filesystem::path reference = kData / (std::string(c.name) + ".png");
    std::string error;
    const char* update = std::getenv("QUORVANE_UPDATE_RENDER_REFERENCES");
    if (update && std::string(update) == "1") {
        ASSERT_TRUE(WritePng(reference, image, &error)) << error;
        std::printf("updated %s\n", reference.c_str());
        return;
    }
    RgbaImage expected;
    ASSERT_TRUE(ReadPng(reference, expected, &error))
        << error << " (QUORVANE_UPDATE_RENDER_REFERENCES=1 makes it)";
    ASSERT_EQ(expected.width, image.width);
    ASSERT_EQ(expected.height, image.height);
    size_t differing = 0;
    int worst = 0;
    for (size_t i = 0; i < image.pixels.size(); i += 4) {
        int off = 0;
        for (size_t k = 0; k < 4; ++k)
            off = std::max(off, std::abs(image.pixels[i + k] - expected.pixels[i + k]));
        differing += off > kChannelTolerance;
        worst = std::max(worst, off);
    }
    const auto allowed =
        static_cast<size_t>(kPixelShare * static_cast<double>(image.width * image.height));
    if (differing > allowed) {
        const std::string actual = std::string("render-") + c.name + "-actual.png";
        WritePng(actual, image, &error);
        ADD_FAILURE() << differing << " pixels differ (at most " << allowed << " may), by up to "
                      << worst << "; this run's picture is " << std::filesystem::absolute(actual);
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, RenderReference,
                         ::testing::Values(ReferenceCase{"board_4x6", "Board 4x6", 540, 960},
                                           ReferenceCase{"board_6x8_tall", "Board 6x8", 720, 1600},
                                           ReferenceCase{"canvas", "Canvas", 540, 960},
                                           ReferenceCase{"solids", "Solids", 540, 960}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
