// A scene's pictures are decoded when it loads, so a screen opened later waits for none; before a
// scene loads, the renderer lets go of the pictures and fonts it kept for the old screens (so the
// new scene is read and made in their room), and what it draws next is what a renderer that never
// drew before draws of the same frame.
#include <SDL.h>
#include <gtest/gtest.h>

#include "Controller/Controller.h"
#include "Controller/UIController.h"
#include "platform/Camera/Screen.h"
#include "platform/Render/SceneRenderer.h"
#include "platform/Scene/SceneManager.h"
#include "support/ShippedSceneTest.h"

namespace {

class SceneLoadCachesTest : public ShippedSceneTest {};

TEST_F(SceneLoadCachesTest, ALoadLetsGoOfWhatTheOldScreensKeptAndTheNextFrameDrawsAsNew) {
    Screen::SetResolution(540, 960);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Surface* fresh = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_RGBA32);
    {
        SceneRenderer renderer(surface);
        SceneRenderer::Attach(&renderer);
        ASSERT_NO_FATAL_FAILURE(ArriveUncovered());
        Step(10);
        const size_t decoded = renderer.textureCache().pictureCount();
        UIController& ui = *Controller::self->uiController;
        Tap(ui.menu->transform()->Find("Shop")->gameObject());
        ASSERT_TRUE(ui.shop->activeInHierarchy());
        Step(10);
        EXPECT_EQ(renderer.textureCache().pictureCount(), decoded)
            << "the shop's pictures were decoded with the scene";
        ASSERT_GT(renderer.keptPictureCount(), 0u);
        ASSERT_GT(renderer.textCache().fontCount(), 0u);

        // The menu's button reloads the main scene the same way.
        SceneManager::LoadScene(0);
        Step(1);
        EXPECT_EQ(renderer.keptPictureCount(), 0u);
        EXPECT_EQ(renderer.textCache().fontCount(), 0u);

        Step(10);
        RgbaImage drawn, asNew;
        ASSERT_TRUE(renderer.ReadPixels(drawn));
        {
            SceneRenderer other(fresh);
            other.Draw();
            ASSERT_TRUE(other.ReadPixels(asNew));
        }
        EXPECT_GT(renderer.keptPictureCount(), 0u) << "the new screens keep their own again";
        ASSERT_EQ(drawn.pixels.size(), asNew.pixels.size());
        size_t differing = 0;
        for (size_t i = 0; i < drawn.pixels.size(); ++i)
            differing += drawn.pixels[i] != asNew.pixels[i];
        EXPECT_EQ(differing, 0u);
        SceneRenderer::Attach(nullptr);
    }
    SDL_FreeSurface(fresh);
    SDL_FreeSurface(surface);
}

}  // namespace
