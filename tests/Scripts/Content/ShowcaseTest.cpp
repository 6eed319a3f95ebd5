// The scene kit's showcase (build index 2, where the menu's buttons go): it loads without an
// error, and stepped through a lap of its walk every piece does its work: the walker goes round
// the wall on the navigation mesh, the wall turns see-through behind it, the floor re-centres,
// the ball lands on its last marker, the star throws it again, SLOW slows the game, BACK leads
// to the main scene behind the fade.
#include <gtest/gtest.h>

#include "Components/Debug/DebugLevel.h"
#include "Components/Helper/AutoTransparent.h"
#include "Components/Helper/DontDestroy.h"
#include "Components/Helper/ParabolaController.h"
#include "Components/InfinityFloor/InfinityFloor.h"
#include "Components/InfinityFloor/InfinityView.h"
#include "Components/Showcase/ShowcasePlayer.h"
#include "Controller/Controller.h"
#include "Controller/LevelController.h"
#include "Views/LevelView.h"
#include "platform/Camera/Camera.h"
#include "platform/Camera/Screen.h"
#include "platform/Input/Input.h"
#include "platform/Platform.h"
#include "platform/Presentation/Renderer.h"
#include "platform/UI/Graphic.h"
#include "platform/UI/Selectable.h"
#include "support/EngineTest.h"
#include "support/ScreenTap.h"

namespace {

constexpr float kFrame = 1.0f / 60;

class ShowcaseTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SceneManager::LoadScene(2);
        Step(2, kFrame);  // loaded at the end of the first, started in the second
        player = FindObjectOfType<ShowcasePlayer>();
        ASSERT_NE(player, nullptr);
    }
    static int Errors() {
        int n = 0;
        for (const LogLine& line : LogCapture::Lines()) n += line.level == LogLevel::Error ? 1 : 0;
        return n;
    }
    // Clicks at the star's place on the screen.
    void TapStar() {
        const Camera* cam = Camera::main();
        const Vector3 star =
            cam->WorldToScreenPoint(FindGameObject("Throw Button")->transform()->position());
        test_support::TapAt({star.x, star.y}, [this](int frames) { Step(frames, kFrame); });
    }
    ShowcasePlayer* player = nullptr;
};

TEST_F(ShowcaseTest, ALapOfTheWalkRunsEveryPieceWithoutAnError) {
    const InfinityFloor* floor = FindObjectOfType<InfinityFloor>();
    const InfinityView* firstCentre = floor->_terrainGrid[1][1].get();
    const Renderer* wall = FindGameObject("Wall North")->GetComponent<Renderer>();
    bool wentRound = false, sawThrough = false;
    for (int frame = 0; frame < 60 * 12; ++frame) {
        Step(1, kFrame);
        const Vector3 p = player->transform()->position();
        if (std::abs(p.z - 12) < 0.4f && std::abs(p.x) > 1.5f) wentRound = true;
        if (wall->GetComponent<AutoTransparent>() && wall->sharedMaterial()->transparent())
            sawThrough = true;
    }
    EXPECT_TRUE(wentRound) << "the walker passes the wall beside it, not through it";
    EXPECT_TRUE(sawThrough) << "the wall between the camera and the walker turned see-through";
    EXPECT_NE(floor->_terrainGrid[1][1].get(), firstCentre) << "the floor followed the walker";
    EXPECT_TRUE(Logged("Total mesh found 4")) << "the arch, combined";
    const DebugLevel* debug = FindObjectOfType<DebugLevel>();
    ASSERT_EQ(debug->opponents.size(), 3u);
    EXPECT_FALSE(debug->opponents[0]->activeSelf());
    EXPECT_TRUE(debug->opponents[1]->activeSelf()) << "the one its flag picks";
    EXPECT_FALSE(debug->opponents[2]->activeSelf());

    ParabolaController* ball = FindObjectOfType<ParabolaController>();
    EXPECT_FALSE(ball->Animation) << "the first flight has ended";
    EXPECT_LT((ball->transform()->position() - Vector3(2.6f, 0.3f, 9.5f)).magnitude(), 0.3f);
    EXPECT_EQ(Errors(), 0);
}

TEST_F(ShowcaseTest, TheStarThrowsTheBallAgainAndSlowSlowsTheGame) {
    ParabolaController* ball = FindObjectOfType<ParabolaController>();
    Step(60 * 8, kFrame);
    ASSERT_FALSE(ball->Animation);
    TapStar();
    EXPECT_TRUE(ball->Animation);
    EXPECT_LT(ball->animationTime, 0.1f);

    FindGameObject("Slow")->GetComponent<Button>()->onClick.Invoke();
    EXPECT_LT(Time::timeScale, 1);
    Step(60, kFrame);
    EXPECT_FLOAT_EQ(Time::timeScale, 1);
    EXPECT_EQ(Errors(), 0);
}

// No hard cut either way: the showcase arrives under the cover and uncovers, and BACK covers it
// before the main scene comes (which uncovers itself in turn).
TEST_F(ShowcaseTest, ItUncoversOnArrivalAndBackCoversItBeforeTheMainScene) {
    GameObject* fade = FindGameObject("Fade Canvas");
    ASSERT_NE(fade, nullptr);
    const Ref<Image> cover = fade->transform()->Find("Panel")->GetComponent<Image>();
    EXPECT_TRUE(fade->activeSelf());
    EXPECT_GT(cover->color.a, 0.8f) << "it arrives covered, as the change left the screen";
    Step(60, kFrame);
    EXPECT_FALSE(fade->activeSelf()) << "and uncovers";

    FindGameObject("Back")->GetComponent<Button>()->onClick.Invoke();
    float lastAlpha = 0;
    for (int frame = 0; frame < 120 && SceneManager::GetActiveScene().buildIndex() == 2; ++frame) {
        lastAlpha = cover && cover->gameObject()->activeInHierarchy() ? cover->color.a : 0;
        Step(1, kFrame);
    }
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 0);
    EXPECT_GT(lastAlpha, 0.95f) << "covered when the main scene came";
}

TEST_F(ShowcaseTest, ItsKeeperOutlivesTheSceneAndIsNotDoubledByALaterVisit) {
    const Ref<GameObject> keeper = FindGameObject("Keeper");
    ASSERT_TRUE(keeper);
    FindGameObject("Back")->GetComponent<Button>()->onClick.Invoke();
    ASSERT_TRUE(
        StepUntil([] { return SceneManager::GetActiveScene().buildIndex() == 0; }, 120, kFrame));
    ASSERT_TRUE(StepUntil(
        [] { return Controller::self && Controller::self->levelController->currentLevelView; }, 120,
        kFrame))
        << "its level arrives";
    EXPECT_TRUE(keeper) << "the main scene loaded in place of the showcase";
    EXPECT_TRUE(keeper->activeInHierarchy());
    SceneManager::LoadScene(2);
    Step(3, kFrame);
    ASSERT_EQ(SceneManager::GetActiveScene().buildIndex(), 2);
    const std::vector<DontDestroy*> keepers = FindObjectsOfType<DontDestroy>(true);
    ASSERT_EQ(keepers.size(), 1u) << "the showcase's new keeper destroyed itself";
    EXPECT_EQ(keepers[0]->gameObject(), keeper.get());
    EXPECT_EQ(Errors(), 0);
}

}  // namespace
