// The advertising service over the ad-mediation stand-in: the staged start, the pacing rule, the
// rewarded-video result contract, the banner and the retries, driven by the stand-in's settings.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "Controller/Controller.h"
#include "Controller/LevelController.h"
#include "Services/AdService/AdService.h"
#include "platform/Core/Clock.h"
#include "platform/Core/SceneObjects.h"
#include "platform/Core/Time.h"
#include "platform/Prefs/PlayerPrefs.h"
#include "platform/Services/DesktopAdMediation.h"
#include "platform/Services/ServiceSettings.h"
#include "platform/UI/Graphic.h"
#include "support/EngineTest.h"

namespace {

using LoadState = DesktopAdMediation::LoadState;

// Frames of 0.125 s. Once Init has run the SDK reports ready at 0.375 s; the stages follow at
// 2.375 (banner), 3.375 (interstitial), 5.375 (rewarded video) and 6.375 s (banner shown), and
// each load takes 0.5 s.
constexpr int kReady = 3;
// Frame 51 (kReady + 48, 6.375 s) shows the banner, so 52 frames end one frame after the last
// stage.
constexpr int kAllLoaded = 52;  // 6.5 s

// Supplies a level controller reachable through the hub and a service wired as in a scene. The
// helpers build on each other: Make creates the service without starting it, and Started also runs
// Init and the whole staged start.
class AdServiceTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto* hub = GameObject::Create("Hub")->AddComponent<Controller>();
        GameObject* level = GameObject::Create("Level");
        level->SetActive(false);  // only its "Level" count is read
        hub->levelController = level->AddComponent<LevelController>();
    }

    // A service with `enable`, created as a scene would (fields set before it wakes).
    AdService* Make(bool enable = true) {
        GameObject* g = GameObject::Create("Ads");
        g->SetActive(false);
        auto* service = g->AddComponent<AdService>();
        service->enable = enable;
        g->SetActive(true);
        return service;
    }
    // A started service with every ad loaded and the banner shown.
    AdService* Started() {
        AdService* service = Make();
        service->Init();
        Step(kAllLoaded);
        return service;
    }
    // The cast is to a reference, so it throws std::bad_cast if the current mediation is of
    // another type, rather than handing back a null pointer.
    static DesktopAdMediation& sdk() {
        return dynamic_cast<DesktopAdMediation&>(AdMediation::Current());
    }
    // Reads the settings again at each call, so the expected id follows the same configuration
    // that Init takes its ids from.
    static std::string unit(const char* kind) {
        return ServiceSettings::Text(std::string("advertising.android.") + kind);
    }
    // The callback a caller of ShowVideoAd hands over; records what it is called with.
    std::function<void(bool)> Caller(std::vector<std::string>& calls, const std::string& name) {
        // The list is captured by reference and must outlive the last possible call, as the
        // service can hold a callback for a long time. The name is captured by value, so a
        // temporary passed in is no problem. A call with true on "cb" records "cb true".
        return
            [&calls, name](bool result) { calls.push_back(name + (result ? " true" : " false")); };
    }
};

