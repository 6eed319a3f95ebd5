// The ad-mediation stand-in: its delays, fill rates and forced failures, the overlays a player
// sees (and the pointer they take), and the order of its reports.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Core/Application.h"
#include "platform/Input/Input.h"
#include "platform/Services/DesktopAdMediation.h"
#include "platform/Services/ServiceSettings.h"
#include "platform/Services/StandInScreen.h"
#include "platform/UI/Canvas.h"
#include "platform/UI/EventSystem.h"
#include "platform/UI/Graphic.h"
#include "platform/UI/RectTransform.h"
#include "platform/UI/Selectable.h"
#include "support/EngineTest.h"
#include "support/SdkCalls.h"

namespace {

using Format = DesktopAdMediation::Format;

// Counts the presses the game sees (what the pin input reads).
class GamePointer : public Component {
public:
    // Adds up over the whole test, so a press an overlay has taken leaves it unchanged and the
    // next one that reaches the game raises it by exactly 1.
    int downs = 0;

protected:
    void Update() override { downs += Input::GetMouseButtonDown(0) ? 1 : 0; }
};

class DesktopAdMediationTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Has to follow the base set-up, because a new run drops the handlers added before it, as
        // the last test of this file shows.
        Listen();
    }

    // A cast to a reference throws std::bad_cast when the current mediation is of another type, so
    // a test stops there and does not go on with a null pointer.
    static DesktopAdMediation& sdk() {
        return dynamic_cast<DesktopAdMediation&>(AdMediation::Current());
    }

    // Every report as "<format> <what> <unit>[: <error>]".
    void Listen() {
        // The handlers only append to reports, so a test can compare both the content and the
        // order of what arrived. They are added under this fixture's address as their key.
        AdMediation& s = AdMediation::Current();
        s.OnSdkInitializedEvent.Add(this, [this](const SdkConfiguration& c) {
            reports.push_back(c.isSuccessfullyInitialized ? "ready" : "not ready");
        });
        ListenTo(s.Interstitial, "interstitial");
        ListenTo(s.Rewarded, "rewarded");
        s.Rewarded.OnAdReceivedRewardEvent.Add(
            this, [this](const std::string& id, const AdReward&, const AdInfo&) {
                reports.push_back("rewarded reward " + id);
            });
        // Banners are wired by hand, since ListenTo takes the full-screen events, with their
        // displayed, hidden and display-failed reports, and a banner is followed here by loads and
        // clicks alone.
        s.Banner.OnAdLoadedEvent.Add(this, [this](const std::string& id, const AdInfo&) {
            reports.push_back("banner loaded " + id);
        });
        s.Banner.OnAdLoadFailedEvent.Add(this, [this](const std::string& id, const AdErrorInfo* e) {
            reports.push_back("banner load failed " + id + ": " + e->message);
        });
        s.Banner.OnAdClickedEvent.Add(this, [this](const std::string& id, const AdInfo&) {
            reports.push_back("banner clicked " + id);
        });
    }
    void ListenTo(FullscreenAdEvents& e, const std::string& kind) {
        // Builds one handler per event name. The returned lambda holds kind by value because it
        // outlives this call; what can stay a pointer, as it is given string literals. Each report
        // also checks that the info names the same unit as the id.
        auto simple = [this, kind](const char* what) {
            return [this, kind, what](const std::string& id, const AdInfo& info) {
                EXPECT_EQ(info.adUnitIdentifier, id);
                reports.push_back(kind + " " + what + " " + id);
            };
        };
        e.OnAdLoadedEvent.Add(this, simple("loaded"));
        e.OnAdDisplayedEvent.Add(this, simple("displayed"));
        e.OnAdClickedEvent.Add(this, simple("clicked"));
        e.OnAdHiddenEvent.Add(this, simple("hidden"));
        e.OnAdLoadFailedEvent.Add(
            this, [this, kind](const std::string& id, const AdErrorInfo* err) {
                reports.push_back(kind + " load failed " + id + ": " + err->message);
            });
        e.OnAdDisplayFailedEvent.Add(
            this, [this, kind](const std::string& id, const AdErrorInfo* err, const AdInfo&) {
                reports.push_back(kind + " display failed " + id + ": " + err->message);
            });
    }

    // The SDK initialised, the reports so far forgotten.
    void Ready() {
        sdk().InitializeSdk();
        Step(3);
        ASSERT_TRUE(sdk().IsInitialized());
        reports.clear();
    }
    // One ad of the format loaded for `unit`.
    void Loaded(Format format, const std::string& unit) {
        if (format == Format::Interstitial) sdk().LoadInterstitial(unit);
        if (format == Format::Rewarded) sdk().LoadRewardedAd(unit);
        Step(4);
        reports.clear();
    }
    static Vector2 CentreOf(GameObject* view, const std::string& path) {
        Transform* t = view->transform()->Find(path);
        EXPECT_NE(t, nullptr) << path;
        // The check above does not end the test, so a missing child gives the zero vector in place
        // of a null dereference.
        return t ? dynamic_cast<RectTransform*>(t)->screenRect().center() : Vector2{};
    }
    // Press and release fall in separate frames, so a tap costs 0.25 s, which the frame counts in
    // the tests include. A click acts in the second frame, and the report it causes comes one Step
    // after the tap.
    void Tap(Vector2 at) {
        InputQueue::PointerDown(0, at);
        Step();
        InputQueue::PointerUp(0, at);
        Step();
    }

    std::vector<std::string> reports;
};

