// The tweening library: timing in game time, exact end values, callbacks, cancelling and
// targets that go away mid-tween.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/Core/SceneObjects.h"
#include "platform/Core/Time.h"
#include "platform/Core/Transform.h"
#include "platform/Presentation/Material.h"
#include "platform/Presentation/Renderer.h"
#include "platform/Scene/Resources.h"
#include "platform/Tween/Tween.h"
#include "support/EngineTest.h"

namespace {

// Starts tweens on scene objects, materials and components, advances the game clock with Step and
// compares values and callback counts at chosen moments. A tween waits out its delay, takes its
// start value, writes eased values as it is updated, and calls its completion after the end value
// is written. Step without a frame time moves 0.125 s, so durations such as 0.25 s or 0.5 s end on
// a whole frame. Many callbacks capture test locals by reference, so their tweens must end, be
// cancelled or be dropped before those locals go.
class TweenTest : public EngineTest {
protected:
    GameObject* Make(const std::string& name = "Target", Vector3 at = {}) {
        GameObject* g = GameObject::Create(name);
        g->transform()->SetPosition(at);
        return g;
    }
};

TEST_F(TweenTest, DelayedMoveEndsExactlyAtTargetAndCompletesThen) {
    // A pin flying to the other pin: 0.2 s delay, then 0.3 s, frames of 0.05 s from t = 0.
    GameObject* pin = Make("Pin", {0, 0, 0});
    const Vector3 target(1.3f, 0, -0.7f);
    int completions = 0;
    float completedAt = -1;
    Vector3 positionAtCompletion;
    Tween::Move(pin, target, 0.3f).SetDelay(0.2f).SetEase(Ease::Linear).OnComplete([&] {
        ++completions;
        completedAt = Time::time();
        positionAtCompletion = pin->transform()->position();
    });

    Step(4, 0.05f);  // t = 0.2: the delay is over, the move has only just begun
    EXPECT_EQ(pin->transform()->position(), Vector3::zero);
    Step(5, 0.05f);  // t = 0.45
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(Tween::IsTweening(pin));
    // 0.25 s of the 0.3 s move have passed, so linear progress is 5/6 and x is about 1.083. The
    // tolerance allows for 0.05 not being exact in binary.
    EXPECT_NEAR(pin->transform()->position().x, 1.3f * 5 / 6, 1e-4f);
    Step(1, 0.05f);  // t = 0.5
    EXPECT_EQ(completions, 1);
    EXPECT_NEAR(completedAt, 0.5f, 1e-6f);
    EXPECT_EQ(positionAtCompletion, target) << "the end value is written before the callback";
    EXPECT_FALSE(Tween::IsTweening(pin));
    Step(5, 0.05f);
    EXPECT_EQ(completions, 1);
}

struct TimingCase {
    float delay, duration, frameTime;
    int completesOnFrame;
};

TEST_F(TweenTest, CompletesOnTheFrameThatReachesDelayPlusDuration) {
    const TimingCase cases[] = {
        {0, 0, 0.125f, 1},      // zero duration: the first update
        {0.25f, 0, 0.125f, 2},  // zero duration: the first update after the delay
        {0, 0.5f, 0.125f, 4},    {0.25f, 0.5f, 0.125f, 6},
        {0.2f, 0.3f, 0.05f, 10},  // frame times that are not binary fractions
        {0, 0.1f, 0.125f, 1},     // shorter than one frame
    };
    for (const TimingCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "delay " << c.delay << ", duration " << c.duration
                                        << ", frame " << c.frameTime);
        GameObject* owner = Make();
        float last = -1;
        int updates = 0, frame = 0, completedOn = 0;
        // Running from 2 down to 0 makes a missed final write show: last would keep its starting
        // -1 or some value above 0.
        Tween::Value(owner, 2, 0, c.duration,
                     [&](float v) {
                         last = v;
                         ++updates;
                     })
            .SetDelay(c.delay)
            .SetEase(Ease::Linear)
            .OnComplete([&] { completedOn = frame; });
        // The limit of 50 frames ends the loop if the tween never completes. The frame number goes
        // up before Step, so the completion stores the number of the frame it runs in.
        while (frame < 50 && completedOn == 0) {
            ++frame;
            Step(1, c.frameTime);
        }
        EXPECT_EQ(completedOn, c.completesOnFrame);
        EXPECT_EQ(last, 0.0f) << "the end value exactly";
        EXPECT_GE(updates, 1);
        // A tween that missed its end would still hold references to this round's locals, so it
        // must go before the next round.
        Tween::Cancel(owner);
    }
}

