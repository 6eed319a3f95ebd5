// A full-screen stand-in pauses the game behind it, as a phone pauses an app behind a full-screen
// ad or the platform's own screens: game time, fixed steps, game-time waits, tweens and sounds
// stand still while it is up, and all go on once it is closed; the stand-in's own timers keep
// real time. The banner, a strip beside the game, pauses nothing.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/Core/Application.h"
#include "platform/Core/GamePause.h"
#include "platform/Core/Routine.h"
#include "platform/Core/Time.h"
#include "platform/Input/Input.h"
#include "platform/Presentation/Audio.h"
#include "platform/Scene/Resources.h"
#include "platform/Services/DesktopAdMediation.h"
#include "platform/Services/DesktopGameServices.h"
#include "platform/Tween/Tween.h"
#include "support/EngineTest.h"

namespace {

// What a game runs on game time.
class GameClock : public Component {
public:
    int fixedSteps = 0;
    bool waited = false;  // its half second of game time has passed
    float tweened = 0;

protected:
    void Start() override {
        StartCoroutine(HalfASecond());
        Tween::Value(gameObject(), 0, 1, 1.0f, [this](float v) { tweened = v; });
    }
    void FixedUpdate() override { ++fixedSteps; }
    Routine HalfASecond() {
        co_await WaitForSeconds(0.5f);
        waited = true;
    }
};

struct Overlay {
    const char* name;
    bool pauses;
    std::function<void()> open;
    std::function<bool()> shown;
    std::function<void()> close;
};

void PrintTo(const Overlay& overlay, std::ostream* out) {
    *out << overlay.name;
}

DesktopAdMediation& ads() {
    return dynamic_cast<DesktopAdMediation&>(AdMediation::Current());
}
DesktopGameServices& services() {
    return dynamic_cast<DesktopGameServices&>(GameServices::Current());
}

class StandInPause : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Everything loaded and signed in before the game's clock starts.
        ads().InitializeSdk();
        Step(3);
        ads().LoadInterstitial("i1");
        ads().LoadRewardedAd("r1");
        ads().CreateBanner("b1", BannerPosition::BottomCenter);
        services().Authenticate({});
        Step(4);
        auto clip = std::make_unique<AudioClip>();
        clip->length = 1.0f;
        GameObject* g = GameObject::Create("Game");
        g->SetActive(false);
        sound = g->AddComponent<AudioSource>();
        sound->clip = Resources::Adopt(std::move(clip));
        sound->playOnAwake = false;
        clock = g->AddComponent<GameClock>();
        g->SetActive(true);
        sound->Play();
        Step();  // the clock starts
    }
    AudioSource* sound = nullptr;
    GameClock* clock = nullptr;
};

class StandInPauseTest : public StandInPause, public ::testing::WithParamInterface<Overlay> {};

TEST_P(StandInPauseTest, GameTimeStandsStillBehindAFullScreenStandInUntilItCloses) {
    const Overlay& screen = GetParam();
    const double gameTime = Time::timeAsDouble(), realTime = Time::realtimeAsDouble();
    const float tweened = clock->tweened;
    screen.open();
    Step();  // the frame it opens in has already had its time
    ASSERT_TRUE(screen.shown()) << screen.name;
    const double pausedAt = Time::timeAsDouble();
    const int fixedSteps = clock->fixedSteps;
    Step(12);  // 1.5 s of real time
    ASSERT_TRUE(screen.shown()) << "a player closes it";
    EXPECT_EQ(Time::realtimeAsDouble(), realTime + 13 * 0.125) << "real time goes on";
    EXPECT_EQ(GamePause::active(), screen.pauses);
    if (screen.pauses) {
        EXPECT_EQ(Time::timeAsDouble(), pausedAt);
        EXPECT_EQ(Time::deltaTime(), 0.0f);
        EXPECT_EQ(Time::timeScale, 1.0f) << "the game's own time scale is left alone";
        EXPECT_EQ(clock->fixedSteps, fixedSteps) << "no fixed step";
        EXPECT_FALSE(clock->waited) << "a game-time wait does not end";
        EXPECT_LT(clock->tweened, 0.5f) << "a tween stands";
        EXPECT_TRUE(sound->isPlaying()) << "a sound holds, it is not stopped";
        EXPECT_LT(sound->time(), 0.5f);
    } else {
        EXPECT_EQ(Time::timeAsDouble(), gameTime + 13 * 0.125);
        EXPECT_TRUE(clock->waited);
        EXPECT_FALSE(sound->isPlaying());
    }
    const int stoodAt = clock->fixedSteps;

    screen.close();
    Step(8);  // 1 s
    EXPECT_FALSE(screen.shown());
    EXPECT_FALSE(GamePause::active());
    EXPECT_GT(Time::timeAsDouble(), pausedAt + 0.9) << "game time goes on from where it stood";
    EXPECT_GT(clock->fixedSteps, stoodAt);
    EXPECT_TRUE(clock->waited);
    EXPECT_GT(clock->tweened, tweened);
    EXPECT_FALSE(sound->isPlaying()) << "and the sound plays to its end";
}