TEST_F(DesktopAdMediationTest, TheSdkIsReadyAfterItsDelayAndLoadsAnswerAfterTheirs) {
    sdk().LoadInterstitial("i1");  // before initialisation
    // The refusal arrives through the same load-failed event as any other failure, not as a result
    // of the call.
    Step(4);
    EXPECT_EQ(reports,
              std::vector<std::string>{"interstitial load failed i1: The SDK is not initialised"});
    reports.clear();

    sdk().InitializeSdk();
    Step(2);  // 0.25 s
    EXPECT_FALSE(sdk().IsInitialized());
    EXPECT_TRUE(reports.empty());
    Step();  // 0.375 s
    EXPECT_TRUE(sdk().IsInitialized());
    EXPECT_EQ(reports, std::vector<std::string>{"ready"});

    reports.clear();
    sdk().LoadInterstitial("i1");
    // The single report checked below shows that the second request neither adds an answer nor
    // restarts the delay.
    sdk().LoadInterstitial("i1");  // already loading: ignored
    Step(3);
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(sdk().StateOf("i1"), DesktopAdMediation::LoadState::Loading);
    Step();  // 0.5 s
    EXPECT_EQ(reports, std::vector<std::string>{"interstitial loaded i1"});
    EXPECT_TRUE(sdk().IsInterstitialReady("i1"));
    EXPECT_FALSE(sdk().IsRewardedAdReady("i1")) << "ready for its own format only";
}

struct FillCase {
    const char* name;
    Format format;
    double fillRate;
    bool forced;
    // Exact strings and not rates, so filling has to follow a fixed pattern: a rate of 0.25 must
    // give one fill and then three failures, and 0.5 must alternate, starting with a fill.
    const char* outcomes;  // per load: L loaded, F failed
};

class DesktopAdMediationFillTest : public DesktopAdMediationTest,
                                   public ::testing::WithParamInterface<FillCase> {};

