// The service root: the first one keeps the services across loads; every later copy is gone
// before anything under it wakes. With the shipped main scene: reloads start nothing twice.
#include <gtest/gtest.h>

#include <fstream>

#include "Controller/CameraController.h"
#include "Controller/Controller.h"
#include "Controller/CurrencyController.h"
#include "Controller/EventController.h"
#include "Global/GlobalData.h"
#include "Quorvane/QuorvaneService.h"
#include "Services/AdService/AdService.h"
#include "platform/Camera/Camera.h"
#include "platform/Core/Application.h"
#include "platform/Core/SceneObjects.h"
#include "platform/Core/Time.h"
#include "platform/Input/Input.h"
#include "platform/Prefs/PlayerPrefs.h"
#include "platform/Runtime/Engine.h"
#include "platform/Scene/SceneManager.h"
#include "platform/Scene/TypeRegistry.h"
#include "platform/Services/DesktopAdMediation.h"
#include "support/EngineTest.h"
#include "support/SdkCalls.h"

namespace {

using test_support::CountSdkCalls;

// Shared by all probes and kept across scene loads, so it adds up wakes from every copy of the
// scene.
int probesAwake = 0;

class AwakeProbe : public Component {
protected:
    void Awake() override { ++probesAwake; }
};
// The test scene's JSON refers to the probe by this name.
const RegisterComponent<AwakeProbe> probeRegistration("Test.AwakeProbe");

int CountObjects(const std::string& name) {
    int n = 0;
    for (GameObject* g : AllSceneObjects(true)) n += g->name() == name ? 1 : 0;
    return n;
}

class QuorvaneServiceTest : public EngineTest {};

// Loads the same scene four times. Each load brings its own root and probe, so a wake count of one
// shows that the later copies were removed before their children woke.
TEST_F(QuorvaneServiceTest, ALaterRootDestroysItselfBeforeAnythingUnderItWakes) {
    UseTempAssets();
    WriteAsset("build.json", R"({"scenes": ["Assets/Scenes/Main.json"]})");
    WriteAsset("Scenes/Main.json", R"({"objects": [
        {"name": "Root", "components": [{"type": "QuorvaneService"}],
         "children": [{"name": "Probe", "components": [{"type": "Test.AwakeProbe"}]}]}]})");
    Restart();
    // Zeroed after the restart and before the first load, so only this test's scene is counted.
    probesAwake = 0;
    ASSERT_TRUE(Engine::LoadFirstScene());
    // Kept to compare identity at the end; the object counts alone would also be one if each load
    // replaced the old root with a new one.
    Ref<QuorvaneService> first = QuorvaneService::Instance.ref();
    ASSERT_TRUE(first);
    for (int reload = 0; reload < 3; ++reload) {
        SceneManager::LoadScene(0);
        Step();
    }
    EXPECT_EQ(probesAwake, 1);
    EXPECT_EQ(CountObjects("Root"), 1);
    EXPECT_EQ(CountObjects("Probe"), 1);
    EXPECT_EQ(QuorvaneService::Instance.TryGet(), first.TryGet());
}

