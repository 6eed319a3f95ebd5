// The score keeper: a new best is stored and reported while signed in, and celebrated above 5;
// the running score outlives scene loads but not the application.
#include <gtest/gtest.h>

#include "Controller/Controller.h"
#include "Controller/GameController.h"
#include "Services/ScoreManager.h"
#include "Services/UI/UIGamePlayScore.h"
#include "Views/UIViews/UIGamePlay.h"
#include "platform/Core/SceneObjects.h"
#include "platform/Core/Time.h"
#include "platform/Prefs/PlayerPrefs.h"
#include "platform/Scene/SceneManager.h"
#include "platform/Services/DesktopGameServices.h"
#include "platform/Services/ServiceSettings.h"
#include "platform/UI/Graphic.h"
#include "support/EngineTest.h"
#include "support/SdkCalls.h"

namespace {

using test_support::CountSdkCalls;

// Sets the static running score, calls the live manager, and then reads the result from the
// preference store, the log of SDK calls and the desktop leaderboard. The base fixture writes a
// one-scene project and steps until sign-in is done, so the reports that follow have somewhere to
// go. Score and celebration flag are static: they pass from one scene to the next, and Restart is
// what clears them. One further fixture loads the shipped scene for the in-play HUD, and another
// reuses the base to time the celebration.
class ScoreManagerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        UseTempAssets();
        WriteAsset("build.json", R"({"scenes": ["Assets/Scenes/Main.json"]})");
        WriteAsset("Settings/services.json", R"({"gameServices": {"leaderboard": "board"}})");
        WriteAsset("Scenes/Main.json", R"({"objects": [
            {"name": "Social", "components": [{"type": "SocialService", "isEnabled": true}]},
            {"name": "Score", "components": [{"type": "ScoreManager"}]}]})");
        // The asset files have to be in place before the restart and the load, which take the
        // scene list, the settings and the scene from them.
        Restart();
        ASSERT_TRUE(Engine::LoadFirstScene());
        Step(5);  // signed in, the stored best (none) reported
        ASSERT_TRUE(GameServices::Current().IsAuthenticated());
    }
    // The default of -1 tells "nothing stored" apart from a stored best of 0.
    static int Best() { return PlayerPrefs::GetInt("best_score_key", -1); }
    static int64_t Reported() {
        // The cast to a reference throws if another implementation is current, and at() throws if
        // nothing created the board, so a wrong setup fails loudly. "board" is the leaderboard
        // named in the settings written by SetUp.
        return dynamic_cast<DesktopGameServices&>(GameServices::Current())
            .boards()
            .at("board")
            .last;
    }
};

TEST_F(ScoreManagerTest, ANewBestIsStoredAndReportedAndCelebratedAboveFive) {
    struct Case {
        int score, stored;
        bool newBest, celebrated;
    };
    // Celebration takes both conditions: 5 beats 3 but is not above five, 6 beats 3 and is.
    // Equalling the best, 4 against 4, is not a new best.
    for (const Case& c : {Case{5, 3, true, false}, Case{6, 3, true, true}, Case{4, 4, false, false},
                          Case{2, 4, false, false}}) {
        PlayerPrefs::SetInt("best_score_key", c.stored);
        // Counted before the call and compared as a difference, because the count already holds
        // the report made at sign-in and those of earlier cases.
        const int reports = CountSdkCalls("game_services ReportScore");
        ScoreManager::score = c.score;
        // Collecting the answers tells a callback that was not called (empty) from one called with
        // false, and would also show a double call.
        std::vector<bool> celebrations;
        ScoreManager::Instance->SetBestScore([&](bool yes) { celebrations.push_back(yes); });
        EXPECT_EQ(Best(), c.newBest ? c.score : c.stored) << c.score;
        EXPECT_EQ(CountSdkCalls("game_services ReportScore"), reports + (c.newBest ? 1 : 0))
            << c.score;
        // The board keeps its last value: after the case with 6 it still says 6, so it means
        // nothing for cases that report nothing.
        if (c.newBest) {
            EXPECT_EQ(Reported(), c.score);
        }
        EXPECT_EQ(celebrations, c.celebrated ? std::vector<bool>{true} : std::vector<bool>{})
            << c.score;
    }
}