TEST_P(DesktopAdMediationFillTest, LoadsFillAsTheSettingsSay) {
    const FillCase& c = GetParam();
    const std::string key = c.format == Format::Interstitial ? "interstitial"
                            : c.format == Format::Rewarded   ? "rewarded"
                                                             : "banner";
    // Written before Ready and so before the first load. The forced cases keep a fill rate of 1,
    // which shows that forcing a failure wins over the rate.
    ServiceSettings::Set("standIns.adMediation." + key + ".fillRate", c.fillRate);
    ServiceSettings::Set("standIns.adMediation." + key + ".forceLoadFailure", c.forced);
    Ready();
    std::string outcomes;
    // The same unit is asked for again each time, even when the last load filled, and every
    // request must be answered by exactly one report within 0.5 s. For a banner, CreateBanner is
    // itself the request.
    for (int i = 0; i < 4; ++i) {
        if (c.format == Format::Interstitial) sdk().LoadInterstitial("u");
        if (c.format == Format::Rewarded) sdk().LoadRewardedAd("u");
        if (c.format == Format::Banner) sdk().CreateBanner("u", BannerPosition::BottomCenter);
        Step(4);
        ASSERT_EQ(reports.size(), 1u);
        // Failure reports contain "load failed" and the unit is called "u", so the word "failed"
        // can come only from the kind of report.
        outcomes += reports[0].find("failed") == std::string::npos ? 'L' : 'F';
        reports.clear();
    }
    EXPECT_EQ(outcomes, c.outcomes);
}

INSTANTIATE_TEST_SUITE_P(
    Rates, DesktopAdMediationFillTest,
    ::testing::Values(FillCase{"Full", Format::Interstitial, 1.0, false, "LLLL"},
                      FillCase{"None", Format::Rewarded, 0.0, false, "FFFF"},
                      FillCase{"Half", Format::Rewarded, 0.5, false, "LFLF"},
                      FillCase{"Quarter", Format::Interstitial, 0.25, false, "LFFF"},
                      FillCase{"BannerHalf", Format::Banner, 0.5, false, "LFLF"},
                      FillCase{"ForcedInterstitial", Format::Interstitial, 1.0, true, "FFFF"},
                      FillCase{"ForcedBanner", Format::Banner, 1.0, true, "FFFF"}),
    [](const auto& param) { return std::string(param.param.name); });

// The interstitial as a player meets it: above every canvas, the pointer its own, a close
// button after 2 s that closes it.
TEST_F(DesktopAdMediationTest, TheInterstitialCoversTheGameAndClosesFromItsButton) {
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    auto* pointer = GameObject::Create("Pins")->AddComponent<GamePointer>();
    // A game screen at order 100 with a button across it stands in for the game's own UI. If the
    // ad let a tap through, gameClicks or the pointer count would show it.
    GameObject* game = StandInScreen::Create("Game Screen", 100, Color::clear);
    RectTransform* under = StandInScreen::Box(game->transform(), "Under", {0, 0}, {1, 1}, {0, 0},
                                              {0, 0}, Color::white);
    int gameClicks = 0;
    StandInScreen::MakeButton(under, [&] { ++gameClicks; });
    Ready();
    Loaded(Format::Interstitial, "i1");

    sdk().ShowInterstitial("i1");
    GameObject* view = sdk().fullscreenView();
    ASSERT_NE(view, nullptr);
    EXPECT_GT(view->GetComponent<Canvas>()->sortingOrder, 100);
    EXPECT_FALSE(sdk().IsInterstitialReady("i1")) << "a shown ad is used up";
    // Nothing is reported from inside ShowInterstitial, so a game may call it without its own
    // handlers running before the call returns.
    EXPECT_TRUE(reports.empty()) << "reports come from the frame loop";
    Step();
    EXPECT_EQ(reports, std::vector<std::string>{"interstitial displayed i1"});

    Tap(CentreOf(view, "Title"));
    EXPECT_EQ(gameClicks, 0) << "the UI below is blocked";
    EXPECT_EQ(pointer->downs, 0) << "the pin input sees no press";
    GameObject* close = view->transform()->Find("Close")->gameObject();
    EXPECT_FALSE(close->activeSelf()) << "no close button before 2 s";
    // One frame before the tap, two for the tap and these 12 make the 15. The sixteenth, at 2 s,
    // is the first with the button, so an extra Step above would spoil both checks.
    Step(12);  // 15 frames: 1.875 s
    EXPECT_FALSE(close->activeSelf());
    Step();  // 2 s
    EXPECT_TRUE(close->activeSelf());

    reports.clear();
    Tap(CentreOf(view, "Close"));
    // The overlay is gone by the end of the tap, but the hidden report waits for the next frame; a
    // game that resumes on the report does so one frame later.
    EXPECT_EQ(sdk().fullscreenView(), nullptr);
    EXPECT_TRUE(reports.empty());
    Step();
    EXPECT_EQ(reports, std::vector<std::string>{"interstitial hidden i1"});
    // Had the capture stayed on after the overlay closed, the game would get no more presses; the
    // tap below then counts once for the button and once for the pointer.
    EXPECT_FALSE(PointerCapture::active());
    Tap({540, 960});
    EXPECT_EQ(gameClicks, 1) << "the game has its pointer back";
    EXPECT_EQ(pointer->downs, 1);
}

