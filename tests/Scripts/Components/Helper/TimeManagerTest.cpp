// Slow motion: the drop to the slowdown factor, the real-time pause and the linear climb back
// to normal speed, whatever the time scale.
#include <gtest/gtest.h>

#include "Components/Helper/TimeManager.h"
#include "platform/Platform.h"
#include "support/EngineTest.h"

namespace {

// Calls a TimeManager and reads its effect from the global Time::timeScale and
// Time::fixedDeltaTime, which the manager changes together. Frames are counted in real seconds, so
// the waits below stay the same length however slow game time runs. The manager gets one frame
// after its creation before a test uses it.
class TimeManagerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        manager = GameObject::Create("Time")->AddComponent<TimeManager>();
        Step(1);
    }
    TimeManager* manager = nullptr;
};

// A power of two, so adding frames up is exact: the marks fall on frames 12, 26, 32 and 40.
constexpr float kFrame = 1.0f / 64;

TEST_F(TimeManagerTest, SlowMotionEasesBackOverRealTime) {
    manager->DoSlowmotion(true);
    EXPECT_FLOAT_EQ(Time::timeScale, 0.05f);
    // The fixed step shrinks with the scale: 0.02 × 0.05.
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime, 0.001f);
    struct Mark {
        float realSeconds;  // after the call
        float scale;
    };
    // 0.05 + 0.95 × (r − 0.2) ÷ 0.4 during the climb, within one frame's step of it.
    const Mark marks[] = {{0.1875f, 0.05f}, {0.40625f, 0.5398f}, {0.5f, 0.7625f}, {0.625f, 1.0f}};
    float elapsed = 0;
    for (const Mark& m : marks) {
        while (elapsed < m.realSeconds - 1e-6f) {
            Step(1, kFrame);
            elapsed += kFrame;
        }
        // One frame's climb is about 0.037. The last mark lies past the end of the climb at 0.6 s.
        EXPECT_NEAR(Time::timeScale, m.scale, 0.95f * kFrame / 0.4f)
            << "after " << m.realSeconds << " s";
    }
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime, 0.02f);
}

TEST_F(TimeManagerTest, SlowMotionWithoutAutoOffStaysUntilStopped) {
    manager->DoSlowmotion(false);
    // Two seconds, far longer than the 0.6 s an automatic recovery takes.
    Step(128, kFrame);
    EXPECT_FLOAT_EQ(Time::timeScale, 0.05f);
    manager->StopSlowmotion();
    Step(40, kFrame);
    EXPECT_FLOAT_EQ(Time::timeScale, 1.0f);
}

TEST_F(TimeManagerTest, SlowingDuringARecoveryCancelsIt) {
    manager->DoSlowmotion(true);
    // 0.3125 s: the 0.2 s pause is over and the scale is near 0.32.
    Step(20, kFrame);  // into the climb
    ASSERT_GT(Time::timeScale, 0.05f);
    manager->DoSlowmotion(false);
    Step(64, kFrame);
    EXPECT_FLOAT_EQ(Time::timeScale, 0.05f);
}

TEST_F(TimeManagerTest, StoppingAtNormalSpeedKeepsTheScaleAndRestoresTheFixedStep) {
    // Differs from both the normal and the slowed step, so the reset shows.
    Time::fixedDeltaTime = 0.01f;
    manager->StopSlowmotion();
    Step(64, kFrame);
    EXPECT_FLOAT_EQ(Time::timeScale, 1.0f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime, 0.02f);
}

TEST_F(TimeManagerTest, LeavingTheSceneWhileSlowPutsNormalSpeedBack) {
    manager->DoSlowmotion(false);
    Destroy(manager->gameObject());
    Step(1, kFrame);
    EXPECT_FLOAT_EQ(Time::timeScale, 1.0f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime, 0.02f);
}

}  // namespace