// With the shipped main scene, frames of 0.125 s unless said otherwise.
class ShippedServicesTest : public EngineTest {
protected:
    // Plays the shipped level's recorded solution with pointer drags through the touch camera,
    // in frames of 0.02 s.
    void PlaySolution(const std::string& level) {
        std::ifstream in(std::string(QUORVANE_TEST_DATA_DIR) + "/level_solutions.json");
        const nlohmann::json moves = nlohmann::json::parse(in)[level];
        Camera* camera = Controller::self->cameraController->touchCamera.get();
        // Projects at the time of each call, so a camera that moves during the drag is followed.
        // The depth is dropped.
        auto screen = [camera](Vector3 world) {
            const Vector3 s = camera->WorldToScreenPoint(world);
            return Vector2{s.x, s.y};
        };
        for (const auto& move : moves) {
            // The first character of the recorded rope id is dropped, so an id like "r4" would
            // find "Rope 4".
            GameObject* rope = FindGameObject("Rope " + move["rope"].get<std::string>().substr(1));
            // A fatal assertion leaves only this helper, not the test that called it.
            ASSERT_NE(rope, nullptr);
            const Vector3 from =
                rope->transform()->Find(move["pin"].get<std::string>())->transform()->position();
            const std::string to = move["to"].get<std::string>();  // "d6_7_8": set D6_7, slot 8
            const size_t cut = to.rfind('_');
            // For "d6_7_8" the last underscore is at index 4: substr(1, 3) gives "6_7" and so
            // "D6_7", and the rest after the cut gives "Slot 8".
            const std::string set = "D" + to.substr(1, cut - 1);
            const Vector3 target = FindGameObject("Slot Sets")
                                       ->transform()
                                       ->Find(set + "/Slot " + to.substr(cut + 1))
                                       ->position();
            InputQueue::PointerDown(0, screen(from));
            Step(1, kDrag);
            // Starts at 1 because the press was already at the start point; step 30 lands exactly
            // on the target after 0.6 s.
            for (int i = 1; i <= 30; ++i) {
                InputQueue::PointerMove(screen(Vector3::Lerp(from, target, i / 30.0f)));
                Step(1, kDrag);
            }
            // Holds over the slot for 1.2 s before the release, then gives the game 0.8 s before
            // the next move. A whole move takes 131 frames, or 2.62 s of frame time.
            Step(60, kDrag);
            InputQueue::PointerUp(0, screen(target));
            Step(40, kDrag);
        }
    }
    static constexpr float kDrag = 0.02f;
};

TEST_F(ShippedServicesTest, ThreeReloadsThenOneRewardedVideoCallsBackOnceAndStartedEverythingOnce) {
    ASSERT_TRUE(Engine::LoadFirstScene());
    Ref<AdService> ads = AdService::Instance.ref();
    ASSERT_TRUE(ads);
    for (int reload = 0; reload < 3; ++reload) {
        Step(12);  // reloads during the staged start, at 1.5, 3 and 4.5 s
        SceneManager::LoadScene(0);
    }
    Step(24);  // 7.5 s: every stage is done
    ASSERT_EQ(AdService::Instance.TryGet(), ads.TryGet()) << "the first service stays";
    ASSERT_TRUE(ads->IsVideoAvailable());
    // Counted separately, so a second callback shows up even if it carries no reward. The lambda
    // holds references, so both must outlive the ad's callback.
    int calls = 0, rewards = 0;
    ads->ShowVideoAd([&](bool rewarded) {
        ++calls;
        rewards += rewarded ? 1 : 0;
    });
    // 6 s for the ad to grant its reward. The checks come before CloseFullscreenAd, so the
    // callback must not depend on that call.
    Step(48);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(rewards, 1);
    // The reference cast throws if another mediation is installed, which fails the test instead of
    // skipping the close.
    dynamic_cast<DesktopAdMediation&>(AdMediation::Current()).CloseFullscreenAd();
    Step();

    EXPECT_EQ(CountObjects("QuorvaneService"), 1);
    EXPECT_EQ(FindObjectsOfType<AdService>().size(), 1u);
    // A second service that had subscribed as well would raise this to two and pay the reward
    // twice.
    EXPECT_EQ(AdMediation::Current().Rewarded.OnAdReceivedRewardEvent.count(), 1);
    EXPECT_EQ(CountSdkCalls("social_network Init"), 1);
    EXPECT_EQ(CountSdkCalls("social_network ActivateApp"), 1);
    EXPECT_EQ(CountSdkCalls("ad_mediation InitializeSdk"), 1);
    EXPECT_EQ(LoggedCount("social_network: ActivateApp"), 1);
    EXPECT_EQ(LoggedCount("ad_mediation: InitializeSdk"), 1);
    EXPECT_EQ(LoggedCount("ad_mediation: LoadRewardedAd"), 2) << "the first, and the reload";
}