TEST_F(DesktopAdMediationTest, HeadlessTheInterstitialClosesItselfAfterThreeSecondsWithAWindowNot) {
    // The window run comes first and must close its ad by hand, or the ad would still be up when
    // the headless run shows its own.
    for (bool batch : {false, true}) {
        SCOPED_TRACE(batch ? "headless" : "window");
        Application::SetBatchMode(batch);
        Ready();
        Loaded(Format::Interstitial, "i1");
        sdk().ShowInterstitial("i1");
        // Frame 23 is the last before the limit and frame 24, at 3 s, closes the ad when headless.
        // With a window another 80 frames, 10 s, must change nothing.
        Step(23);  // 2.875 s
        EXPECT_NE(sdk().fullscreenView(), nullptr);
        Step();  // 3 s
        if (batch) {
            EXPECT_EQ(sdk().fullscreenView(), nullptr);
            Step();
            EXPECT_EQ(reports.back(), "interstitial hidden i1");
        } else {
            Step(80);
            EXPECT_NE(sdk().fullscreenView(), nullptr) << "a player closes it";
            sdk().CloseFullscreenAd();
            Step();
        }
        reports.clear();
    }
}

// The reward comes when the countdown ends; the close only when the player closes the video, a
// frame later at the earliest (headless it closes itself a second after the reward).
TEST_F(DesktopAdMediationTest, ARewardedVideoRewardsAtTheEndOfItsCountdownAndClosesLater) {
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    for (bool batch : {true, false}) {
        SCOPED_TRACE(batch ? "headless" : "window");
        Application::SetBatchMode(batch);
        Ready();
        Loaded(Format::Rewarded, "r1");
        sdk().ShowRewardedAd("r1");
        GameObject* view = sdk().fullscreenView();
        ASSERT_NE(view, nullptr);
        // Looks the label up on every call to read its current text. The number is the whole
        // seconds left, rounded up: after 8 frames 4 s are left and it reads 4, after 39 frames
        // 0.125 s is left and it reads 1.
        auto seconds = [&] {
            return view->transform()->Find("Countdown/Seconds")->GetComponent<Text>()->text;
        };
        EXPECT_EQ(seconds(), "5");
        EXPECT_TRUE(view->transform()->Find("Close")->gameObject()->activeSelf())
            << "it can be closed from the start";
        Step(8);
        EXPECT_EQ(seconds(), "4");
        Step(31);  // 4.875 s
        EXPECT_EQ(seconds(), "1");
        EXPECT_EQ(reports, std::vector<std::string>{"rewarded displayed r1"});
        Step();  // 5 s
        const std::vector<std::string> rewarded{"rewarded displayed r1", "rewarded reward r1"};
        EXPECT_EQ(reports, rewarded);
        ASSERT_EQ(sdk().fullscreenView(), view) << "still up after the reward";
        // Frame 47 of the video. The reward came in frame 40, and headless the close follows in
        // frame 48, so this is the last frame in which both modes must agree.
        Step(7);  // 5.875 s
        EXPECT_EQ(sdk().fullscreenView(), view);
        if (batch) {
            Step();  // 6 s
            EXPECT_EQ(sdk().fullscreenView(), nullptr) << "headless: a second after the reward";
        } else {
            Step(80);
            EXPECT_EQ(sdk().fullscreenView(), view) << "a player closes it";
            Tap(CentreOf(view, "Close"));
            EXPECT_EQ(sdk().fullscreenView(), nullptr);
        }
        // Holds for both ways of closing: the view has already gone, yet the list still ends with
        // the reward. A game must not take the reward as a sign that the video has closed.
        EXPECT_EQ(reports, rewarded) << "the close is reported in a later frame";
        Step();
        EXPECT_EQ(reports, (std::vector<std::string>{"rewarded displayed r1", "rewarded reward r1",
                                                     "rewarded hidden r1"}));
        reports.clear();
    }
}

