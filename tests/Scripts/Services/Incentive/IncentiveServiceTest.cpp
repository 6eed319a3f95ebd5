// The offer timers: an offer is due 6 hours after the stored moment; a missing or unreadable
// moment starts the interval afresh.
#include <gtest/gtest.h>

#include "Services/Incentive/IncentiveService.h"
#include "Services/Incentive/Timestamp.h"
#include "platform/Prefs/PlayerPrefs.h"
#include "support/EngineTest.h"

namespace {

// Tests the offer timers and flags against a fixed clock that moves when a test advances it. The
// service keeps its moments as text in PlayerPrefs, so a test can read them or plant its own.
class IncentiveServiceTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Clock::SetFixed(DateTime(2026, 12, 18, 7, 5, 9));
        service = GameObject::Create("Incentive")->AddComponent<IncentiveService>();
    }
    IncentiveService* service = nullptr;
};

TEST_F(IncentiveServiceTest, AnOfferIsDueSixHoursAfterTheStoredMoment) {
    EXPECT_FALSE(service->IsToShowDailyOffer()) << "first ask stores now";
    EXPECT_EQ(PlayerPrefs::GetString("DAILY_OFFER_TIME"), "2026_12_18_7_5_9");
    Clock::Advance(TimeSpan::FromParts(0, 5, 59, 0));
    EXPECT_FALSE(service->IsToShowDailyOffer());
    // This minute completes the six hours, at 13:05:09, and the limit itself already counts as
    // due.
    Clock::Advance(TimeSpan::FromParts(0, 0, 1, 0));
    EXPECT_TRUE(service->IsToShowDailyOffer());
    EXPECT_FALSE(service->IsToShowRateOffer()) << "the rating moment is kept apart";
}

TEST_F(IncentiveServiceTest, AnUnreadableMomentStartsTheIntervalAfresh) {
    // The texts fail in different ways: a month and day out of range, no numbers at all, and too
    // few parts.
    for (const char* stored : {"2026_13_40_0_0_0", "yesterday", "2026_12_18"}) {
        PlayerPrefs::SetString("DAILY_OFFER_TIME", stored);
        EXPECT_FALSE(service->IsToShowDailyOffer()) << stored;
        // The bad text is overwritten with the present moment, so the next offer is a full six
        // hours away.
        EXPECT_EQ(PlayerPrefs::GetString("DAILY_OFFER_TIME"), Timestamp::Now()) << stored;
    }
    PlayerPrefs::SetString("DAILY_OFFER_TIME", "2030_1_1_0_0_0");
    // The elapsed time is negative here, so it stays below six hours.
    EXPECT_FALSE(service->IsToShowDailyOffer()) << "a moment in the future";
}

TEST_F(IncentiveServiceTest, OfferBoxesAlternateSidesAndTheFlagsStick) {
    EXPECT_EQ(service->GetInitPosition(), Vector3(-400, 0, 0));
    // The side is remembered between calls, so merely asking for a position flips the next one.
    EXPECT_EQ(service->GetInitPosition(), Vector3(400, 0, 0));
    EXPECT_EQ(service->GetInitPosition(), Vector3(-400, 0, 0));
    EXPECT_TRUE(service->IsToShowFirstTimeOffer());
    IncentiveService::SetFlagToFirstTimeOffer();
    EXPECT_FALSE(service->IsToShowFirstTimeOffer());
    EXPECT_FALSE(IncentiveService::IsSocialPageLiked());
    IncentiveService::SetFlagToSocialPageLiked();
    EXPECT_TRUE(IncentiveService::IsSocialPageLiked());
}

}  // namespace