TEST_F(TweenTest, TimeScaleZeroFreezesTweens) {
    GameObject* owner = Make();
    float value = -1;
    bool done = false;
    Tween::Value(owner, 0, 1, 0.5f, [&](float v) { value = v; })
        .SetEase(Ease::Linear)
        .OnComplete([&] { done = true; });
    Step(2);
    EXPECT_FLOAT_EQ(value, 0.5f);
    Time::timeScale = 0;
    // Twenty frames would be 2.5 s of game time, far beyond the 0.25 s still to run, yet at scale
    // 0 none of it counts.
    Step(20);
    EXPECT_FLOAT_EQ(value, 0.5f);
    EXPECT_FALSE(done);
    Time::timeScale = 1;
    Step(2);
    EXPECT_TRUE(done);
    EXPECT_EQ(value, 1.0f);
}

TEST_F(TweenTest, StartValueIsTakenWhenTheDelayEnds) {
    GameObject* g = Make("Mover", {0, 0, 0});
    Tween::MoveLocal(g, {10, 0, 0}, 0.5f).SetDelay(0.25f).SetEase(Ease::Linear);
    Step(1);
    g->transform()->localPosition = {4, 0, 0};  // moved by someone else during the delay
    Step(1);                                    // t = 0.25: first step, progress 0
    EXPECT_EQ(g->transform()->localPosition, Vector3(4, 0, 0));
    Step(2);  // t = 0.5: half way from 4 to 10
    // 4 + 0.5 * (10 - 4) = 7. A start value taken at the call would have been 0 and given 5 here.
    EXPECT_FLOAT_EQ(g->transform()->localPosition.x, 7.0f);
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    GameObject* g = Make();
    Tween::Scale(g, 2.0f, 1.0f);  // from 1 to 2
    Step(4);                      // half way: OutQuad(0.5) = 0.75
    // 1 + 0.75 * (2 - 1); a linear ease would give 1.5. The single factor of 2 applies to x, y and
    // z alike, as the last check shows.
    EXPECT_FLOAT_EQ(g->transform()->localScale.y, 1.75f);
    Step(4);
    EXPECT_EQ(g->transform()->localScale, Vector3(2, 2, 2));
}

TEST_F(TweenTest, EasesMapEndpointsExactlyAndShapeTheMiddle) {
    const Ease all[] = {Ease::Linear,   Ease::InQuad,    Ease::OutQuad,    Ease::InOutQuad,
                        Ease::InCubic,  Ease::OutCubic,  Ease::InOutCubic, Ease::InSine,
                        Ease::OutSine,  Ease::InOutSine, Ease::InBack,     Ease::OutBack,
                        Ease::InOutBack};
    for (Ease e : all) {
        SCOPED_TRACE(static_cast<int>(e));
        EXPECT_EQ(Evaluate(e, 0), 0.0f);
        EXPECT_EQ(Evaluate(e, 1), 1.0f);
        EXPECT_EQ(Evaluate(e, -3), 0.0f) << "progress is clamped";
        EXPECT_EQ(Evaluate(e, 7), 1.0f);
    }
    // InSine and OutSine are 1 - cos and sin of 45 degrees at the middle. InBack and OutBack,
    // which swing outside 0..1, are tested by direction further down instead of by value.
    const std::pair<Ease, float> middles[] = {
        {Ease::Linear, 0.5f},
        {Ease::InQuad, 0.25f},
        {Ease::OutQuad, 0.75f},
        {Ease::InOutQuad, 0.5f},
        {Ease::InCubic, 0.125f},
        {Ease::OutCubic, 0.875f},
        {Ease::InSine, 1 - 0.70710678f},
        {Ease::OutSine, 0.70710678f},
        {Ease::InOutSine, 0.5f},
        {Ease::InOutBack, 0.5f},
    };
    for (auto [e, expected] : middles)
        EXPECT_NEAR(Evaluate(e, 0.5f), expected, 1e-6f) << static_cast<int>(e);
    EXPECT_GT(Evaluate(Ease::OutBack, 0.7f), 1.0f) << "OutBack overshoots before settling";
    EXPECT_LT(Evaluate(Ease::InBack, 0.2f), 0.0f) << "InBack pulls back first";
}