TEST_F(DesktopAdMediationTest, ARewardedVideoClosedEarlyEarnsNothing) {
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    Ready();
    Loaded(Format::Rewarded, "r1");
    sdk().ShowRewardedAd("r1");
    // 16 frames are 2 s of the 5 s countdown. The 40 frames after the tap run well past the moment
    // the reward would have come, so a countdown still running without its view would be noticed.
    Step(16);
    Tap(CentreOf(sdk().fullscreenView(), "Close"));
    Step(40);
    EXPECT_EQ(reports, (std::vector<std::string>{"rewarded displayed r1", "rewarded hidden r1"}));
}

struct DisplayFailureCase {
    const char* name;
    Format format;
    bool loaded;
    bool forced;
    // Has a rewarded video for the unit "other" already on screen when the show is asked for.
    bool anotherShowing;
    const char* report;
};

class DesktopAdMediationDisplayFailureTest
    : public DesktopAdMediationTest,
      public ::testing::WithParamInterface<DisplayFailureCase> {};

TEST_P(DesktopAdMediationDisplayFailureTest, AShowThatCannotShowReportsADisplayFailureNextFrame) {
    const DisplayFailureCase& c = GetParam();
    // The key holds the name of the format, so a failure is forced for one format only. Anything
    // but an interstitial counts as rewarded here, which leaves no room for a banner case.
    ServiceSettings::Set(std::string("standIns.adMediation.") +
                             (c.format == Format::Interstitial ? "interstitial" : "rewarded") +
                             ".forceDisplayFailure",
                         c.forced);
    Ready();
    if (c.anotherShowing) {
        Loaded(Format::Rewarded, "other");
        sdk().ShowRewardedAd("other");
        // Lets the displayed report of the other ad come out and be cleared, so that the single
        // report compared at the end belongs to "u".
        Step();
        reports.clear();
    }
    if (c.loaded) Loaded(c.format, "u");
    const bool inter = c.format == Format::Interstitial;
    inter ? sdk().ShowInterstitial("u") : sdk().ShowRewardedAd("u");
    EXPECT_TRUE(reports.empty());
    // Empty when no ad is up. The failed show must neither take the screen nor push away the ad
    // that holds it.
    EXPECT_EQ(sdk().showingAdUnit(), c.anotherShowing ? "other" : "");
    Step();
    EXPECT_EQ(reports, std::vector<std::string>{c.report});
    // The unit goes back to NotLoaded, so the game has to load again before its next attempt.
    if (c.forced) {
        EXPECT_EQ(sdk().StateOf("u"), DesktopAdMediation::LoadState::NotLoaded)
            << "a failed display uses the ad up";
    }
}

