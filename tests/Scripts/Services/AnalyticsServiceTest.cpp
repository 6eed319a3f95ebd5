// Analytics start-up and facade: the social network's app events, the analytics and advertising
// start (after the tracking answer on iOS), the level-start count and the level log lines.
#include <gtest/gtest.h>

#include "Services/AdService/AdService.h"
#include "Services/AnalyticsService.h"
#include "platform/Core/Application.h"
#include "platform/Prefs/PlayerPrefs.h"
#include "platform/Services/ServiceSettings.h"
#include "support/EngineTest.h"
#include "support/SdkCalls.h"

namespace {

using test_support::CountSdkCalls;
using test_support::SdkCallNames;
using test_support::SdkCalls;

// Checks the analytics service by what it leaves behind: the level count in PlayerPrefs, the log
// lines and the recorded SDK calls. Tests of start-up create the service with Make and then call
// Step, because the SDKs come up over engine time, at 0.125 s a step. Tests of the static reports
// skip Make, so no start-up calls mix with their results. The consent tests reuse this fixture
// with one tracking answer per run.
class AnalyticsServiceTest : public EngineTest {
protected:
    // An analytics service beside an advertising service, as the service root holds them.
    static AnalyticsService* Make() {
        // A second Make in the same test keeps the advertising service that is already there and
        // adds just the analytics one.
        if (!AdService::Instance) GameObject::Create("Ads")->AddComponent<AdService>();
        return GameObject::Create("Analytics")->AddComponent<AnalyticsService>();
    }
};

TEST_F(AnalyticsServiceTest, StartsAreCountedAndFinishesReportTheCountUnchanged) {
    AnalyticsService::LevelStart("0", false);
    EXPECT_EQ(PlayerPrefs::GetInt("level_count"), 1);
    EXPECT_TRUE(Logged("analytics_service: LevelStart: levelName: 0 level_random: False count 1"));
    // The arguments come in a different order from LevelStart: the level name is second and the
    // random flag last. A finish reads the count without raising it, so the line still says 1.
    AnalyticsService::LevelFinish(true, "1", 12, true);
    EXPECT_EQ(PlayerPrefs::GetInt("level_count"), 1);
    EXPECT_TRUE(Logged("analytics_service: LevelFinish: levelName: 1 level_random: True count 1"));
}

TEST_F(AnalyticsServiceTest, TheCountOutlivesARestart) {
    AnalyticsService::LevelStart("3", false);
    Restart();
    // The first start stored 1, so this one continues from it and logs 2 instead of beginning
    // again at 1.
    AnalyticsService::LevelStart("3", true);
    EXPECT_TRUE(Logged("analytics_service: LevelStart: levelName: 3 level_random: True count 2"));
    Step();
    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("level_count"), 2) << "the store, not only the log, counts";
}

TEST_F(AnalyticsServiceTest, AppEventsReachTheSocialNetworkOnlyOnceItIsUp) {
    Make();
    AnalyticsService::ReportToSocialNetwork("revival_scene");  // the SDK is still starting
    // Three steps make 0.375 s, just past the 0.3 s the SDK needs.
    Step(3);                                                   // up at 0.3 s
    AnalyticsService::Report("share_button_clicked");
    EXPECT_EQ(CountSdkCalls("social_network LogAppEvent revival_scene"), 0)
        << "dropped, not queued";
    EXPECT_EQ(CountSdkCalls("social_network LogAppEvent share_button_clicked"), 1);
    EXPECT_TRUE(Logged("social_network: LogAppEvent share_button_clicked"));
    const auto calls = SdkCalls();
    // The last recorded call is the share event, so its parameters are the ones examined here.
    EXPECT_TRUE(calls.back()["params"].empty()) << "no value to sum, no parameters";
}

TEST_F(AnalyticsServiceTest, OnDesktopTheStartInitialisesAnalyticsThenAdvertising) {
    Make();
    Step();
    EXPECT_TRUE(Logged("Initialising desktopanalytics"));
    // Comparing the whole list fixes the order and also rules out extra calls. One step is enough
    // for the desktop start.
    EXPECT_EQ(SdkCallNames(),
              (std::vector<std::string>{"social_network Init", "analytics Initialize",
                                        "ad_mediation SetSdkKey", "ad_mediation InitializeSdk"}));
}

