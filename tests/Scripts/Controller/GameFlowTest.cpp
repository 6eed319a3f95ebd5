// Game flow around the game over: play, the timed screens and interstitial question, revive
// and replay, with a main scene that holds sounds, an ad service and the fade.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Controller/EventController.h"
#include "Controller/GameController.h"
#include "Global/GlobalData.h"
#include "Scripts/Controller/LevelScenario.h"
#include "Services/Navigation.h"
#include "platform/Core/Time.h"
#include "platform/Prefs/PlayerPrefs.h"
#include "platform/Presentation/Audio.h"
#include "platform/Presentation/ParticleSystem.h"
#include "platform/Services/SocialNetworkSdk.h"

namespace {

// An eighth of a second is exact in binary, so frames add up without rounding: eight make exactly
// 1.0 s. A timer fires on the first frame at or past its time, so 1.0 s falls on frame 8, 1.2 s on
// frame 10 (1.25 s) and 1.3 s on frame 11 (1.375 s).
constexpr float kFrame = 0.125f;
constexpr const char* kInterstitial = "ADS Check Called";

// Extends the small main scene with the fade, the HUD, the game-over screen, the win particles,
// the ad service and two sounds, then records which sounds play. Components already in the scene
// are edited in place, while new objects are appended.
class GameFlowTest : public LevelScenario {
protected:
    void SetUp() override {
        LevelScenario::SetUp();
        nlohmann::json main = MainSceneData();
        nlohmann::json& objects = main["objects"];
        // The values are object ids, not names; the objects carrying them are appended further
        // down, before the scene is written out.
        ComponentEntry(objects, "Navigation", "Navigation")
            .update({{"canvas", "fade"}, {"panel", "panel"}});
        ComponentEntry(objects, "UI", "UIController")
            .update({{"gamePlay", "hud"}, {"gameOver", "over"}, {"winParticle", "winfx"}});
        for (const auto& e : nlohmann::json::parse(R"([
            {"name": "Fade", "id": "fade", "components": [{"type": "Canvas"}],
             "children": [{"name": "Panel", "id": "panel",
                           "components": [{"type": "Image", "color": [0, 0, 0, 1]}]}]},
            {"name": "HUD", "id": "hud"},
            {"name": "GameOver", "id": "over", "active": false},
            {"name": "WinFx", "id": "winfx", "components": [{"type": "ParticleSystem"}]},
            {"name": "Ads", "components": [{"type": "AdService"}]},
            {"name": "Sounds", "components": [{"type": "SoundManager", "win": "win", "lost": "lost"}],
             "children": [
                {"name": "Win", "id": "win", "components": [{"type": "AudioSource",
                    "playOnAwake": false, "clip": {"asset": "Audio/win"}}]},
                {"name": "Lost", "id": "lost", "components": [{"type": "AudioSource",
                    "playOnAwake": false, "clip": {"asset": "Audio/lost"}}]}]}])"))
            objects.push_back(e);
        // Replaces the main scene that the base SetUp has already written, so the engine has to be
        // restarted after it for the tests to run on this version.
        WriteAsset("Scenes/Main.json", main.dump());
        WriteAsset("Resources/Audio/win.json", R"({"length": 1.5, "file": "Audio/win.wav"})");
        WriteAsset("Resources/Audio/lost.json", R"({"length": 1.5, "file": "Audio/lost.wav"})");
        Restart();
        // Sounds are noted by the name of the object that plays them, in order, so a test can
        // check both which one was heard and how often.
        AudioSource::SetOutput([this](const AudioSource& source, const AudioClip&, float) {
            heard.push_back(source.gameObject()->name());
        });
    }

    // The component entry of `type` on the object named `object` of the scene data.
    static nlohmann::json& ComponentEntry(nlohmann::json& objects, const std::string& object,
                                          const std::string& type) {
        // Returns a reference into the caller's array, so update() changes the scene data itself
        // and not a copy.
        for (auto& o : objects)
            if (o.value("name", "") == object)
                for (auto& c : o["components"])
                    if (c["type"] == type) return c;
        // A renamed object or component stops the setup here, instead of leaving a scene that is
        // silently wired wrong.
        throw std::runtime_error("no " + type + " on " + object);
    }

    // Goes through the current hub on every call, so it still reaches the right controller after a
    // replay has replaced the hub.
    static GameController& game() { return *Controller::self->gameController; }
    // True only when the game-over screen is up and the HUD is gone. The lookup finds active
    // objects only, so a hidden screen counts as absent.
    static bool screenShown() {
        GameObject* over = FindGameObject("GameOver");
        return over && !FindGameObject("HUD");
    }