INSTANTIATE_TEST_SUITE_P(
    Screens, StandInPauseTest,
    ::testing::Values(Overlay{"Interstitial", true, [] { ads().ShowInterstitial("i1"); },
                              [] { return ads().fullscreenView() != nullptr; },
                              [] { ads().CloseFullscreenAd(); }},
                      Overlay{"RewardedVideo", true, [] { ads().ShowRewardedAd("r1"); },
                              [] { return ads().fullscreenView() != nullptr; },
                              [] { ads().CloseFullscreenAd(); }},
                      Overlay{"Leaderboard", true, [] { services().ShowLeaderboardUI(); },
                              [] { return services().screenView() != nullptr; },
                              [] { services().CloseScreen(); }},
                      Overlay{"Achievements", true, [] { services().ShowAchievementsUI(); },
                              [] { return services().screenView() != nullptr; },
                              [] { services().CloseScreen(); }},
                      Overlay{"MediationDebugger", true, [] { ads().ShowMediationDebugger(); },
                              [] { return ads().debuggerView() != nullptr; },
                              [] { ads().CloseMediationDebugger(); }},
                      Overlay{"Banner", false, [] { ads().ShowBanner("b1"); },
                              [] { return ads().bannerVisible(); },
                              [] { ads().HideBanner("b1"); }}),
    [](const auto& param) { return std::string(param.param.name); });

// The stand-ins' own timers keep real time behind which the game stands: headless, an
// interstitial is gone after its 3 s and a rewarded video rewards after its 5 s and closes a
// second later, with no game time passing.
TEST_F(StandInPause, TheStandInsOwnTimersRunOnRealTime) {
    Application::SetBatchMode(true);
    int rewards = 0;
    ads().Rewarded.OnAdReceivedRewardEvent.Add(
        this, [&](const std::string&, const AdReward&, const AdInfo&) { ++rewards; });
    ads().ShowInterstitial("i1");
    Step();
    const double pausedAt = Time::timeAsDouble();
    EXPECT_TRUE(StepUntil([] { return ads().fullscreenView() == nullptr; }, 24, 0.125f));
    EXPECT_EQ(Time::timeAsDouble(), pausedAt);
    Step(8);
    ads().LoadRewardedAd("r1");
    Step(8);
    ads().ShowRewardedAd("r1");
    Step();
    const double videoAt = Time::timeAsDouble();
    Step(39);  // 5 s
    EXPECT_EQ(rewards, 1);
    EXPECT_NE(ads().fullscreenView(), nullptr);
    Step(8);
    EXPECT_EQ(ads().fullscreenView(), nullptr);
    EXPECT_EQ(Time::timeAsDouble(), videoAt) << "the whole video behind a paused game";
}

// A port that installs its own SDK while a test ad is up must not leave the game paused behind
// an ad that no longer exists.
TEST_F(StandInPause, AStandInReplacedWhileItsAdIsUpLeavesTheGameRunning) {
    ads().ShowInterstitial("i1");
    Step();
    ASSERT_TRUE(GamePause::active());
    AdMediation::Install(std::make_unique<DesktopAdMediation>());
    EXPECT_FALSE(GamePause::active());
    EXPECT_FALSE(PointerCapture::active());
    const double gameTime = Time::timeAsDouble();
    Step();
    EXPECT_GT(Time::timeAsDouble(), gameTime);
}

}  // namespace
