// Hearts: the first-run grant, the refill countdown's ticks, its text, and the number format.
#include <gtest/gtest.h>

#include <climits>

#include "Controller/CurrencyController.h"
#include "Controller/EventController.h"
#include "platform/Core/Time.h"
#include "platform/Prefs/PlayerPrefs.h"
#include "support/EngineTest.h"

namespace {

// 0.25 s frames: four gather a second, the fifth consumes it, so a tick takes five frames.
constexpr float kFrame = 0.25f;
// Tests step in multiples of this, so ten ticks are 50 frames, or 12.5 s of game time.
constexpr int kFramesPerTick = 5;

class CurrencyControllerTest : public EngineTest {
protected:
    // Subscribes before the component exists, so an update raised as early as its first frame is
    // counted.
    CurrencyController* Controller() {
        EventController::OnHeartsUpdate.Add(this, [this] { ++updates; });
        return GameObject::Create("Currency")->AddComponent<CurrencyController>();
    }
    int updates = 0;
};

TEST_F(CurrencyControllerTest, TheFirstRunGivesFiveHeartsOnce) {
    CurrencyController* c = Controller();
    Step();
    EXPECT_EQ(PlayerPrefs::GetInt("hearts"), 5);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(c->GetTimeInString(), "MAX");
    Restart();
    // The counter belongs to the fixture, not to the engine, so Restart does not clear it.
    updates = 0;
    // The stored five is not there yet on creation: the total reads 0 until the first frame has
    // run.
    EXPECT_EQ(Controller()->totalHearts, 0);
    Step();
    EXPECT_EQ(updates, 0) << "a later run only reads the count";
    EXPECT_EQ(FindGameObject("Currency")->GetComponent<CurrencyController>()->totalHearts, 5);
}

TEST_F(CurrencyControllerTest, A1501stTickGivesAHeartAndTheCountdownStopsAtFive) {
    PlayerPrefs::SetInt("hearts", 3);
    CurrencyController* c = Controller();
    // The countdown starts at 1500 and needs 1500 ticks to reach 0, and reaching 0 gives nothing
    // yet. The tick that finds it at 0 adds the heart and sets it back to 1500, so one heart takes
    // 1501 ticks.
    Step(kFramesPerTick * 1500, kFrame);
    EXPECT_EQ(CurrencyController::challengeHeartGiveTime, 0);
    EXPECT_EQ(c->GetHearts(), 3);
    Step(kFramesPerTick, kFrame);
    EXPECT_EQ(c->GetHearts(), 4);
    EXPECT_EQ(CurrencyController::challengeHeartGiveTime, 1500);
    EXPECT_EQ(updates, 1);
    Step(kFramesPerTick * 1501, kFrame);
    EXPECT_EQ(c->GetHearts(), 5);
    // A hundred further ticks would bring a running countdown to 1400.
    Step(kFramesPerTick * 100, kFrame);
    EXPECT_EQ(CurrencyController::challengeHeartGiveTime, 1500) << "stands still at five";
    EXPECT_EQ(c->GetTimeInString(), "MAX");
}

TEST_F(CurrencyControllerTest, TheCountdownResumesWhereItStoppedAndRestartsWithTheApplication) {
    PlayerPrefs::SetInt("hearts", 4);
    CurrencyController* c = Controller();
    Step(kFramesPerTick * 10, kFrame);
    c->IncreaseHeart(2);  // a rewarded heart: 6, no upper limit
    EXPECT_EQ(c->GetHearts(), 6);
    // Ten ticks have taken the countdown from 1500 to 1490; with six hearts the next ten leave it
    // there.
    Step(kFramesPerTick * 10, kFrame);
    EXPECT_EQ(CurrencyController::challengeHeartGiveTime, 1490);
    // Two hearts less make four, which is below five again, so the next tick goes on from 1490
    // instead of starting over. 1489 is 24 times 60 plus 49, hence 24:49.
    c->DecreaseHeart();
    c->DecreaseHeart();
    Step(kFramesPerTick, kFrame);
    EXPECT_EQ(CurrencyController::challengeHeartGiveTime, 1489);
    EXPECT_EQ(c->GetTimeInString(), "24:49");
    Restart();
    EXPECT_EQ(CurrencyController::challengeHeartGiveTime, 1500);
}

TEST_F(CurrencyControllerTest, NoTimeGathersWhileTheGameIsPaused) {
    // Two hearts keep the countdown eligible to run, so the zero time scale is what holds it at
    // 1500.
    PlayerPrefs::SetInt("hearts", 2);
    Controller();
    Time::timeScale = 0;
    Step(kFramesPerTick * 10, kFrame);
    EXPECT_EQ(CurrencyController::challengeHeartGiveTime, 1500);
}

TEST_F(CurrencyControllerTest, CountsSaturate) {
    CurrencyController* c = Controller();
    // At either end of the int range a plain addition or subtraction would overflow, which is
    // undefined for signed values; the count has to stay at the end instead.
    c->SetHeart(INT_MAX);
    c->IncreaseHeart(1);
    EXPECT_EQ(c->GetHearts(), INT_MAX);
    c->SetHeart(INT_MIN);
    c->DecreaseHeart();
    EXPECT_EQ(c->GetHearts(), INT_MIN);
}

TEST_F(CurrencyControllerTest, TheCountdownTextHasTwoDigitSeconds) {
    // With one heart the text is a time; at five it would be MAX whatever the countdown says.
    PlayerPrefs::SetInt("hearts", 1);
    CurrencyController* c = Controller();
    Step();
    // Minutes are not padded but seconds are: 65 is one minute and five seconds, so 1:05. The
    // negative entry must stay last, because the check after the loop reads the value that its
    // call leaves behind.
    for (auto [ticks, text] : std::vector<std::pair<int, std::string>>{{1500, "25:00"},
                                                                       {65, "1:05"},
                                                                       {600, "10:00"},
                                                                       {59, "0:59"},
                                                                       {0, "0:00"},
                                                                       {-3, "0:00"}}) {
        CurrencyController::challengeHeartGiveTime = ticks;
        EXPECT_EQ(c->GetTimeInString(), text) << ticks;
    }
    EXPECT_EQ(CurrencyController::challengeHeartGiveTime, 0) << "a negative countdown is set to 0";
}

TEST(NumberFormatTest, ShortensWithTheLargestSuffix) {
    // The suffix is chosen before rounding: 999999 is below a million, so it becomes 999.999 K and
    // rounds to 1000K, not 1M. At most two decimals are kept and trailing zeros are dropped, so
    // 1500 gives 1.5K. Beyond Q there is no larger suffix, and the number in front simply grows.
    const std::vector<std::pair<int64_t, std::string>> cases = {
        {0, "0"},
        {-5, "-5"},
        {999, "999"},
        {1000, "1K"},
        {1050, "1.05K"},
        {1125, "1.12K"},  // a tie goes to the even digit
        {1500, "1.5K"},
        {999999, "1000K"},
        {1000000, "1M"},
        {1234567, "1.23M"},
        {2500000000, "2.5B"},
        {1000000000000000000, "1000Q"},
        {INT64_MAX, "9223.37Q"},
    };
    for (const auto& [money, text] : cases)
        EXPECT_EQ(CurrencyController::NumberFormat(money), text) << money;
}

}  // namespace