TEST_F(AnalyticsServiceTest, CreatedAgainWithTheSocialNetworkUpItRecordsAnAppActivation) {
    Make();
    Step(3);
    // Removes the analytics object but leaves the social network SDK running, so the next creation
    // finds it up and activates the app instead of calling Init again.
    DestroyImmediate(FindGameObject("Analytics"));
    Make();
    EXPECT_EQ(CountSdkCalls("social_network Init"), 1);
    EXPECT_EQ(CountSdkCalls("social_network ActivateApp"), 2)
        << "the automatic one at initialisation, then this creation's";
}

struct ConsentCase {
    const char* name;
    // Written to the consent setting before the service is created.
    const char* answer;
    // False just for the case in which no answer arrives; a refusal still starts both SDKs.
    bool starts;
};

// The base fixture is already a gtest Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class AnalyticsConsentTest : public AnalyticsServiceTest,
                             public ::testing::WithParamInterface<ConsentCase> {};

TEST_P(AnalyticsConsentTest, OnIosAnyAnswerStartsAnalyticsAndAdvertising) {
    Application::SetPlatform(RuntimePlatform::IPhonePlayer);
    ServiceSettings::Set("standIns.trackingConsent.answer", GetParam().answer);
    Make();
    Step();
    EXPECT_EQ(CountSdkCalls("analytics RequestTrackingAuthorization"), 1);
    EXPECT_EQ(CountSdkCalls("analytics Initialize"), 0) << "nothing before the answer";
    // With the first step this makes 0.5 s, by which time an answer has arrived if there is going
    // to be one.
    Step(3);
    const int starts = GetParam().starts ? 1 : 0;
    EXPECT_EQ(CountSdkCalls("analytics Initialize"), starts);
    EXPECT_EQ(CountSdkCalls("ad_mediation InitializeSdk"), starts);
    EXPECT_FALSE(Logged("Initialising ")) << "the iOS path writes no start line";
}

// The lambda turns the case name into the test suffix, so names must be unique and hold no spaces
// or punctuation.
INSTANTIATE_TEST_SUITE_P(Answers, AnalyticsConsentTest,
                         ::testing::Values(ConsentCase{"NotDetermined", "notDetermined", true},
                                           ConsentCase{"Restricted", "restricted", true},
                                           ConsentCase{"Denied", "denied", true},
                                           ConsentCase{"Authorized", "authorized", true},
                                           ConsentCase{"NeverAnswered", "none", false}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(AnalyticsServiceTest, DesignEventsCarryTheirNameAmongTheFields) {
    AnalyticsService* service = Make();
    SdkRecord fields{{"level", 3LL}};
    // The record is changed by the call: eventName is added to it, so a caller that reuses the
    // record passes that field on.
    service->ReportToDesignEvents("tutorial_done", fields);
    EXPECT_NE(fields.Find("eventName"), nullptr) << "added to the caller's record";
    const auto calls = SdkCalls();
    // Stops here when nothing was recorded, because back() needs at least one element.
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back()["call"], "NewDesignEvent");
    EXPECT_EQ(calls.back()["event"], "tutorial_done");
    EXPECT_EQ(calls.back()["params"],
              (nlohmann::json{{"level", 3}, {"eventName", "tutorial_done"}}));
}

TEST_F(AnalyticsServiceTest, TheOtherReportsAreLogLines) {
    AnalyticsService::RateUs("level_5", 5);
    AnalyticsService::SkinUnlock("rope3");
    AnalyticsService::VideoAdsAvailable("rewarded", "gameover", "ok");
    AnalyticsService::VideoAdsStarted("rewarded", "shop", "ok");
    AnalyticsService::VideoAdsWatched("rewarded", "meter", "done");
    for (const char* line : {"analytics_service: rate_us", "analytics_service: skin_unlock rope3",
                             "analytics_service: video_ads_available rewarded gameover ok",
                             "analytics_service: video_ads_started rewarded shop ok",
                             "analytics_service: video_ads_watch rewarded meter done"})
        EXPECT_TRUE(Logged(line)) << line;
    // No service was created in this test, so even the start-up calls are absent and the record
    // must be completely empty.
    EXPECT_TRUE(SdkCalls().empty()) << "none of them reaches an SDK";
}

}  // namespace