TEST_F(TweenTest, RotateLocalCountsOnFromTheCurrentEulerAngles) {
    GameObject* g = Make();
    // 360 and 0 degrees are the same orientation, so a blend between two rotations would stay
    // still. Passing 90 at a quarter and 180 at half shows that the angles themselves are
    // interpolated.
    Tween::RotateLocal(g, {0, 0, 360}, 1.0f).SetEase(Ease::Linear);
    Step(2);  // a quarter turn
    EXPECT_NEAR(g->transform()->localEulerAngles().z, 90, 1e-3f);
    Step(2);
    EXPECT_NEAR(g->transform()->localEulerAngles().z, 180, 1e-3f);
}

TEST_F(TweenTest, ColourTweensReachTheirTargetColour) {
    GameObject* g = Make();
    Material* material = Resources::Adopt(std::make_unique<Material>("Rope"));
    material->setColor(Color::white);
    auto* sprite = g->AddComponent<SpriteRenderer>();
    Tween::Color(material, Color(1, 0, 0, 1), 0.5f).SetEase(Ease::Linear);
    // Two tweens share this material but address different colour properties, so they run side by
    // side. The emission one lasts 0.25 s and has therefore ended by the first check, when the
    // main colour is half way.
    Tween::Color(ColorTarget(material, "_EmissionColor"), Color(0, 0, 1, 1), 0.25f);
    Tween::Color(sprite, Color(1, 1, 1, 0), 0.5f).SetEase(Ease::Linear);
    Step(2);
    EXPECT_FLOAT_EQ(material->color().g, 0.5f);
    EXPECT_FLOAT_EQ(sprite->color.a, 0.5f);
    EXPECT_EQ(material->GetColor("_EmissionColor"), Color(0, 0, 1, 1));
    Step(2);
    EXPECT_EQ(material->color(), Color(1, 0, 0, 1));
    EXPECT_EQ(sprite->color, Color(1, 1, 1, 0));
}

TEST_F(TweenTest, DestroyedTargetIsDroppedQuietly) {
    for (bool immediate : {true, false}) {
        SCOPED_TRACE(immediate ? "DestroyImmediate" : "Destroy");
        LogCapture::Clear();
        GameObject* g = Make();
        int updates = 0, completions = 0;
        Tween::Scale(g, 0.0f, 1.0f).OnUpdate([&](float) { ++updates; }).OnComplete([&] {
            ++completions;
        });
        Step(1);
        const int updatesBefore = updates;
        if (immediate)
            DestroyImmediate(g);
        else
            Destroy(g);
        Step(1);  // a deferred destroy happens at the end of this frame
        Step(10);
        // After DestroyImmediate the target is gone before the next update. Destroy keeps it alive
        // until the frame ends, which leaves room for one more update.
        EXPECT_LE(updates, updatesBefore + (immediate ? 0 : 1));
        EXPECT_EQ(completions, 0);
        EXPECT_EQ(Tween::activeCount(), 0);
        EXPECT_EQ(LoggedCount("dropped: its target was destroyed"), 1);
    }
}

TEST_F(TweenTest, CancelByTargetStopsWithoutCompleting) {
    GameObject* a = Make("A");
    GameObject* b = Make("B");
    auto* sprite = a->AddComponent<SpriteRenderer>();
    int completions = 0;
    // Linear, so that the cancel after 0.25 s of 0.5 s leaves x at half of 8.
    Tween::MoveLocal(a, {8, 0, 0}, 0.5f).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
    Tween::Color(sprite, Color::clear, 0.5f).OnComplete([&] { ++completions; });
    Tween::MoveLocal(b, {8, 0, 0}, 0.5f).OnComplete([&] { ++completions; });
    Step(2);
    EXPECT_TRUE(Tween::IsTweening(sprite));
    Tween::Cancel(a);  // the object's own tweens and those of its components
    EXPECT_FALSE(Tween::IsTweening(a));
    EXPECT_FALSE(Tween::IsTweening(sprite));
    EXPECT_TRUE(Tween::IsTweening(b));
    Step(4);
    EXPECT_EQ(completions, 1) << "only B completes";
    EXPECT_FLOAT_EQ(a->transform()->localPosition.x, 4) << "A stays where the cancel left it";
    EXPECT_EQ(b->transform()->localPosition, Vector3(8, 0, 0));
}

