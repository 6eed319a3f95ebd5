// The flying coins: every coin bursts from the centre and lands on the end point; the completion
// comes once, after the last arrival; re-enabling restarts the coins, enabling a running effect
// changes nothing.
#include <gtest/gtest.h>

#include <algorithm>

#include "Components/CoinEffect.h"
#include "platform/Platform.h"
#include "support/EngineTest.h"

namespace {

using Quorvane::CoinEffect;

// Builds an effect from code with a chosen number of coins and counts its completions.
class CoinEffectTest : public EngineTest {
protected:
    // An inactive effect at (10, 0, 0) with `count` coins, flying to (0, 50, 0).
    void Build(int count) {
        // Kept inactive so that the end point, durations, coins and listener are all set before a
        // test activates it, which is what starts the coins.
        GameObject* e = GameObject::Create("Coin Effect");
        e->SetActive(false);
        e->transform()->localPosition = Vector3(10, 0, 0);
        effect = e->AddComponent<CoinEffect>();
        end = GameObject::Create("Balance Icon")->transform();
        end->localPosition = Vector3(0, 50, 0);
        effect->endPoint = end;
        // Equal limits give each coin the same burst of 0.25 s, so differences in landing time
        // come from the flight, which may take 0.5 to 2 s.
        effect->startMoveDurationMin = effect->startMoveDurationMax = 0.25f;
        effect->endMoveDurationMin = 0.5f;
        effect->endMoveDurationMax = 2.0f;
        for (int i = 0; i < count; ++i) {
            GameObject* coin = GameObject::Create("Coin " + std::to_string(i));
            // A coin that has not been started is inactive, so the active coins are those in the
            // air.
            coin->SetActive(false);
            effect->coins.emplace_back(coin->transform());
        }
        effect->OnComplete.AddListener(this, [this] { ++completions; });
    }
    CoinEffect* effect = nullptr;
    Transform* end = nullptr;
    int completions = 0;
};

TEST_F(CoinEffectTest, TheCompletionComesOnceAfterTheLastCoinHasLanded) {
    // A fixed seed repeats the same random durations on each run, which the check for different
    // flight times relies on.
    Random::InitState(5);
    Build(4);
    effect->gameObject()->SetActive(true);
    // Coins land in the tween phase of a frame; the next frame's Update finds none in the air.
    int firstLanding = -1, allLanded = -1, completedAt = -1;
    // 40 frames of 0.125 s are 5 s, well beyond the longest burst and flight together, 0.25 + 2 =
    // 2.25 s.
    for (int frame = 1; frame <= 40; ++frame) {
        Step();
        int flying = 0;
        for (const auto& coin : effect->coins) flying += coin->gameObject()->activeSelf() ? 1 : 0;
        if (flying < 4 && firstLanding < 0) firstLanding = frame;
        if (flying == 0 && allLanded < 0) allLanded = frame;
        if (completions == 1 && completedAt < 0) completedAt = frame;
        // Allows no completion while a coin is still in the air and no second one afterwards,
        // checked in each frame and not just at the end.
        EXPECT_LE(completions, flying == 0 ? 1 : 0) << "frame " << frame;
    }
    EXPECT_EQ(completions, 1);
    // If the last coin lands in frame 15, the Update of frame 16 is the first to find none flying
    // and completes.
    EXPECT_EQ(completedAt, allLanded + 1);
    EXPECT_GT(allLanded, firstLanding) << "the coins' flight times differ";
    EXPECT_FALSE(effect->gameObject()->activeSelf());
    for (const auto& coin : effect->coins) {
        // A landed coin hangs under the end point, so its local position near zero means that it
        // lies on it.
        EXPECT_EQ(coin->parent(), end);
        EXPECT_NEAR(coin->localPosition.magnitude(), 0, 1e-4f);
        EXPECT_NEAR(coin->localScale.x, effect->endScale, 1e-4f);
    }
}

TEST_F(CoinEffectTest, EnablingARunningEffectChangesNothingReEnablingRestartsTheCoins) {
    Build(2);
    effect->gameObject()->SetActive(true);
    Transform* coin = effect->coins[0].get();
    EXPECT_EQ(coin->parent(), effect->transform());
    EXPECT_EQ(coin->localScale, Vector3::zero) << "every coin starts at scale zero";
    Step(3);
    const Vector3 midBurst = coin->localPosition;
    ASSERT_GT(midBurst.magnitude(), 0);
    effect->gameObject()->SetActive(true);
    EXPECT_EQ(coin->localPosition, midBurst) << "already running: nothing restarts";
    Step(3);
    effect->gameObject()->SetActive(false);
    // Switching off and on again does restart the coins, unlike the repeated activation above,
    // which changes no state.
    effect->gameObject()->SetActive(true);
    EXPECT_EQ(coin->parent(), effect->transform());
    EXPECT_EQ(coin->localPosition, Vector3::zero) << "from the centre again";
    EXPECT_EQ(coin->localScale, Vector3::zero);
    Step(40);
    // The interrupted run adds no completion of its own; the one counted belongs to the restarted
    // run.
    EXPECT_EQ(completions, 1);
}

TEST_F(CoinEffectTest, WithoutCoinsItCompletesOnTheFirstFrameAndHides) {
    Build(0);
    effect->gameObject()->SetActive(true);
    // Even with nothing to wait for, the completion comes from the first frame and not from within
    // the activation.
    EXPECT_EQ(completions, 0);
    Step();
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(effect->gameObject()->activeSelf());
}

}  // namespace