TEST_F(ScoreManagerTest, SignedOutABestIsStoredButNotReported) {
    Restart();
    // Set after the restart and before the load, so that the sign-in started by the new scene
    // already meets the failure.
    ServiceSettings::Set("standIns.gameServices.signIn", "failure");
    ASSERT_TRUE(Engine::LoadFirstScene());
    Step(5);
    ScoreManager::score = 30;
    ScoreManager::Instance->SetBestScore({});
    EXPECT_EQ(Best(), 30);
    // The count runs on across Restart, so the report from SetUp's sign-in is still in it.
    EXPECT_EQ(CountSdkCalls("game_services ReportScore"), 1) << "only the first run's";
}

TEST_F(ScoreManagerTest, TheRunningScoreOutlivesReloadsButNotTheApplication) {
    ScoreManager::score = 70;
    // Scene 0 is the scene already running, so this is a plain reload; the steps give it time to
    // happen.
    SceneManager::LoadScene(0);
    Step(2);
    EXPECT_EQ(ScoreManager::score, 70);
    ScoreManager::Instance->ResetScore();
    EXPECT_EQ(ScoreManager::score, 0);
    ScoreManager::score = 70;
    ScoreManager::isCelebrated = false;
    // No step follows before the check, so the flag has to be set in the part of the coroutine
    // that runs inside StartCoroutine, ahead of its first wait.
    ScoreManager::Instance->StartCoroutine(ScoreManager::Instance->CelebrateBestScore());
    EXPECT_TRUE(ScoreManager::isCelebrated);
    Restart();
    EXPECT_EQ(ScoreManager::score, 0);
    EXPECT_FALSE(ScoreManager::isCelebrated);
}

// With the shipped main scene, whose HUD page is the in-play HUD.
class ShippedScoreManagerTest : public EngineTest {};

TEST_F(ShippedScoreManagerTest, IncreaseScoreAddsTenWhileTheInPlayHudLivesWhateverItIsAsked) {
    ASSERT_TRUE(Engine::LoadFirstScene());
    Step(2);
    ASSERT_FALSE(UIGamePlay::Instance) << "the in-play HUD waits for play to start";
    Controller::self->gameController->DoPlay();
    ASSERT_TRUE(UIGamePlay::Instance);
    ASSERT_TRUE(ScoreManager::Instance);
    GameObject* labels = GameObject::Create("Score Labels");
    auto* current = labels->AddComponent<Text>();
    auto* scoreLabels = labels->AddComponent<UIGamePlayScore>();
    scoreLabels->currentScoreText = current;

    // The argument has no influence: 3 and -50 add ten each, which makes 20 and not -47.
    ScoreManager::Instance->IncreaseScore(3);
    ScoreManager::Instance->IncreaseScore(-50);
    EXPECT_EQ(ScoreManager::score, 20);
    EXPECT_EQ(current->text, "20") << "the in-play label shows it";

    // Destroyed at once instead of at the end of a frame, so the very next call already finds no
    // HUD.
    DestroyImmediate(UIGamePlay::Instance.get()->gameObject());
    ScoreManager::Instance->IncreaseScore(3);
    EXPECT_EQ(ScoreManager::score, 20) << "without the in-play HUD nothing changes";
    EXPECT_EQ(current->text, "20");
}

}  // namespace

namespace {

// The celebration lasts 4 s of game time: it stands still while the game does.
class ScoreCelebrationTest : public ScoreManagerTest,
                             public ::testing::WithParamInterface<float> {};

TEST_P(ScoreCelebrationTest, LastsFourSecondsOfGameTime) {
    const float scale = GetParam();
    // Set before the coroutine starts, so the whole wait runs under this scale.
    Time::timeScale = scale;
    const Coroutine celebration =
        ScoreManager::Instance->StartCoroutine(ScoreManager::Instance->CelebrateBestScore());
    ASSERT_TRUE(celebration.IsRunning());
    Step(31);  // 3.875 s of frames
    EXPECT_TRUE(celebration.IsRunning());
    // 33 frames of 0.125 s make 4.125 s. At scale 1 that is past the end; at scale 0 no game time
    // has gone by and the celebration must still be running.
    Step(2);  // past 4 s of frames
    EXPECT_EQ(celebration.IsFinished(), scale > 0) << "at time scale " << scale;
    Time::timeScale = 1;
    // Another 4.125 s at normal speed lets the held celebration finish, which shows that it was
    // paused and not lost.
    Step(33);
    EXPECT_TRUE(celebration.IsFinished());
}

INSTANTIATE_TEST_SUITE_P(TimeScales, ScoreCelebrationTest, ::testing::Values(0.0f, 1.0f));

}  // namespace