TEST_F(AdServiceTest, TheSdkStartsOnInitAndTheAdsArriveInStages) {
    AdService* ads = Make();
    EXPECT_TRUE(ads->interstitialAdUnitId.empty()) << "ids in use are empty until Init";
    ads->Init();
    EXPECT_EQ(ads->interstitialAdUnitId, unit("interstitial"));
    EXPECT_EQ(ads->rewardedAdUnitId, unit("rewarded"));
    EXPECT_EQ(ads->bannerAdUnitId, unit("banner"));
    EXPECT_TRUE(Logged("ad_mediation: SetSdkKey"));
    // The frame is counted from Init, not from the previous row; the flags are what must hold once
    // that frame has run.
    struct Stage {
        int frame;
        bool banner, interstitial, video, bannerShown;
    };
    // Each row: the state just before and at the stage's frame.
    const Stage stages[] = {{kReady + 16 - 1, false, false, false, false},
                            {kReady + 16, true, false, false, false},    // 2.375 s: created
                            {kReady + 24, true, false, false, false},    // 3.375 s: loading
                            {kReady + 28, true, true, false, false},     // 3.875 s: loaded
                            {kReady + 44, true, true, true, false},      // 5.875 s
                            {kReady + 48 - 1, true, true, true, false},  // 6.25 s: still hidden
                            {kReady + 48, true, true, true, true}};      // 6.375 s
    int frame = 0;
    for (const Stage& s : stages) {
        // Turns the absolute frame into a distance: the rows at 18, 19, 27, 31, 47, 50 and 51 give
        // steps of 18, 1, 8, 4, 16, 3 and 1. Rows must therefore stay in rising order.
        Step(s.frame - frame);
        frame = s.frame;
        SCOPED_TRACE("frame " + std::to_string(frame));
        // The banner view exists from 2.375 s but is visible only from 6.375 s, so creation and
        // visibility are checked apart.
        EXPECT_EQ(sdk().bannerView() != nullptr, s.banner);
        EXPECT_EQ(ads->IsInterstitialAvailable(), s.interstitial);
        EXPECT_EQ(ads->IsVideoAvailable(), s.video);
        EXPECT_EQ(sdk().bannerVisible(), s.bannerShown);
        EXPECT_EQ(ads->bannerShowing, s.bannerShown);
    }
    EXPECT_TRUE(Logged("ad_mediation: HideBanner")) << "a banner loaded early stays hidden";
    EXPECT_EQ(sdk().bannerView()->transform()->Find("Strip")->GetComponent<Image>()->color,
              Color(0, 0, 0, 1));
}

// One situation at the moment of the check. timeLine is the True or False that ends the time
// rule's log line, kept apart from shown because the time can be long enough while the level or
// the missing ad still forbids the show.
struct PacingCase {
    const char* name;
    float counter;
    int level;
    bool ready;
    const char* timeLine;
    bool shown;
};

class AdServicePacingTest : public AdServiceTest,
                            public ::testing::WithParamInterface<PacingCase> {};

TEST_P(AdServicePacingTest, AnInterstitialNeedsOneReadyMoreThanTwentySecondsAndLevelFive) {
    const PacingCase& c = GetParam();
    // Has to come before Started, whose steps do the loading; set later, the ad would already be
    // there.
    if (!c.ready) ServiceSettings::Set("standIns.adMediation.interstitial.forceLoadFailure", true);
    AdService* ads = Started();
    PlayerPrefs::SetInt("Level", c.level);
    // Set after Started, which would have let it rise by its frames. No frame runs between here
    // and the checks, so the counter can be compared exactly, and 20.0 stays on the refusing side
    // of the limit.
    AdService::timeCounterForInterstitial = c.counter;
    // Drops the start-up lines, so that the first two entries below come from the check itself.
    LogCapture::Clear();
    int actions = 0;
    // No Step follows the call, so the action must run inside it, at a moment when the ad is
    // already up.
    ads->CheckToShowInterstitialAd([&] {
        ++actions;
        EXPECT_EQ(sdk().showingAdUnit(), unit("interstitial")) << "called right after the show";
    });
    const auto lines = LogCapture::Texts();
    ASSERT_GE(lines.size(), 2u);
    // The time rule is reported whatever the other conditions say: at level 4 with 30 s the line
    // ends in True and yet nothing is shown.
    EXPECT_EQ(lines[0], std::string("ADS HasMinimalAdsShowTimePassed ") + c.timeLine);
    EXPECT_EQ(lines[1], "ADS Check Called");
    EXPECT_EQ(actions, c.shown ? 1 : 0);
    EXPECT_EQ(!sdk().showingAdUnit().empty(), c.shown);
    // Only a show resets the counter. A refused check leaves the time gathered so far, so the next
    // check can still use it.
    EXPECT_EQ(AdService::timeCounterForInterstitial, c.shown ? 0.0f : c.counter);
    // The flag is raised by the request to show and, as the next test sees, dropped once the
    // display is reported a frame later.
    EXPECT_EQ(ads->interstitialShown, c.shown);
}

