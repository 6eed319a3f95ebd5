// The renderer's fonts: one open font a face serves every size exactly as a font opened at that
// size would (a font opened for each size a zoom passes through holds its tables, 180 KiB each),
// a face not drawn with for a while is closed, and a bold face that cannot be opened borrows the
// regular one without ever closing it twice.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/Render/SceneRenderer.h"
#include "platform/Render/TextCache.h"
#include "support/EngineTest.h"

namespace {

class TextCacheTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
        target = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(target, nullptr);
    }
    void TearDown() override {
        if (target) SDL_DestroyRenderer(target);
        if (surface) SDL_FreeSurface(surface);
        EngineTest::TearDown();
    }
    std::unique_ptr<TextCache> Cache(
        const std::string& bold = SceneRenderer::Options().boldFontPath) {
        return std::make_unique<TextCache>(target, SceneRenderer::Options().fontPath, bold);
    }
    // Frames of which each draws `line` (nothing when empty) in the regular face at 24 px.
    static void Frames(TextCache& cache, int frames, const char* line = "") {
        for (int i = 0; i < frames; ++i) {
            if (*line) cache.Get(false, 24, line);
            cache.EndFrame();
        }
    }
    SDL_Surface* surface = nullptr;
    SDL_Renderer* target = nullptr;
};

TEST_F(TextCacheTest, OneFaceServesEverySizeAsAFontOpenAtThatSizeWould) {
    // What a font opened at one size makes of the title (sizes the ladder keeps as they are).
    struct Drawn {
        int width = 0, height = 0, measured = 0, lineHeight = 0;
        std::vector<uint8_t> coverage;
    };
    auto drawn = [](TextCache& cache, int size) {
        Drawn d;
        const TextCache::Line line = cache.Get(true, size, "LEVEL COMPLETE!");
        d.width = line.width;
        d.height = line.height;
        if (line.coverage)
            d.coverage.assign(line.coverage,
                              line.coverage + static_cast<size_t>(line.width * line.height));
        d.measured = cache.Measure(true, size, "LEVEL COMPLETE!");
        d.lineHeight = cache.LineHeight(true, size);
        return d;
    };
    auto cache = Cache();  // opens the font library too
    const std::vector<int> sizes = {4, 11, 24, 31, 60, 192};
    std::vector<Drawn> alone;
    for (int size : sizes) {
        TTF_Font* font = TTF_OpenFont(SceneRenderer::Options().boldFontPath.c_str(), size);
        ASSERT_NE(font, nullptr);
        Drawn d;
        int h = 0;
        TTF_SizeUTF8(font, "LEVEL COMPLETE!", &d.measured, &h);
        d.lineHeight = TTF_FontLineSkip(font);
        SDL_Surface* s = TTF_RenderUTF8_Blended(font, "LEVEL COMPLETE!", {255, 255, 255, 255});
        ASSERT_NE(s, nullptr);
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(s);
        ASSERT_NE(rgba, nullptr);
        d.width = rgba->w;
        d.height = rgba->h;
        for (int y = 0; y < rgba->h; ++y)
            for (int x = 0; x < rgba->w; ++x)
                d.coverage.push_back(
                    static_cast<const uint8_t*>(rgba->pixels)[y * rgba->pitch + x * 4 + 3]);
        SDL_FreeSurface(rgba);
        TTF_CloseFont(font);
        alone.push_back(std::move(d));
    }

    int play = 0, h = 0;
    TTF_Font* regular = TTF_OpenFont(SceneRenderer::Options().fontPath.c_str(), 18);
    ASSERT_NE(regular, nullptr);
    TTF_SizeUTF8(regular, "PLAY", &play, &h);
    TTF_CloseFont(regular);

    // A title zooming through every size while the screen's own texts keep theirs, each frame
    // asking for sizes in turn.
    for (int frame = 0; frame < 2; ++frame)
        for (size_t i = 0; i < sizes.size(); ++i) {
            ASSERT_EQ(cache->Measure(false, 18, "PLAY"), play);
            const Drawn d = drawn(*cache, sizes[i]);
            EXPECT_EQ(d.width, alone[i].width) << sizes[i];
            EXPECT_EQ(d.height, alone[i].height) << sizes[i];
            EXPECT_EQ(d.measured, alone[i].measured) << sizes[i];
            EXPECT_EQ(d.lineHeight, alone[i].lineHeight) << sizes[i];
            EXPECT_TRUE(d.coverage == alone[i].coverage) << sizes[i];
            EXPECT_LE(cache->fontCount(), 2u) << "one face each, whatever the sizes";
            cache->EndFrame();
        }
    for (int size = 4; size <= 200; size += 2) {
        ASSERT_NE(cache->Get(true, size, "LEVEL COMPLETE!").coverage, nullptr) << size;
        cache->EndFrame();
    }
    EXPECT_EQ(cache->fontCount(), 2u);

    // Nothing drawn for a while lets the faces go (the widths kept too); a closed face opens
    // again and measures and draws as it did.
    Frames(*cache, 300);
    EXPECT_EQ(cache->fontCount(), 0u);
    EXPECT_EQ(cache->Measure(true, 192, "LEVEL COMPLETE!"), alone.back().measured);
    const Drawn again = drawn(*cache, 31);
    EXPECT_EQ(again.width, alone[3].width);
    EXPECT_TRUE(again.coverage == alone[3].coverage);
    EXPECT_FALSE(Logged("error:"));
}

TEST_F(TextCacheTest, ABoldFaceThatCannotBeOpenedUsesTheRegularOneUntilTheEnd) {
    auto cache = Cache("/nonexistent/Bold.ttf");
    const int regular = cache->Measure(false, 24, "WWWW");
    ASSERT_GT(regular, 0);
    EXPECT_EQ(cache->Measure(true, 24, "WWWW"), regular);
    // Bold text alone keeps the borrowed regular face open; then nothing is drawn for a while
    // and both are let go, and bold text comes back.
    for (int i = 0; i < 300; ++i) {
        ASSERT_NE(cache->Get(true, 24, "bold " + std::to_string(i % 3)).coverage, nullptr);
        cache->EndFrame();
    }
    Frames(*cache, 300);
    EXPECT_NE(cache->Get(true, 24, "bold").coverage, nullptr);
    EXPECT_EQ(cache->Measure(true, 24, "WWWW"), regular);
    cache.reset();  // closes each font once
    EXPECT_FALSE(Logged("error:")) << "the regular face stands in without a complaint";
}

}  // namespace