TEST_F(ShippedServicesTest, AFreshHeadlessRunRecordsValidCallsShowsTheBannerAndLogsNoError) {
    ASSERT_TRUE(Engine::LoadFirstScene());
    // 8 s in all, longer than the 7.5 s after which the reload test finds every stage done.
    Step(480, 1.0f / 60);
    const auto calls = test_support::SdkCalls();
    // Fatal, because back() below needs a non-empty list and the loop would pass on an empty one.
    ASSERT_GE(calls.size(), 8u);
    for (const auto& c : calls)
        for (const char* field : {"time", "date", "sdk", "call", "event", "params"})
            EXPECT_TRUE(c.contains(field)) << c.dump();
    // Being last also means that no other SDK call was recorded after the banner.
    EXPECT_EQ(calls.back()["call"], "ShowBanner");
    auto* banner = FindGameObject("Test Banner");
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(banner->activeInHierarchy());
    for (const auto& line : LogCapture::Lines())
        EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

// The game flow asks 1.2 s after the game over; with "Level" 5 and more than 20 s since the
// advertising start an interstitial shows. Behind it the game stands still (game time, the heart
// refill, the pacing counter) while the ad's own timer runs on real time: headless it is gone
// 3 s later, and the game goes on from where it stood.
TEST_F(ShippedServicesTest, AWinAtLevelFiveAfterTwentySecondsShowsAnInterstitialThatPausesTheGame) {
    Application::SetBatchMode(true);
    PlayerPrefs::SetInt("Level", 5);
    PlayerPrefs::SetInt(CurrencyController::HEARTS, 3);  // so the refill ticks
    ASSERT_TRUE(Engine::LoadFirstScene());
    Step(160);  // 20 s
    // -1 stands for "not finished"; the check for at least 20 s rejects it along with a game over
    // that came too early.
    double gameOverAt = -1;
    EventController::OnGameFinished.Add(&gameOverAt,
                                        [&](bool) { gameOverAt = Time::timeAsDouble(); });
    PlaySolution("Level 5");
    ASSERT_GE(gameOverAt, 20.0) << "won, after 20 s";
    auto& sdk = dynamic_cast<DesktopAdMediation&>(AdMediation::Current());
    while (Time::timeAsDouble() < gameOverAt + 1.17) Step(1, kDrag);
    // The wait stops at the first frame at or past 1.17 s. With 0.02 s frames that is still before
    // 1.2 s, so no ad may be up yet.
    EXPECT_EQ(sdk.fullscreenView(), nullptr);
    ASSERT_TRUE(StepUntil([&] { return sdk.fullscreenView() != nullptr; }, 5, kDrag));
    EXPECT_EQ(sdk.fullscreenView()->name(), "Test Interstitial");
    EXPECT_TRUE(Logged("ADS HasMinimalAdsShowTimePassed True"));
    // Taken from the real-time clock, since the game clock stops behind the ad.
    const double shownAt = Time::realtimeAsDouble();
    Step(1, kDrag);  // the first frame behind the ad
    // The readings are taken one frame after the ad appeared, so whatever that first frame still
    // advanced doesn't count as a change.
    const double gameTime = Time::timeAsDouble();
    const int ticks = CurrencyController::challengeHeartGiveTime;
    const float counter = AdService::timeCounterForInterstitial;
    // Waits on real time; a loop on game time would never end while the game is paused. The
    // argument counts from shownAt, not from the previous call.
    auto stepToReal = [&](double sinceShown) {
        while (Time::realtimeAsDouble() < shownAt + sinceShown) Step(1, kDrag);
    };
    // 2.95 and 3.05 bracket the ad's 3 s with 0.05 s on each side, more than two frames.
    stepToReal(2.95);
    ASSERT_NE(sdk.fullscreenView(), nullptr);
    // Exact equality is meant: a stopped clock returns the identical value.
    EXPECT_EQ(Time::timeAsDouble(), gameTime) << "game time stands still behind the ad";
    EXPECT_EQ(CurrencyController::challengeHeartGiveTime, ticks) << "no heart tick";
    EXPECT_EQ(AdService::timeCounterForInterstitial, counter);
    stepToReal(3.05);
    EXPECT_EQ(sdk.fullscreenView(), nullptr);
    // 80 frames are 1.6 s, which leaves 0.1 s of margin over the 1.5 s of game time expected
    // below.
    Step(80, kDrag);
    EXPECT_GT(Time::timeAsDouble(), gameTime + 1.5) << "it goes on once the ad is closed";
    // The value counts down, so a smaller one shows that the heart refill is running again.
    EXPECT_LT(CurrencyController::challengeHeartGiveTime, ticks);
    EXPECT_TRUE(AdService::Instance->IsInterstitialAvailable()) << "the next one is loaded";
}

}  // namespace