INSTANTIATE_TEST_SUITE_P(Cases, AdServicePacingTest,
                         ::testing::Values(PacingCase{"ExactlyTwenty", 20.0f, 5, true, "False",
                                                      false},
                                           PacingCase{"JustAbove", 20.125f, 5, true, "True", true},
                                           PacingCase{"LevelFour", 30.0f, 4, true, "True", false},
                                           PacingCase{"LevelFive", 30.0f, 5, true, "True", true},
                                           PacingCase{"NoneReady", 30.0f, 9, false, "True", false}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(AdServiceTest, AnInterstitialClosedOrClickedRestartsTheCounterAndLoadsTheNext) {
    AdService* ads = Started();
    PlayerPrefs::SetInt("Level", 5);
    AdService::timeCounterForInterstitial = 25;
    ads->CheckToShowInterstitialAd(nullptr);
    Step();  // displayed
    EXPECT_FALSE(ads->interstitialShown);
    EXPECT_EQ(ads->lastInterstitialAdResult, "watched");
    // Any value other than zero would do: the show has already reset the counter, so without this
    // the reset by the click could not be seen.
    AdService::timeCounterForInterstitial = 9;
    sdk().ClickFullscreenAd();
    Step();
    EXPECT_EQ(ads->lastInterstitialAdResult, "clicked");
    EXPECT_EQ(AdService::timeCounterForInterstitial, 0.0f)
        << "zeroed by the click, and no game time passes behind the ad";
    EXPECT_EQ(sdk().StateOf(unit("interstitial")), LoadState::Loading);
    // The ad stays open for another second of frames, which must not reach the counter.
    Step(8);
    sdk().CloseFullscreenAd();
    Step();
    // Game time runs again after the close, so the counter holds one frame: 0 + 0.125.
    EXPECT_EQ(AdService::timeCounterForInterstitial, 0.125f) << "zeroed by the close";
    // Four frames are the 0.5 s a load takes.
    Step(4);
    EXPECT_TRUE(ads->IsInterstitialAvailable());
}

TEST_F(AdServiceTest, AnInterstitialDisplayedThatTheServiceDidNotAskForChangesNothing) {
    AdService* ads = Started();
    // Raises the event directly, without a show before it. The service must take the report as an
    // answer to its own request only, so neither the flag nor the result text may change.
    sdk().Interstitial.OnAdDisplayedEvent.Invoke(unit("interstitial"), AdInfo{});
    EXPECT_FALSE(ads->interstitialShown);
    EXPECT_TRUE(ads->lastInterstitialAdResult.empty());
}

// --- the rewarded-video result contract ---

struct UnavailableCase {
    // Three separate reasons for having no video: the service is off, the rewarded unit id is
    // empty, or the load finds no ad.
    const char* name;
    bool enable;
    bool emptyUnit;
    bool loadFails;
};

class AdServiceUnavailableTest : public AdServiceTest,
                                 public ::testing::WithParamInterface<UnavailableCase> {};

TEST_P(AdServiceUnavailableTest, WithoutAVideoShowVideoAdDoesNothingAndNeverCallsBack) {
    const UnavailableCase& c = GetParam();
    // Init copies the unit ids from the settings, so an empty id has to be in place before it
    // runs.
    if (c.emptyUnit) ServiceSettings::Set("advertising.android.rewarded", "");
    if (c.loadFails) ServiceSettings::Set("standIns.adMediation.rewarded.fillRate", 0.0);
    AdService* ads = Make(c.enable);
    ads->Init();
    Step(kAllLoaded);
    EXPECT_FALSE(ads->IsVideoAvailable());
    // Written after the frames have run, so the 12 is still exact when compared below.
    AdService::timeCounterForInterstitial = 12;
    std::vector<std::string> calls;
    ads->ShowVideoAd(Caller(calls, "cb"));
    EXPECT_EQ(sdk().fullscreenView(), nullptr);
    EXPECT_EQ(AdService::timeCounterForInterstitial, 12.0f) << "no counter reset";
    EXPECT_FALSE(ads->videoAdStarted);
    // 80 frames are 10 s, twice the 5 s after which a watched video brings its reward, so a late
    // callback would have shown up.
    Step(80);
    EXPECT_TRUE(calls.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, AdServiceUnavailableTest,
                         ::testing::Values(UnavailableCase{"Disabled", false, false, false},
                                           UnavailableCase{"NoUnit", true, true, false},
                                           UnavailableCase{"NoFill", true, false, true}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(AdServiceTest, AWatchedVideoCallsBackTrueOnceAndTheNextOneLoads) {
    AdService* ads = Started();
    std::vector<std::string> calls;
    // Keeps the counter as it was inside the callback. Reading it after the steps could not tell
    // whether the reset came before or after the call.
    std::vector<float> counterAtCall;
    AdService::timeCounterForInterstitial = 15;
    ads->ShowVideoAd([&](bool result) {
        calls.push_back(result ? "cb true" : "cb false");
        counterAtCall.push_back(AdService::timeCounterForInterstitial);
    });
    EXPECT_TRUE(ads->videoAdStarted);
    EXPECT_EQ(AdService::timeCounterForInterstitial, 0.0f) << "a video shown restarts the counter";
    // Half of the 5 s. Putting the counter at 30 in mid-video makes the second reset, the one by
    // the reward, visible apart from the reset by the show.
    Step(20);
    AdService::timeCounterForInterstitial = 30;
    Step(20);  // 5 s: the reward
    EXPECT_EQ(calls, std::vector<std::string>{"cb true"});
    EXPECT_EQ(counterAtCall, std::vector<float>{0.0f}) << "the reward restarts it first";
    // Showing uses up the loaded ad, and earning the reward does not fetch another; the close
    // does.
    EXPECT_EQ(sdk().StateOf(unit("rewarded")), LoadState::NotLoaded) << "up until it is closed";
    sdk().CloseFullscreenAd();
    Step();
    EXPECT_EQ(sdk().StateOf(unit("rewarded")), LoadState::Loading) << "reloaded on close";
    Step(4);
    EXPECT_TRUE(ads->IsVideoAvailable());
    // Neither the close nor the following 10 s may answer the same request a second time.
    Step(80);
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(AdServiceTest, AVideoClosedWithoutRewardKeepsItsCallbackUntilTheNextShowReplacesIt) {
    AdService* ads = Started();
    std::vector<std::string> calls;
    ads->ShowVideoAd(Caller(calls, "first"));
    // One second, well short of the 5 s that earn the reward.
    Step(8);
    sdk().CloseFullscreenAd();
    Step();
    EXPECT_TRUE(calls.empty()) << "closed early: no call";
    // The flag means that a caller still waits for an answer, not that a reward was earned: it
    // stays true after an early close and turns false once the callback has been called.
    EXPECT_TRUE(ads->isRewarded) << "still pending";
    Step(4);  // the next video has loaded
    ASSERT_TRUE(ads->IsVideoAvailable());
    // One callback is held at a time, so this show overwrites the first. A caller whose video was
    // closed early therefore gets neither true nor false.
    ads->ShowVideoAd(Caller(calls, "second"));
    Step(40);
    EXPECT_EQ(calls, std::vector<std::string>{"second true"}) << "the first is never called";
}

TEST_F(AdServiceTest, ADisplayFailureReloadsBeforeItCallsBackFalse) {
    ServiceSettings::Set("standIns.adMediation.rewarded.forceDisplayFailure", true);
    AdService* ads = Started();
    // The state is recorded inside the callback to prove the order. A caller that asks for another
    // video from its callback already finds the reload under way.
    std::vector<LoadState> stateAtCall;
    ads->ShowVideoAd([&](bool result) {
        EXPECT_FALSE(result);
        stateAtCall.push_back(sdk().StateOf(unit("rewarded")));
    });
    Step();
    EXPECT_EQ(stateAtCall, std::vector<LoadState>{LoadState::Loading});
    EXPECT_FALSE(ads->isRewarded) << "answered and cleared";
}

TEST_F(AdServiceTest, AVideoShownKeepsInterstitialsAwayForTwentySeconds) {
    AdService* ads = Started();
    PlayerPrefs::SetInt("Level", 8);
    AdService::timeCounterForInterstitial = 40;
    ads->ShowVideoAd(nullptr);
    Step(40);  // watched to the end
    sdk().CloseFullscreenAd();
    // Only about a second has gone by since the reward and the close, so the 40 set before the
    // video no longer counts and the time rule refuses, although the level is high enough.
    Step(8);
    ads->CheckToShowInterstitialAd(nullptr);
    EXPECT_TRUE(Logged("ADS HasMinimalAdsShowTimePassed False"));
    EXPECT_TRUE(sdk().showingAdUnit().empty());
}

// --- start-up, registration and failures ---

TEST_F(AdServiceTest, DisabledInitTouchesNothing) {
    AdService* ads = Make(false);
    AdService::timeCounterForInterstitial = 7;
    ads->Init();
    Step(kAllLoaded);
    EXPECT_FALSE(sdk().IsInitialized());
    EXPECT_FALSE(Logged("ad_mediation:")) << "no SDK call at all";
    EXPECT_EQ(sdk().Interstitial.OnAdLoadedEvent.count(), 0) << "no callback registered";
    EXPECT_TRUE(ads->interstitialAdUnitId.empty());
    // 7 + 52 × 0.125 = 13.5. The counter rises even in a disabled service, and Init leaves it
    // alone there.
    EXPECT_EQ(AdService::timeCounterForInterstitial, 7.0f + kAllLoaded * 0.125f)
        << "not reset, still rising";
    ads->ShowBanner();
    EXPECT_FALSE(ads->bannerShowing);
    PlayerPrefs::SetInt("Level", 9);
    ads->CheckToShowInterstitialAd(nullptr);
    // The check still runs and logs; with no ad loaded it ends without a show.
    EXPECT_TRUE(Logged("ADS Check Called"));
    EXPECT_FALSE(ads->IsInterstitialAvailable());
}

TEST_F(AdServiceTest, CallbacksAreRegisteredOncePerComponentAndGoWithIt) {
    AdService* ads = Make();
    ads->Init();
    // The second Init starts the SDK again but must not add handlers: with two of each, every
    // report would be handled twice.
    ads->Init();
    AdMediation& s = sdk();
    const int counts[] = {
        s.Interstitial.OnAdLoadedEvent.count(),     s.Interstitial.OnAdHiddenEvent.count(),
        s.Rewarded.OnAdReceivedRewardEvent.count(), s.Rewarded.OnAdDisplayFailedEvent.count(),
        s.Banner.OnAdLoadFailedEvent.count(),       s.OnSdkInitializedEvent.count()};
    for (int n : counts) EXPECT_EQ(n, 1);
    Step(kAllLoaded);
    EXPECT_EQ(LoggedCount("ad_mediation: LoadRewardedAd"), 2)
        << "two SDK starts stage twice, but each ad reports once";
    // The mediation outlives the service, so handlers left behind would call into a destroyed
    // component. Destroying it disables it, and that takes them away.
    DestroyImmediate(ads->gameObject());
    EXPECT_EQ(s.Interstitial.OnAdLoadedEvent.count(), 0);
    EXPECT_EQ(s.Rewarded.OnAdReceivedRewardEvent.count(), 0);
    EXPECT_EQ(s.OnSdkInitializedEvent.count(), 0) << "removed when disabled";
}

TEST_F(AdServiceTest, FailedLoadsAreRetriedEveryTwoSecondsWithoutLimit) {
    ServiceSettings::Set("standIns.adMediation.interstitial.forceLoadFailure", true);
    ServiceSettings::Set("standIns.adMediation.banner.forceLoadFailure", true);
    AdService* ads = Started();
    // Interstitial: asked at 3.375 s, failing at 3.875 s, then again every 2.5 s (2 s + load).
    const int before = LoggedCount("ad_mediation: LoadInterstitial");
    // Requests come at 3.375 s and 5.875 s, then every 2.5 s. Between 6.5 s and 26.5 s that makes
    // 8.375, 10.875 and so on up to 25.875: eight. The banner counts below include the start-up
    // and are lower bounds.
    Step(20 * 8);  // 20 s more
    EXPECT_EQ(LoggedCount("ad_mediation: LoadInterstitial") - before, 8);
    EXPECT_GE(LoggedCount("banner error Load failure forced by the test settings (code 2)"), 8);
    EXPECT_GE(LoggedCount("ad_mediation: CreateBanner"), 9);
    EXPECT_EQ(ads->lastTimeBannerAdShownTime, DateTime::MinValue());

    // Once the banner fills, it loads while meant to be shown: shown, and the time stamped.
    ServiceSettings::Set("standIns.adMediation.banner.forceLoadFailure", false);
    // Three seconds cover a whole round of 2 s wait and 0.5 s load, so one retry after the change
    // is sure to fill.
    Step(24);
    EXPECT_TRUE(sdk().bannerVisible());
    EXPECT_EQ(ads->lastTimeBannerAdShownTime, Clock::Now());
}

// The banner's refresh brings its loaded report again and again while it is meant to be shown:
// each one shows it, and stamps the time only when the last stamp is more than 5 s away.
TEST_F(AdServiceTest, EveryBannerRefreshShowsItAndStampsOnlyMoreThanFiveSecondsAfterTheLast) {
    AdService* ads = Started();
    EXPECT_EQ(ads->lastTimeBannerAdShownTime, DateTime::MinValue()) << "it loaded while hidden";
    const int shows = LoggedCount("ad_mediation: ShowBanner");
    // Steps do not move this clock, only Advance does. The stamp can thus be compared exactly, and
    // the 5 s rule is driven apart from the refreshes.
    const DateTime first = Clock::Now();
    Step(216);  // 33.5 s: the first refresh, 30 s after the first load, has loaded
    EXPECT_EQ(LoggedCount("ad_mediation: ShowBanner"), shows + 1);
    EXPECT_EQ(ads->lastTimeBannerAdShownTime, first);
    Clock::Advance(TimeSpan::FromSeconds(3));
    Step(244);  // 30.5 s more: the next
    EXPECT_EQ(LoggedCount("ad_mediation: ShowBanner"), shows + 2);
    EXPECT_EQ(ads->lastTimeBannerAdShownTime, first) << "3 s from the stamp: kept";
    // The clock is now 33 s past the stamp, more than the 5 s asked for, so the next refresh
    // writes a new one.
    Clock::Advance(TimeSpan::FromSeconds(30));
    Step(244);
    EXPECT_EQ(LoggedCount("ad_mediation: ShowBanner"), shows + 3);
    EXPECT_EQ(ads->lastTimeBannerAdShownTime, first + TimeSpan::FromSeconds(33));
    EXPECT_TRUE(sdk().bannerVisible());
}

TEST_F(AdServiceTest, TheDebugTextShowsTheCounterAndAvailability) {
    GameObject* canvas = GameObject::Create("Debug Canvas");
    auto* text = GameObject::Create("Debug Text")->AddComponent<Text>();
    GameObject* g = GameObject::Create("Ads");
    g->SetActive(false);
    auto* ads = g->AddComponent<AdService>();
    ads->debug = true;
    ads->debugCanvas = canvas;
    ads->debugText = text;
    // Hidden beforehand, so that finding it active after Init proves the service showed it.
    canvas->SetActive(false);
    g->SetActive(true);
    ads->Init();
    EXPECT_TRUE(canvas->activeSelf()) << "shown in debug mode";
    // Four frames give the 0.5 in the text. The first interstitial is not even asked for before
    // 3.375 s, hence False.
    Step(4);
    EXPECT_EQ(text->text,
              "Time since last interstitial ad : 0.5\nInterstitial available : False\n");
}

// The staged start and the pacing counter run on game time: at time scale 0 neither moves; at
// 1 the stages come on time and the counter counts the frames.
class AdServiceGameTimeTest : public AdServiceTest, public ::testing::WithParamInterface<float> {};

TEST_P(AdServiceGameTimeTest, TheStagedStartAndThePacingCounterFollowTheTimeScale) {
    const float scale = GetParam();
    AdService* ads = Make();
    ads->Init();
    Time::timeScale = scale;
    Step(kAllLoaded);  // 6.5 s of frames: the SDK reports ready on its own, real, time
    const bool moved = scale > 0;
    EXPECT_EQ(sdk().StateOf(unit("interstitial")) == LoadState::Ready, moved);
    EXPECT_EQ(sdk().StateOf(unit("rewarded")) == LoadState::Ready, moved);
    EXPECT_EQ(sdk().bannerVisible(), moved);
    EXPECT_FLOAT_EQ(ads->timeCounterForInterstitial, moved ? 6.5f : 0.0f);
    // In the frozen case the SDK has long been ready and just the stages are left, so the same
    // number of frames now completes them. In the other case the ads simply stay loaded.
    Time::timeScale = 1;
    Step(kAllLoaded);
    EXPECT_EQ(sdk().StateOf(unit("interstitial")), LoadState::Ready) << "then it goes on";
    EXPECT_TRUE(sdk().bannerVisible());
}

INSTANTIATE_TEST_SUITE_P(TimeScales, AdServiceGameTimeTest, ::testing::Values(0.0f, 1.0f));

TEST_F(AdServiceTest, TheDebugCanvasStaysHiddenWithDebugOff) {
    // A new object starts active, so the service itself must have hidden the canvas.
    GameObject* canvas = GameObject::Create("Debug Canvas");
    GameObject* g = GameObject::Create("Ads");
    g->SetActive(false);
    auto* ads = g->AddComponent<AdService>();
    ads->debugCanvas = canvas;
    g->SetActive(true);
    ads->Init();
    EXPECT_FALSE(canvas->activeSelf());
}

TEST_F(AdServiceTest, AnInterstitialThatFailsToShowIsLoadedAgain) {
    ServiceSettings::Set("standIns.adMediation.interstitial.forceDisplayFailure", true);
    PlayerPrefs::SetInt("Level", 5);
    AdService* ads = Started();
    // 15 s on top of the 6.5 s of the start make 21.5 s on the counter, past the limit without
    // setting it by hand.
    Step(120);  // past the 20 s the pacing asks for
    ASSERT_EQ(sdk().StateOf(unit("interstitial")), LoadState::Ready);
    ads->CheckToShowInterstitialAd([] {});
    Step();
    EXPECT_EQ(sdk().fullscreenView(), nullptr) << "it failed to show";
    // The new load begins at once, without the 2 s wait that follows a failed load.
    EXPECT_EQ(sdk().StateOf(unit("interstitial")), LoadState::Loading) << "and is loaded again";
    Step(8);
    EXPECT_EQ(sdk().StateOf(unit("interstitial")), LoadState::Ready);
}

TEST_F(AdServiceTest, ABannerFailureWithoutAnErrorRecordSaysSoAndRetries) {
    Started();
    // The error record is null, and the handler must get through it: it logs its prefix with
    // nothing behind it and still plans the retry.
    sdk().Banner.OnAdLoadFailedEvent.Invoke(unit("banner"), nullptr);
    int lines = 0;
    // Compares the whole text, so a line that carries an error message is not counted.
    for (const LogLine& line : LogCapture::Lines()) lines += line.text == "banner error " ? 1 : 0;
    EXPECT_EQ(lines, 1);
    // rfind with position 0 can match only at the start, so this counts the lines beginning with
    // the given text.
    const int loads = static_cast<int>(std::count_if(
        LogCapture::Lines().begin(), LogCapture::Lines().end(),
        [](const LogLine& line) { return line.text.rfind("ad_mediation: CreateBanner", 0) == 0; }));
    // 16 frames are the 2 s wait; the seventeenth leaves room for the request itself and is too
    // early for a further one.
    Step(17);  // 2.125 s
    const int later = static_cast<int>(std::count_if(
        LogCapture::Lines().begin(), LogCapture::Lines().end(),
        [](const LogLine& line) { return line.text.rfind("ad_mediation: CreateBanner", 0) == 0; }));
    EXPECT_EQ(later, loads + 1) << "asked again after 2 s";
}

}  // namespace