TEST_F(TweenTest, CancelByIdAndHandleSettersAfterTheEnd) {
    GameObject* g = Make();
    TweenHandle keep = Tween::MoveLocal(g, {1, 0, 0}, 0.5f);
    TweenHandle gone = Tween::Scale(g, 3.0f, 0.5f);
    EXPECT_NE(keep.id(), gone.id());
    EXPECT_GT(keep.id(), 0);
    Tween::Cancel(gone.id());
    EXPECT_FALSE(gone.isActive());
    EXPECT_TRUE(keep.isActive());
    // The handle outlives its tween; setting a delay or a completion on it must not bring the
    // tween back.
    gone.SetDelay(1).OnComplete([] { FAIL() << "a cancelled tween never completes"; });
    Step(5);
    EXPECT_EQ(g->transform()->localScale, Vector3(1, 1, 1));
    EXPECT_FALSE(keep.isActive());
    keep.SetEase(Ease::Linear);  // ignored, no crash
}

TEST_F(TweenTest, CallbacksMayStartAndCancelTweensDuringAnUpdate) {
    // Scale up to 1.5, then down to 0 from the completion, as a pin vanishing.
    GameObject* item = Make("Item");
    GameObject* other = Make("Other");
    float goneAt = -1;
    Tween::Scale(item, 1.5f, 0.25f).OnComplete([&] {
        Tween::Scale(item, 0.0f, 0.25f).OnComplete([&] { goneAt = Time::time(); });
    });
    // An update that cancels a tween later in the list, and a completion that cancels its own
    // target (itself included).
    int laterUpdates = 0, selfCompletions = 0;
    // Linear over 1 s in frames of 0.125 s: v is exactly 0.5 in the fourth frame, which is not
    // above the limit, and 0.625 in the fifth.
    Tween::Value(other, 0, 1, 1.0f, [&](float v) {
        if (v > 0.5f) Tween::Cancel(other);  // in the fifth frame
    }).SetEase(Ease::Linear);
    // Started after the cancelling tween, so updated after it in the same frame. It gets frames 1
    // to 4 and is removed in frame 5 before its turn, hence 4 updates.
    Tween::Value(other, 0, 1, 1.0f, [&](float) { ++laterUpdates; });
    // Completes in the very first frame and cancels while that frame's update is still under way,
    // itself included; it must count once.
    Tween::Value(item, 0, 1, 0.125f, [](float) {}).OnComplete([&] {
        ++selfCompletions;
        Tween::Cancel(item);
    });

    Step(1);
    EXPECT_EQ(selfCompletions, 1);
    EXPECT_FALSE(Tween::IsTweening(item))
        << "cancelling the target from OnComplete took the scale too";
    // Start the chain again now that nothing runs on the item.
    Tween::Scale(item, 1.5f, 0.25f).OnComplete([&] {
        Tween::Scale(item, 0.0f, 0.25f).OnComplete([&] { goneAt = Time::time(); });
    });
    // From t = 0.125 the growth ends at 0.375 and the shrinking at 0.625: a tween started in a
    // completion spends no time in the frame that starts it.
    Step(8);
    EXPECT_FLOAT_EQ(goneAt, 0.625f) << "0.125 + 0.25 + 0.25";
    EXPECT_EQ(item->transform()->localScale, Vector3::zero);
    EXPECT_EQ(laterUpdates, 4) << "the later tween stopped in the frame of the cancel";
    EXPECT_EQ(Tween::activeCount(), 0);
}

TEST_F(TweenTest, FailingCallbackDropsOnlyItsTween) {
    GameObject* g = Make();
    bool otherDone = false;
    // The updater throws on its first call. The tween is removed with its message logged, and the
    // move started after it loses no frame: it needs both steps to complete.
    Tween::Value(g, 0, 1, 0.25f, [](float) { throw std::runtime_error("broken handler"); });
    Tween::MoveLocal(g, {1, 0, 0}, 0.25f).OnComplete([&] { otherDone = true; });
    Step(2);
    EXPECT_TRUE(Logged("broken handler"));
    EXPECT_TRUE(otherDone);
    EXPECT_EQ(Tween::activeCount(), 0);
}

TEST_F(TweenTest, EngineInitClearsEveryTween) {
    GameObject* g = Make();
    Tween::MoveLocal(g, {1, 0, 0}, 5.0f);
    Restart();
    EXPECT_EQ(Tween::activeCount(), 0);
    EXPECT_EQ(Tween::MoveLocal(Make(), {}, 1).id(), 1) << "ids start again";
}

}  // namespace
