// The shipped environments: the stored one is built when the main scene starts, the board is
// drawn over its sky and fog, the level label shows it and the next one, every fifth normal win
// moves on, and a scene of its own starts without them.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "Controller/EnvironmentController.h"
#include "Global/GlobalData.h"
#include "Views/LevelInfoView.h"
#include "platform/Camera/Screen.h"
#include "platform/Prefs/PlayerPrefs.h"
#include "platform/Presentation/Material.h"
#include "platform/Presentation/RenderSettings.h"
#include "platform/Presentation/Texture.h"
#include "platform/Render/SceneRenderer.h"
#include "platform/Scene/Resources.h"
#include "platform/Scene/SceneManager.h"
#include "platform/UI/Graphic.h"
#include "support/ShippedSceneTest.h"

namespace {

const char* const kNames[] = {"Lagoon", "Dusk", "Dune"};

class EnvironmentsTest : public ShippedSceneTest, public ::testing::WithParamInterface<int> {
protected:
    // The colour of a drawn pixel of the whole screen.
    static RgbaColor PixelAt(SDL_Surface* surface, int x, int y) {
        const auto* p = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch + x * 4;
        return {p[0], p[1], p[2], p[3]};
    }
    static bool Near(RgbaColor a, RgbaColor b) {
        auto close = [](uint8_t u, uint8_t v) { return std::abs(u - v) <= 2; };
        return close(a.r, b.r) && close(a.g, b.g) && close(a.b, b.b);
    }
};

TEST_P(EnvironmentsTest, TheStoredOneIsBuiltDrawnBehindTheBoardAndShownOnTheLevelLabel) {
    const int i = GetParam();
    PlayerPrefs::SetInt("Environment", i);
    Screen::SetResolution(540, 960);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_RGBA32);
    {
        SceneRenderer renderer(surface);
        SceneRenderer::Attach(&renderer);
        ASSERT_NO_FATAL_FAILURE(ArriveUncovered());

        const Material* sky = RenderSettings::skybox.TryGet();
        ASSERT_TRUE(sky);
        EXPECT_EQ(sky->name, std::string("Sky ") + kNames[i]);
        LevelInfoView* info = Controller::self->environmentController->levelInfoView.get();
        EXPECT_EQ(info->currentLevelImage->sprite.TryGet(),
                  Resources::Load<Sprite>(std::string("Sprites/UI/Environment") + kNames[i]));
        EXPECT_EQ(
            info->nextLevelImage->sprite.TryGet(),
            Resources::Load<Sprite>(std::string("Sprites/UI/Environment") + kNames[(i + 1) % 3]));

        // The backdrop runs from the sky at the top edge to the fog at the bottom edge.
        renderer.Draw();
        EXPECT_TRUE(Near(PixelAt(surface, 1, 0), RgbaColor::From(sky->GetColor("_SkyTint"))));
        EXPECT_TRUE(Near(PixelAt(surface, 1, 959), RgbaColor::From(RenderSettings::fogColor)));
        SceneRenderer::Attach(nullptr);
    }
    SDL_FreeSurface(surface);
}

INSTANTIATE_TEST_SUITE_P(Shipped, EnvironmentsTest, ::testing::Values(0, 1, 2));

class EnvironmentFlowTest : public ShippedSceneTest {};

TEST_F(EnvironmentFlowTest, TheFifthNormalWinBringsTheNextSky) {
    PlayerPrefs::SetInt("Level", 4);
    ASSERT_NO_FATAL_FAILURE(ArriveUncovered());
    ASSERT_EQ(RenderSettings::skybox->name, "Sky Lagoon");
    const std::string level = LevelName();
    test_support::PlaySolution(level, stepper());
    ASSERT_TRUE(StepUntil([] { return GlobalData::isGameOver; }, 400)) << level;
    EXPECT_EQ(PlayerPrefs::GetInt("Environment"), 1);
    // However the player goes on, the next level is a reload of the main scene.
    SceneManager::LoadScene(0);
    ASSERT_TRUE(NextLevelArrives());
    Step(2, test_support::kPlayFrame);
    ASSERT_TRUE(RenderSettings::skybox);
    EXPECT_EQ(RenderSettings::skybox->name, "Sky Dusk");
}

TEST_F(EnvironmentFlowTest, ASceneOfItsOwnStartsWithoutTheMainScenesSky) {
    ASSERT_NO_FATAL_FAILURE(Arrive());
    ASSERT_TRUE(RenderSettings::skybox);
    SceneManager::LoadScene(2);
    Step(3, test_support::kPlayFrame);
    EXPECT_FALSE(RenderSettings::skybox);
}

}  // namespace
