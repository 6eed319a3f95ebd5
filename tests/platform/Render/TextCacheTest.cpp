// The renderer's fonts: at most a few dozen open, one not drawn with for a while is closed (a font
// keeps every glyph it has drawn, so fonts kept for each size a zoom passed through would grow for
// the whole run), and a bold face that cannot be opened borrows the regular one without ever
// closing it twice.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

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

TEST_F(TextCacheTest, FontsOfSizesNoLongerDrawnAreClosed) {
    auto cache = Cache();
    // A title zooming in passes through every size, then stays at 24 px.
    for (int size = 4; size <= 200; size += 2) {
        ASSERT_NE(cache->Get(true, size, "LEVEL COMPLETE!").coverage, nullptr) << size;
        ASSERT_LE(cache->fontCount(), 24u) << "the sizes passed longest ago close as it goes";
        cache->EndFrame();
    }
    Frames(*cache, 300, "LEVEL COMPLETE!");
    // The line's picture is kept while it is drawn, so not even its own font has to stay open.
    EXPECT_LE(cache->fontCount(), 1u) << "the fonts of the sizes passed are closed";

    // A closed size opens again when it is drawn again, and measures as it did.
    const int wide = cache->Measure(true, 200, "LEVEL COMPLETE!");
    const TextCache::Line again = cache->Get(true, 200, "LEVEL COMPLETE!");
    ASSERT_NE(again.coverage, nullptr);
    EXPECT_EQ(again.width, wide);
    EXPECT_FALSE(Logged("error:"));
}

TEST_F(TextCacheTest, AFrameThatDrawsWithManySizesKeepsEveryOneOpenUntilItEnds) {
    auto cache = Cache();
    // A caller may hold a font of this frame while it asks for the next one.
    for (int size = 4; size <= 32; ++size) ASSERT_NE(cache->Font(false, size), nullptr);
    EXPECT_EQ(cache->fontCount(), 29u);
    cache->EndFrame();
    ASSERT_NE(cache->Font(false, 60), nullptr);
    EXPECT_EQ(cache->fontCount(), 24u) << "the next frame closes what no one holds any more";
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