    std::vector<std::string> heard;
};

TEST_F(GameFlowTest, AWinShowsTheScreenAtOneSecondAndAsksForAnInterstitialAtOnePointTwo) {
    LoadMainAndLevel();
    game().DoGameOver(true, false);
    EXPECT_EQ(PlayerPrefs::GetInt("Level"), 1) << "the win counts at once";
    // Seven frames are 0.875 s, the last frame before the screen is due.
    Step(7, kFrame);
    EXPECT_FALSE(screenShown());
    EXPECT_TRUE(heard.empty());
    Step(1, kFrame);  // 1.0 s
    EXPECT_TRUE(screenShown());
    EXPECT_EQ(heard, std::vector<std::string>{"Win"});
    EXPECT_TRUE(FindGameObject("WinFx")->GetComponent<ParticleSystem>()->isPlaying());
    EXPECT_FALSE(Logged(kInterstitial));
    Step(1, kFrame);  // 1.125 s
    EXPECT_FALSE(Logged(kInterstitial));
    Step(1, kFrame);  // 1.25 s
    EXPECT_EQ(LoggedCount(kInterstitial), 1);
}

TEST_F(GameFlowTest, ALossAsksForTheInterstitialFirstAndShowsTheScreenAtOnePointThree) {
    LoadMainAndLevel();
    game().DoGameOver(false, false);
    EXPECT_EQ(PlayerPrefs::GetInt("Level"), 0) << "a loss is no win";
    // On a loss the order is reversed: the question is due at 1.2 s and the screen at 1.3 s, so
    // nothing has happened yet at 1.125 s and the two then arrive on successive frames.
    Step(9, kFrame);  // 1.125 s
    EXPECT_FALSE(Logged(kInterstitial));
    Step(1, kFrame);  // 1.25 s
    EXPECT_TRUE(Logged(kInterstitial));
    EXPECT_FALSE(screenShown());
    Step(1, kFrame);  // 1.375 s
    EXPECT_TRUE(screenShown());
    EXPECT_EQ(heard, std::vector<std::string>{"Lost"});
}

TEST_F(GameFlowTest, ASecondGameOverIsIgnoredEntirely) {
    LoadMainAndLevel();
    game().DoGameOver(true, false);
    game().DoGameOver(false, false);
    // Two seconds run past the timers of a win and of a loss alike, so anything the second call
    // had scheduled would show up as an extra sound, log line or question.
    Step(16, kFrame);
    EXPECT_EQ(heard, std::vector<std::string>{"Win"});
    EXPECT_EQ(LoggedCount("analytics_service: LevelFinish"), 1);
    EXPECT_EQ(LoggedCount(kInterstitial), 1);
    EXPECT_TRUE(levelController().win);
}

TEST_F(GameFlowTest, ANormalWinReachingAMultipleOfFiveOffersTheBossAtOnce) {
    // The win raises the stored level from 4 to 5, a multiple of five. The offer appears within
    // the same call, before any frame runs, while the game-over screen still waits its full
    // second.
    PlayerPrefs::SetInt("Level", 4);
    LoadMainAndLevel();
    game().DoGameOver(true, false);
    EXPECT_NE(FindGameObject("BossOffer"), nullptr);
    EXPECT_FALSE(screenShown());
    Step(8, kFrame);
    EXPECT_TRUE(screenShown());
}

TEST_F(GameFlowTest, PlayActsOnceAndLogsTheStartWithTheStoredLevel) {
    PlayerPrefs::SetInt("Level", 1);
    LoadMainAndLevel();
    int starts = 0;
    EventController::OnGameStart.Add(&starts, [&] { ++starts; });
    game().DoPlay();
    // The second call must neither notify the listeners nor log another start; both counts below
    // stay at one.
    game().DoPlay();
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(GlobalData::isInGamePlay);
    EXPECT_TRUE(GlobalData::isToMove);
    EXPECT_EQ(
        LoggedCount("analytics_service: LevelStart: levelName: 1 level_random: False count 1"), 1);
    game().DoGameOver(true, false);
    EXPECT_TRUE(Logged("analytics_service: LevelFinish: levelName: 1 level_random: False count 1"))
        << "the level before the counter advanced";
    EXPECT_EQ(PlayerPrefs::GetInt("Level"), 2);
}

// A reason for losing, with the moves and seconds expected after a revive that began with both at
// zero: running out of moves gives back 5 moves, a timeout gives back 60 seconds, and being
// trapped gives back neither.
struct ReviveCase {
    const char* name;
    LevelFailReason reason;
    int moves;
    int time;
};

class GameFlowReviveTest : public GameFlowTest, public ::testing::WithParamInterface<ReviveCase> {};

TEST_P(GameFlowReviveTest, ReviveGivesBackWhatRanOutAndResumesPlay) {
    const ReviveCase& c = GetParam();
    LoadMainAndLevel();
    SocialNetworkSdk::Current().Init(nullptr, nullptr);
    Step(3, kFrame);  // the social network is up: app events go out
    // Both counters are emptied whatever the reason, so a revive that refilled the wrong one would
    // be noticed.
    levelController().movesLeft = 0;
    levelController().timeLeft = 0;
    levelController().failReason = c.reason;
    game().DoGameOver(false, false);
    // Stops the clock so that the check for 1.0 below proves the revive sets it running again.
    Time::timeScale = 0;
    game().DoRevive();
    EXPECT_EQ(levelController().movesLeft, c.moves);
    EXPECT_EQ(levelController().timeLeft, c.time);
    EXPECT_TRUE(GlobalData::isInGamePlay);
    EXPECT_FALSE(GlobalData::isGameOver);
    EXPECT_FALSE(GlobalData::isInPause);
    EXPECT_TRUE(GlobalData::isReviveTaken);
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_TRUE(Logged("social_network: LogAppEvent revival_scene"));
    // Without a revive in between, a second game over is ignored. This one is accepted because the
    // revive cleared the game-over state.
    game().DoGameOver(true, false);
    EXPECT_TRUE(levelController().win) << "the revived level can end again";
}

INSTANTIATE_TEST_SUITE_P(GameFlow, GameFlowReviveTest,
                         ::testing::Values(ReviveCase{"OutOfMoves", LevelFailReason::Outofmoves, 5,
                                                      0},
                                           ReviveCase{"TimeOut", LevelFailReason::Timeout, 0, 60},
                                           ReviveCase{"Trapped", LevelFailReason::Trapped, 0, 0}),
                         [](const auto& param) { return std::string(param.param.name); });

// The level is the scene expected both before and after the replay, since a lost game does not
// move the player on.
struct ReplayCase {
    const char* name;
    bool challenge;
    std::string level;
};

class GameFlowReplayTest : public GameFlowTest, public ::testing::WithParamInterface<ReplayCase> {};

TEST_P(GameFlowReplayTest, ReplayReloadsTheMainSceneBehindTheFadeWithTheSameKindOfLevel) {
    const ReplayCase& c = GetParam();
    // Set before loading, because the main scene chooses its level in the first frame after the
    // load.
    LevelController::isChallengeLevel = c.challenge;
    LoadMainAndLevel();
    ASSERT_EQ(LoadedLevel(), c.level);
    game().DoGameOver(false, false);
    Controller* oldHub = Controller::self.get();
    // The id is copied while the old hub still exists; after the reload the old pointer may no
    // longer be followed.
    const uint64_t oldHubId = oldHub->GetInstanceID();
    game().DoReplay();
    EXPECT_TRUE(Navigation::Instance->isLoading);
    game().DoReplay();  // dropped while the change runs
    // Half a second in, the fade is still covering the screen and the old scene is alive. Four
    // more frames bring the total to 1.0 s, by which time the new scene and its level are in.
    Step(4, kFrame);
    EXPECT_EQ(Controller::self.get(), oldHub) << "the fade runs first";
    Step(4, kFrame);
    // By id: the new hub may well take the freed one's address.
    EXPECT_NE(Controller::self->GetInstanceID(), oldHubId);
    EXPECT_EQ(LoadedLevel(), c.level);
    EXPECT_EQ(LevelController::isChallengeLevel, c.challenge);
    EXPECT_FALSE(GlobalData::isGameOver);
    Step(8, kFrame);
    EXPECT_FALSE(Navigation::Instance->isLoading);
    EXPECT_FALSE(FindGameObject("Fade")) << "uncovered after the load";
}

INSTANTIATE_TEST_SUITE_P(GameFlow, GameFlowReplayTest,
                         ::testing::Values(ReplayCase{"Normal", false, "Level 0"},
                                           ReplayCase{"Challenge", true, "Level Challenge 0"}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(GameFlowTest, ALostChallengeMarksAFailureUnlessItWasWonBefore) {
    LevelController::isChallengeLevel = true;
    LoadMainAndLevel();
    // Set after the load, so the game over is recorded under this index whatever the load itself
    // chose. The index ends the preference key: 0 gives "challengeInfo0".
    LevelController::challengeLevelIndex = 0;
    game().DoGameOver(false, false);
    // A loss is stored as -1 and a win as 1; a loss writes no result entry.
    EXPECT_EQ(PlayerPrefs::GetInt("challengeInfo0"), -1);
    EXPECT_FALSE(PlayerPrefs::HasKey("challengeResultInfo0"));

    PlayerPrefs::SetInt("challengeInfo1", 1);
    LevelController::challengeLevelIndex = 1;
    game().DoGameOver(false, true);
    EXPECT_EQ(PlayerPrefs::GetInt("challengeInfo1"), 1);
}

}  // namespace
