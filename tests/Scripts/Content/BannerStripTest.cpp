// Every screen of the shipped game, opened as a player opens it, at every phone shape: no control
// that a finger could press reaches into the bottom strip the banner ad is shown in (the strip the
// camera framing keeps free for it).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "Components/Helper/ButtonSprite.h"
#include "Controller/CameraController.h"
#include "Controller/Controller.h"
#include "Controller/CurrencyController.h"
#include "Controller/LevelController.h"
#include "Controller/UIController.h"
#include "RateService.h"
#include "Services/PopUp.h"
#include "Services/Shop/StoreManager.h"
#include "platform/Camera/Camera.h"
#include "platform/Camera/Screen.h"
#include "platform/Input/Input.h"
#include "platform/Physics/Collider.h"
#include "platform/Platform.h"
#include "platform/Prefs/PlayerPrefs.h"
#include "platform/Services/StandInScreen.h"
#include "platform/UI/Canvas.h"
#include "platform/UI/RectTransform.h"
#include "platform/UI/Selectable.h"
#include "support/ShippedSceneTest.h"

namespace {

using test_support::kPlayFrame;

struct Shape {
    int width, height;
};

const Shape kShapes[] = {{540, 960}, {720, 1600}, {1170, 2532}, {768, 1024}, {480, 800}};

class BannerStripTest;

struct ScreenCase {
    const char* name;
    // Before the main scene loads: the progress that shows this screen's controls.
    std::function<void()> prepare;
    // Opens the screen on the loaded scene, the way a player does.
    std::function<void(BannerStripTest&)> open;
    // A control of the screen that is up once it has opened (its path from a root object).
    const char* shownControl;
};

class BannerStripTest : public ShippedSceneTest,
                        public ::testing::WithParamInterface<std::tuple<int, Shape>> {
public:
    using ShippedSceneTest::stepper;
    using ShippedSceneTest::StepUntil;
    GameObject* Find(const std::string& path) { return FindInScene(path); }
    // Taps a control by its path; a missing or hidden one fails the test.
    void Press(const std::string& path) {
        GameObject* control = Find(path);
        ASSERT_NE(control, nullptr) << path;
        ASSERT_TRUE(control->activeInHierarchy()) << path;
        Tap(control);
    }
    void Settle(float seconds = 2.5f) { Step(static_cast<int>(seconds / kPlayFrame), kPlayFrame); }
    bool GameOverShown() {
        return Controller::self && Controller::self->uiController->gameOver->activeInHierarchy();
    }
    // Plays the level in front of the player through to the game-over screen.
    void Win() {
        const std::string level = LevelName();
        test_support::PlaySolution(level, stepper());
        ASSERT_TRUE(StepUntil([this] { return GameOverShown(); }, 300)) << level;
    }

    // The controls that reach into the banner strip now, one line each; `checked` counts the
    // controls looked at. The stand-ins' own overlays are left out: the banner's strip is itself
    // a button.
    std::string ControlsInTheStrip(int& checked) {
        const float strip = Cam::CameraController::BannerStripPixels();
        std::ostringstream out;
        checked = 0;
        for (Selectable* control : FindObjectsOfType<Selectable>()) {
            if (!control->isActiveAndEnabled()) continue;
            auto* rect = dynamic_cast<RectTransform*>(control->transform());
            Canvas* canvas = rect ? rect->canvas() : nullptr;
            if (!canvas) continue;
            Canvas* root = canvas->rootCanvas();
            if (root->sortingOrder >= StandInScreen::kBannerOrder) continue;
            ++checked;
            rect->SyncChain();
            const Rect r = rect->screenRect();
            if (r.yMin() < strip - 0.5f)
                out << control->gameObject()->name() << " (under " << root->gameObject()->name()
                    << ") from y " << r.yMin() << " px, the strip is " << strip << " px\n";
        }
        // The scene kit's sprite buttons stand in the world and take the pointer's ray along their
        // forward axis: the collider's cross-section at the button's depth, as the camera sees it.
        for (ButtonSprite* button : FindObjectsOfType<ButtonSprite>()) {
            Camera* camera = button->cam.TryGet();
            BoxCollider* box = button->boxCollider.TryGet();
            if (!button->isActiveAndEnabled() || !camera || !box) continue;
            ++checked;
            const Vector3 half{std::abs(box->size.x) / 2, std::abs(box->size.y) / 2, 0};
            float low = 1e9f;
            for (const Vector2 corner :
                 {Vector2{-1, -1}, Vector2{-1, 1}, Vector2{1, -1}, Vector2{1, 1}}) {
                const Vector3 local =
                    box->center + Vector3{corner.x * half.x, corner.y * half.y, 0};
                const Vector3 world = box->transform()->TransformPoint(local);
                low = std::min(low, camera->WorldToScreenPoint(world).y);
            }
            if (low < strip - 0.5f)
                out << button->gameObject()->name() << " (in the world) from y " << low
                    << " px, the strip is " << strip << " px\n";
        }
        return out.str();
    }
};

const ScreenCase kScreens[] = {
    {"Menu", [] {}, [](BannerStripTest&) {}, "Menu/Back"},
    {"Shop", [] {}, [](BannerStripTest& t) { t.Press("Menu/Shop"); }, "Screens/Shop/Mystery Rope"},
    {"FreeGiftPanel", [] {},
     [](BannerStripTest& t) {
         t.Press("Menu/Shop");
         t.Settle(1);
         t.Press("Screens/Shop/Free Gift");
     },
     "Free Gift/Box/Back"},
    {"CharacterGiftPanel", [] {},
     [](BannerStripTest& t) {
         t.Press("Menu/Shop");
         t.Settle(1);
         t.Press("Screens/Shop/Mystery Rope");
     },
     "Character Gift/Box/Open"},
    // Every card lost once: each shows its RETRY button.
    {"ChallengeScreen",
     [] {
         PlayerPrefs::SetInt("Level", 39);
         for (int card = 0; card < 5; ++card)
             PlayerPrefs::SetInt("challengeInfo" + std::to_string(card), -1);
     },
     [](BannerStripTest& t) { t.Press("Menu/Challenges"); },
     "Screens/Challenge Screen/Card 5/Retry/Retry"},
    {"ChallengeScreenUnlocks",
     [] {
         PlayerPrefs::SetInt("Level", 39);
         PlayerPrefs::SetInt(StoreManager::DEFAULT_VIRTUAL_CURENCY, 5000);
     },
     [](BannerStripTest& t) { t.Press("Menu/Challenges"); },
     "Screens/Challenge Screen/Card 5/Ready Unlock/Unlock"},
    {"HeartsPopUp", [] { PlayerPrefs::SetInt(CurrencyController::HEARTS, 2); },
     [](BannerStripTest& t) {
         t.Press("Menu/Challenges");
         t.Settle(1);
         t.Press("Screens/Challenge Screen/Hearts/More");
     },
     "Screens/Challenge Screen/Hearts Pop Up/Box/Video"},
    {"GameOverWon", [] {}, [](BannerStripTest& t) { t.Win(); }, "Screens/Game Over/No Thanks"},
    {"GameOverBossOutOfMoves",
     [] {
         LevelController::isBossLevel = true;
         LevelController::challengeBossLevelCoinGetAmount = 200;
     },
     [](BannerStripTest& t) {
         Controller::self->levelController->movesLeft = 1;
         test_support::PlayMove(test_support::LevelSolutions()["Level Boss 0"][0], t.stepper());
         ASSERT_TRUE(t.StepUntil([&t] { return t.GameOverShown(); }, 300));
     },
     "Screens/Game Over/Boss Fail/Add Moves"},
    {"GameOverChallengeTimeOut",
     [] {
         LevelController::isChallengeLevel = true;
         LevelController::challengeLevelIndex = 0;
         LevelController::challengeBossLevelCoinGetAmount = 75;
     },
     [](BannerStripTest& t) {
         ASSERT_TRUE(t.StepUntil([&t] { return t.GameOverShown(); }, 125 * 60));
     },
     "Screens/Game Over/Boss Fail/Add Time"},
    {"BossOffer",
     [] {
         PlayerPrefs::SetInt("Level", 4);
         PlayerPrefs::SetInt("PrefabLevelIndex", 4);
     },
     [](BannerStripTest& t) { t.Win(); }, "Screens/Boss Offer/Box/No Thanks"},
    {"QuitQuestion", [] {}, [](BannerStripTest& t) { t.Press("Menu/Back"); },
     "Pop Up/Canvas/Box/Buttons/Submit"},
    {"RewardBox", [] {}, [](BannerStripTest& t) { t.Press("Menu/Free Gift"); },
     "Incentive Pop Up/Canvas/Reward Box/OK"},
    {"CoinBox", [] {},
     [](BannerStripTest&) {
         InputQueue::KeyDown(KeyCode::C);
         InputQueue::KeyUp(KeyCode::C);
     },
     "Incentive Pop Up/Canvas/Coin Box/Close"},
    // Dialogs that only a scene binding opens: through their own operations.
    {"RevivePopUp", [] {},
     [](BannerStripTest&) { PopUp::Instance->OpenRevivePopUp([](bool) {}, [](bool) {}); },
     "Pop Up/Canvas/Revive Box/Revive"},
    {"RatePrompt", [] {}, [](BannerStripTest&) { RateService::Instance->ShowRatingPopUp(); },
     "Rate Service/Rate Canvas/Rate Box/Rate"},
    {"NoHeartsMessage",
     [] {
         PlayerPrefs::SetInt("Level", 2);
         PlayerPrefs::SetInt(CurrencyController::HEARTS, 0);
         PlayerPrefs::SetInt("challengeInfo0", -1);
     },
     [](BannerStripTest& t) {
         t.Press("Menu/Challenges");
         t.Settle(1);
         t.Press("Screens/Challenge Screen/Card 1/Retry/Retry");
     },
     "Simple Pop Up/Box/OK"},
    {"Showcase", [] {},
     [](BannerStripTest& t) {
         t.Press("Menu/Extras");
         ASSERT_TRUE(
             t.StepUntil([] { return SceneManager::GetActiveScene().buildIndex() == 2; }, 200));
     },
     "Main Camera/Throw Button"},
};

TEST_P(BannerStripTest, NoControlOfTheScreenReachesIntoTheBannerStrip) {
    const ScreenCase& screen = kScreens[std::get<0>(GetParam())];
    const Shape shape = std::get<1>(GetParam());
    Screen::SetResolution(shape.width, shape.height);
    screen.prepare();
    ASSERT_NO_FATAL_FAILURE(ArriveUncovered());
    ASSERT_NO_FATAL_FAILURE(screen.open(*this));
    // Past every opening animation, and past 6 s, when the banner is up.
    Settle(6.5f);
    GameObject* shown = Find(screen.shownControl);
    ASSERT_NE(shown, nullptr) << screen.shownControl;
    ASSERT_TRUE(shown->activeInHierarchy()) << screen.shownControl << " is up";
    int checked = 0;
    EXPECT_EQ(ControlsInTheStrip(checked), "");
    EXPECT_GT(checked, 0);
}

INSTANTIATE_TEST_SUITE_P(EveryScreenAtEveryShape, BannerStripTest,
                         ::testing::Combine(::testing::Range(0,
                                                             static_cast<int>(std::size(kScreens))),
                                            ::testing::ValuesIn(kShapes)),
                         [](const ::testing::TestParamInfo<std::tuple<int, Shape>>& param) {
                             const Shape s = std::get<1>(param.param);
                             return std::string(kScreens[std::get<0>(param.param)].name) + "_" +
                                    std::to_string(s.width) + "x" + std::to_string(s.height);
                         });

}  // namespace
