// The shipped screens as the front end draws them (with the project's render settings): a screen
// opened over another keeps everything of the one below under it.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "Controller/Controller.h"
#include "Controller/UIController.h"
#include "platform/Camera/Screen.h"
#include "platform/Prefs/PlayerPrefs.h"
#include "platform/Presentation/ParticleSystem.h"
#include "platform/Render/RenderOptions.h"
#include "platform/Render/SceneRenderer.h"
#include "platform/UI/RectTransform.h"
#include "support/ShippedSceneTest.h"

namespace {

using test_support::kPlayFrame;

class ScreensDrawnTest : public ShippedSceneTest {
protected:
    void TearDown() override {
        Detach();
        ShippedSceneTest::TearDown();
    }
    void Attach(int width, int height) {
        Screen::SetResolution(width, height);
        surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(surface, nullptr);
        renderer = std::make_unique<SceneRenderer>(surface, RenderOptions::Read());
        SceneRenderer::Attach(renderer.get());
    }
    void Detach() {
        SceneRenderer::Attach(nullptr);
        renderer.reset();
        if (surface) SDL_FreeSurface(surface);
        surface = nullptr;
    }
    RgbaImage Draw() {
        renderer->Draw();
        RgbaImage image;
        EXPECT_TRUE(renderer->ReadPixels(image));
        return image;
    }
    // Pixels of `image` that differ from `other` inside `area` (screen pixels from the bottom
    // left), `inset` pixels in from its edges.
    static int Differing(const RgbaImage& image, const RgbaImage& other, Rect area, int inset) {
        int count = 0;
        for (int y = static_cast<int>(area.yMin()) + inset;
             y < static_cast<int>(area.yMax()) - inset; ++y)
            for (int x = static_cast<int>(area.xMin()) + inset;
                 x < static_cast<int>(area.xMax()) - inset; ++x)
                count += image.At(x, image.height - 1 - y) != other.At(x, other.height - 1 - y);
        return count;
    }

    SDL_Surface* surface = nullptr;
    std::unique_ptr<SceneRenderer> renderer;
};

// The fifth win: the boss offer opens at once and the game-over screen, with its win burst, a
// second later under it. The offer's card looks the same with that screen gone.
TEST_F(ScreensDrawnTest, NothingOfTheGameOverScreenDrawsOverTheBossOffersCard) {
    for (auto [width, height] : {std::pair{540, 960}, std::pair{720, 1600}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        Detach();
        Restart();
        ASSERT_NO_FATAL_FAILURE(Attach(width, height));
        PlayerPrefs::SetInt("Level", 4);
        PlayerPrefs::SetInt("PrefabLevelIndex", 4);
        ASSERT_NO_FATAL_FAILURE(Arrive());
        test_support::PlaySolution("Level 4", stepper());
        UIController& ui = *Controller::self->uiController;
        ASSERT_TRUE(StepUntil([&ui] { return ui.gameOver->activeSelf(); }, 200));
        Step(15, kPlayFrame);  // the burst spreads over the middle of the screen
        ASSERT_TRUE(ui.bossLevelOffer->activeSelf());
        auto* burst = ui.winParticle->GetComponentInChildren<ParticleSystem>();
        ASSERT_TRUE(burst && burst->isPlaying());

        auto* card = dynamic_cast<RectTransform*>(ui.bossLevelOffer->transform()->Find("Box"));
        ASSERT_NE(card, nullptr);
        card->SyncChain();
        const Rect area = card->screenRect();
        const RgbaImage over = Draw();
        ui.gameOver->SetActive(false);
        ui.winParticle->SetActive(false);
        const RgbaImage alone = Draw();

        // In from the card's rounded corners, where the dimmed screen below shows.
        EXPECT_EQ(Differing(over, alone, area, static_cast<int>(area.width / 10)), 0);
    }
}

}  // namespace