// The forced and the another-showing case load "u" first, as otherwise the missing ad could be
// given as the reason in place of the one under test.
INSTANTIATE_TEST_SUITE_P(
    Cases, DesktopAdMediationDisplayFailureTest,
    ::testing::Values(
        DisplayFailureCase{"NotReady", Format::Interstitial, false, false, false,
                           "interstitial display failed u: No ad is ready for this unit"},
        DisplayFailureCase{
            "Forced", Format::Rewarded, true, true, false,
            "rewarded display failed u: Display failure forced by the test settings"},
        DisplayFailureCase{"AnotherShowing", Format::Interstitial, true, false, true,
                           "interstitial display failed u: Another ad is showing"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(DesktopAdMediationTest, LearnMoreReportsAClickAndKeepsTheAdUp) {
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    Ready();
    Loaded(Format::Interstitial, "i1");
    sdk().ShowInterstitial("i1");
    Step();
    Tap(CentreOf(sdk().fullscreenView(), "Learn More"));
    // The tap's second frame makes the click and this one delivers its report.
    Step();
    EXPECT_EQ(reports,
              (std::vector<std::string>{"interstitial displayed i1", "interstitial clicked i1"}));
    EXPECT_NE(sdk().fullscreenView(), nullptr);
}

TEST_F(DesktopAdMediationTest, TheBannerIsAStripAtTheBottomInItsColourShownOnRequest) {
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    auto* pointer = GameObject::Create("Pins")->AddComponent<GamePointer>();
    Ready();
    sdk().CreateBanner("b1", BannerPosition::BottomCenter);
    // Set while the banner is still loading and hidden; the strip must have the colour once it is
    // shown.
    sdk().SetBannerBackgroundColor("b1", Color(0, 0, 0, 1));
    EXPECT_FALSE(sdk().bannerVisible()) << "created hidden";
    Step(4);
    EXPECT_EQ(reports, std::vector<std::string>{"banner loaded b1"});
    // A finished load does not bring the banner up by itself. Only ShowBanner does.
    EXPECT_FALSE(sdk().bannerVisible());

    sdk().ShowBanner("b1");
    Step();
    ASSERT_TRUE(sdk().bannerVisible());
    GameObject* view = sdk().bannerView();
    auto* strip = dynamic_cast<RectTransform*>(view->transform()->Find("Strip"));
    const Rect area = strip->screenRect();
    EXPECT_EQ(area.y, 0.0f) << "along the bottom edge";
    EXPECT_EQ(area.width, 1080.0f) << "across the screen";
    EXPECT_EQ(strip->GetComponent<Image>()->color, Color(0, 0, 0, 1));
    EXPECT_TRUE(view->transform()->Find("Strip/Creative")->gameObject()->activeInHierarchy());
    // Keeps the banner's canvas below a full-screen ad, which must be able to cover it.
    EXPECT_LT(view->GetComponent<Canvas>()->sortingOrder, StandInScreen::kFullscreenAdOrder);

    reports.clear();
    Tap(area.center());
    Step();
    EXPECT_EQ(reports, std::vector<std::string>{"banner clicked b1"});
    EXPECT_EQ(pointer->downs, 0) << "a press on the banner is the banner's";
    Tap({540, 960});
    EXPECT_EQ(pointer->downs, 1) << "above it the game has the pointer";

    sdk().HideBanner("b1");
    // Hiding takes effect within the call, without a Step, and also gives back the pointer the
    // strip had taken.
    EXPECT_FALSE(sdk().bannerVisible());
    EXPECT_FALSE(PointerCapture::active());
}

// As mediation does, a banner on screen loads again every refresh interval after its last load,
// keeping its creative meanwhile; hidden, or while a full-screen ad pauses the game, it waits.
TEST_F(DesktopAdMediationTest, AShownBannerReloadsEveryRefreshIntervalKeepingItsCreative) {
    Ready();
    sdk().CreateBanner("b1", BannerPosition::BottomCenter);
    Step(4);  // loaded at 0.875 s
    sdk().ShowBanner("b1");
    reports.clear();
    GameObject* creative = sdk().bannerView()->transform()->Find("Strip/Creative")->gameObject();
    // Three frames of Ready, four of loading and these 239 make 246, or 30.75 s. The next one is
    // 30.875 s, exactly 30 s after the load at 0.875 s.
    Step(239);  // 30.75 s
    EXPECT_TRUE(reports.empty());
    Step();  // 30 s after the load: it loads again
    EXPECT_EQ(sdk().StateOf("b1"), DesktopAdMediation::LoadState::Loading);
    // Showing again must neither restart the load nor hide the strip: the report still comes four
    // frames after the reload began.
    sdk().ShowBanner("b1");  // asked again meanwhile, as the game does
    Step();
    EXPECT_TRUE(creative->activeInHierarchy()) << "the last creative stays while it loads";
    Step(3);
    EXPECT_EQ(reports, std::vector<std::string>{"banner loaded b1"}) << "reported as any load";

    reports.clear();
    sdk().HideBanner("b1");
    // Longer than the 30 s interval, so the banner is overdue from here on, and the silence can
    // come only from its being hidden.
    Step(320);  // 40 s hidden
    EXPECT_TRUE(reports.empty()) << "no refresh while hidden";
    Loaded(Format::Interstitial, "i1");
    sdk().ShowBanner("b1");
    // Follows ShowBanner with no Step between, so the overdue banner gets no frame of its own in
    // which to start loading before the ad covers it.
    sdk().ShowInterstitial("i1");
    Step(80);
    EXPECT_EQ(reports, std::vector<std::string>{"interstitial displayed i1"})
        << "none behind a full-screen ad";
    reports.clear();
    sdk().CloseFullscreenAd();
    // Room for the hidden report and the 0.5 s load. An interval counted anew from the close would
    // need 30 s more, so the wait does not start over.
    Step(6);  // overdue: at once
    EXPECT_EQ(reports, (std::vector<std::string>{"interstitial hidden i1", "banner loaded b1"}));
}

struct RefreshCase {
    const char* name;
    double interval;         // below 0: not set
    // A cycle is the interval plus the load. The default of 30 s gives 30.5 s, which fits 3 times
    // into 95 s; 10 s gives 10.5 s, and nine of those end at 94.5 s. An interval of 0 turns
    // refreshing off.
    int reloadsIn95Seconds;  // each 0.5 s of load after its interval
};

class DesktopAdMediationRefreshTest : public DesktopAdMediationTest,
                                      public ::testing::WithParamInterface<RefreshCase> {};

TEST_P(DesktopAdMediationRefreshTest, TheRefreshIntervalIsASetting) {
    const RefreshCase& c = GetParam();
    if (c.interval >= 0)
        ServiceSettings::Set("standIns.adMediation.banner.refreshInterval", c.interval);
    Ready();
    sdk().CreateBanner("b1", BannerPosition::BottomCenter);
    // Shown before its first load has finished. That load is reported within the four frames below
    // and cleared, so only reloads are counted.
    sdk().ShowBanner("b1");
    Step(4);
    reports.clear();
    Step(760);  // 95 s
    EXPECT_EQ(static_cast<int>(reports.size()), c.reloadsIn95Seconds);
}

INSTANTIATE_TEST_SUITE_P(Intervals, DesktopAdMediationRefreshTest,
                         ::testing::Values(RefreshCase{"Default", -1, 3},
                                           RefreshCase{"TenSeconds", 10, 9},
                                           RefreshCase{"Off", 0, 0}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(DesktopAdMediationTest, TheMediationDebuggerListsEveryUnitWithItsState) {
    Ready();
    // Opened before any unit is known and left open. The later checks read the same view, so they
    // also show that it follows new units and changing states.
    sdk().ShowMediationDebugger();
    GameObject* view = sdk().debuggerView();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->transform()->Find("Empty")) << "no unit yet";
    EXPECT_TRUE(PointerCapture::active());
    Loaded(Format::Interstitial, "i1");
    // Set only after i1 has loaded and under the rewarded key, so row 0 stays Ready while row 1
    // fails.
    ServiceSettings::Set("standIns.adMediation.rewarded.forceLoadFailure", true);
    Loaded(Format::Rewarded, "r1");
    sdk().CreateBanner("b1", BannerPosition::BottomCenter);
    // One of the four frames a load takes, which catches the banner still loading.
    Step();
    // Finds the label anew on each call, so no pointer is kept to a row that may have changed
    // since. Rows are numbered from 0 in the order the units were first asked for.
    auto text = [&](int row, const char* label) {
        return view->transform()
            ->Find("Row " + std::to_string(row) + "/Inner/" + label)
            ->GetComponent<Text>()
            ->text;
    };
    EXPECT_EQ(text(0, "Format"), "Interstitial");
    EXPECT_EQ(text(0, "Unit"), "i1");
    EXPECT_EQ(text(0, "State"), "Ready");
    EXPECT_EQ(text(1, "State"), "Failed");
    EXPECT_EQ(text(2, "Format"), "Banner");
    EXPECT_EQ(text(2, "State"), "Loading");
    sdk().ShowInterstitial("i1");
    Step();
    EXPECT_EQ(text(0, "State"), "Showing");

    sdk().CloseMediationDebugger();
    EXPECT_EQ(sdk().debuggerView(), nullptr);
}

// analytics.jsonl follows an ad's whole life as a debug viewer would: the game's calls and every
// report the game is handed, one line each, in order, with the unit, a failure's error and the
// reward.
TEST_F(DesktopAdMediationTest, TheCallLogHoldsEveryReportBetweenTheCalls) {
    // Headless the video closes itself, so the log gets its hidden report without a tap or an
    // EventSystem.
    Application::SetBatchMode(true);
    ServiceSettings::Set("standIns.adMediation.interstitial.forceLoadFailure", true);
    Ready();
    sdk().LoadInterstitial("i1");
    sdk().LoadRewardedAd("r1");
    Step(4);
    sdk().ShowRewardedAd("r1");
    Step();
    sdk().ClickFullscreenAd();
    // With the frame before the click this makes 50: the reward falls in frame 40, the close in 48
    // and its report in 49, all before the next call is logged.
    Step(49);  // the reward at 5 s, the close a second later
    // The load of i1 was forced to fail, so this show adds a display failure to the log.
    sdk().ShowInterstitial("i1");
    Step();
    sdk().CreateBanner("b1", BannerPosition::BottomCenter);
    Step(4);
    sdk().ShowBanner("b1");
    sdk().ClickBanner();
    Step();

    std::vector<std::string> names;
    std::vector<nlohmann::json> logged;
    for (const auto& line : test_support::SdkCalls()) {
        ASSERT_EQ(line["sdk"], "ad_mediation");
        names.push_back(line["call"]);
        // The dot before "On" picks the reports of the ad formats. The game's calls have none, and
        // neither has OnSdkInitializedEvent, which concerns no unit and so would fail the adUnitId
        // check below.
        if (names.back().find(".On") != std::string::npos) logged.push_back(line["params"]);
    }
    EXPECT_EQ(names,
              (std::vector<std::string>{
                  "InitializeSdk", "OnSdkInitializedEvent", "LoadInterstitial", "LoadRewardedAd",
                  "Interstitial.OnAdLoadFailedEvent", "Rewarded.OnAdLoadedEvent", "ShowRewardedAd",
                  "Rewarded.OnAdDisplayedEvent", "Rewarded.OnAdClickedEvent",
                  "Rewarded.OnAdReceivedRewardEvent", "Rewarded.OnAdHiddenEvent",
                  "ShowInterstitial", "Interstitial.OnAdDisplayFailedEvent", "CreateBanner",
                  "Banner.OnAdLoadedEvent", "ShowBanner", "Banner.OnAdClickedEvent"}));
    ASSERT_EQ(logged.size(), 9u);
    for (const auto& params : logged) EXPECT_TRUE(params["adUnitId"].is_string()) << params;
    // The indices count the picked reports alone: 0 is the failed interstitial load, 4 the reward
    // after loaded, displayed and clicked, and 6 the failed display after the video's hidden
    // report.
    EXPECT_EQ(logged[0]["adUnitId"], "i1");
    EXPECT_EQ(logged[0]["errorCode"], 2);
    EXPECT_EQ(logged[0]["errorMessage"], "Load failure forced by the test settings");
    EXPECT_EQ(logged[4]["label"], "reward");
    EXPECT_EQ(logged[4]["amount"], 1);
    EXPECT_EQ(logged[6]["errorMessage"], "No ad is ready for this unit");
}

TEST_F(DesktopAdMediationTest, ANewRunForgetsHandlersLoadsAndTheSdkStart) {
    Ready();
    Loaded(Format::Interstitial, "i1");
    Restart();
    EXPECT_FALSE(sdk().IsInitialized());
    EXPECT_FALSE(sdk().IsInterstitialReady("i1"));
    // The fixture does not listen again after Restart. A handler left from the first run would add
    // "ready" within these three frames, so an empty list shows that it has gone.
    sdk().InitializeSdk();
    Step(3);
    EXPECT_TRUE(reports.empty()) << "the last run's handlers are gone";
}

}  // namespace
