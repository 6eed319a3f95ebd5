// The top of the screen as drawn, with the renderer's own fonts, at every phone shape: the
// level label's text keeps clear of the restart button and the coin pill, and on the game-over
// screen of ROPES too, for one-, two- and three-digit levels.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "Controller/GameController.h"
#include "Controller/UIController.h"
#include "Views/LevelInfoView.h"
#include "platform/Camera/Screen.h"
#include "platform/Prefs/PlayerPrefs.h"
#include "platform/Render/SceneRenderer.h"
#include "platform/UI/Canvas.h"
#include "platform/UI/Graphic.h"
#include "platform/UI/RectTransform.h"
#include "platform/UI/TextLayout.h"
#include "support/ShippedSceneTest.h"

namespace {

using test_support::kPlayFrame;

// Pixels kept between two things on screen.
constexpr float kGap = 4;

// Left and right edge of something on screen, in pixels. Heights are left out, as the things
// compared sit side by side.
struct Span {
    float x0, x1;
};

class HeaderLayoutTest : public ShippedSceneTest,
                         public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    // The object must be a UI object, with a RectTransform as its transform.
    static Span SpanOf(GameObject* object) {
        auto* rect = dynamic_cast<RectTransform*>(object->transform());
        rect->SyncChain();
        const Rect r = rect->screenRect();
        return {r.xMin(), r.xMax()};
    }
    // The text as drawn: its measured width around the label's centre.
    static Span TextSpan(Text* label) {
        const Span box = SpanOf(label->gameObject());
        const float scale = label->canvas()->effectiveScaleFactor();
        const int pixels =
            static_cast<int>(std::lround(static_cast<float>(label->fontSize) * scale));
        // The label's box may be wider or narrower than its text, so the text itself is measured,
        // at the font size the canvas scale gives: size 30 at scale 1.5 is measured at 45 pixels.
        // A box from 100 to 300 with a text 120 wide gives the span 140 to 260, which holds for
        // centred text only.
        const float width =
            TextLayout::measure().LineWidth(label->DisplayText(), pixels, label->bold());
        const float centre = (box.x0 + box.x1) / 2;
        return {centre - width / 2, centre + width / 2};
    }
    // The order of the arguments matters: a left span ending at 100 needs the right one to start
    // at 104 or later. Overlapping or swapped spans give a negative gap and fail.
    static void ExpectApart(Span left, Span right, const std::string& what) {
        EXPECT_GE(right.x0 - left.x1, kGap) << what;
    }
};

TEST_P(HeaderLayoutTest, TheLevelLabelKeepsClearOfTheButtonsBesideIt) {
    const auto [w, h] = GetParam();
    Screen::SetResolution(w, h);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    {
        // The inner block ends the renderer's life before the surface it was given is freed, and
        // it is detached before that, so the engine is not left with a pointer to a dead renderer.
        SceneRenderer renderer(surface);
        SceneRenderer::Attach(&renderer);  // its fonts measure the texts
        // Stored levels count from 0 and the label from 1, so these show as 1, 15 and 100: one,
        // two and three digits.
        for (int level : {0, 14, 99}) {
            SCOPED_TRACE("Level " + std::to_string(level));
            Restart();
            // Both the resolution and the stored level are set after Restart and before the scene
            // arrives, so the header is built for this shape and this number.
            Screen::SetResolution(w, h);
            PlayerPrefs::SetInt("Level", level);
            ASSERT_NO_FATAL_FAILURE(ArriveUncovered());
            LevelInfoView* info = FindObjectOfType<LevelInfoView>();
            ASSERT_TRUE(info && info->levelText);
            EXPECT_EQ(info->levelText->text, "LEVEL " + std::to_string(level + 1));
            const Span label = TextSpan(info->levelText.get());
            ExpectApart(
                SpanOf(
                    FindGameObject("Level Header")->transform()->Find("Bar/Restart")->gameObject()),
                label, "restart | label");
            ExpectApart(label,
                        SpanOf(FindGameObject("Coins")->transform()->Find("Pill")->gameObject()),
                        "label | coin pill");

            // The game over is called directly, so no level has to be played to its end for each
            // shape and number.
            Controller::self->gameController->DoGameOver(true, false);
            UIController& ui = *Controller::self->uiController;
            ASSERT_TRUE(StepUntil([&ui] { return ui.gameOver->activeInHierarchy(); }, 200));
            // The spans are read ten frames after the screen turns active, not in the frame where
            // it first appears. The label is measured afresh here, as its earlier span belongs to
            // the screen in play.
            Step(10, kPlayFrame);
            ExpectApart(SpanOf(ui.gameOver->transform()->Find("Ropes")->gameObject()),
                        TextSpan(info->levelText.get()), "ROPES | label");
        }
        SceneRenderer::Attach(nullptr);
    }
    SDL_FreeSurface(surface);
}

// Width to height runs from 0.45 (720 × 1600) to 0.75 (768 × 1024), and each shape goes through
// all three levels. The narrow shapes leave the header the least width for its height.
INSTANTIATE_TEST_SUITE_P(PhoneShapes, HeaderLayoutTest,
                         ::testing::Values(std::pair{540, 960}, std::pair{720, 1600},
                                           std::pair{1170, 2532}, std::pair{768, 1024},
                                           std::pair{480, 800}));

}  // namespace
