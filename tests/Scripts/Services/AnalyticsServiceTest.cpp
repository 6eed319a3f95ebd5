// Analytics facade: the level-start count in the store and the two level log lines.
#include <gtest/gtest.h>

#include "Services/AnalyticsService.h"
#include "platform/Prefs/PlayerPrefs.h"
#include "support/EngineTest.h"

namespace {

class AnalyticsServiceTest : public EngineTest {};

TEST_F(AnalyticsServiceTest, StartsAreCountedAndFinishesReportTheCountUnchanged) {
    AnalyticsService::LevelStart("0", false);
    EXPECT_EQ(PlayerPrefs::GetInt("level_count"), 1);
    EXPECT_TRUE(Logged("analytics_service: LevelStart: levelName: 0 level_random: False count 1"));
    AnalyticsService::LevelFinish(true, "1", 12, true);
    EXPECT_EQ(PlayerPrefs::GetInt("level_count"), 1);
    EXPECT_TRUE(Logged("analytics_service: LevelFinish: levelName: 1 level_random: True count 1"));
}

TEST_F(AnalyticsServiceTest, TheCountOutlivesARestart) {
    AnalyticsService::LevelStart("3", false);
    Restart();
    AnalyticsService::LevelStart("3", true);
    EXPECT_TRUE(Logged("analytics_service: LevelStart: levelName: 3 level_random: True count 2"));
    Step();
    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("level_count"), 2) << "the store, not only the log, counts";
}

TEST_F(AnalyticsServiceTest, AppEventsAreOnlyLogged) {
    AnalyticsService::ReportToSocialNetwork("revival_scene");
    EXPECT_TRUE(Logged("social_network: app event revival_scene"));
    EXPECT_TRUE(PlayerPrefs::Store().values().empty()) << "nothing is counted or stored";
}

}  // namespace
