// The animator's state machine: triggers, cross-fades, parameters, and the event at a state's end.
#include <gtest/gtest.h>

#include "platform/Core/Time.h"
#include "platform/Core/Transform.h"
#include "platform/Presentation/Animator.h"
#include "platform/Scene/TypeRegistry.h"
#include "support/EngineTest.h"

namespace {

// Steps game time in frames of 0.125 s and checks which state the animator is in and when its
// events arrive. The fixture puts an Animator and this probe on one GameObject and fills a small
// state table. A state's event names a method, which reaches OnUnlocked through the type
// registration below, and the probe records the state and time it saw. When jumpTo is set the
// probe also changes the state from inside the event, which tests that the animator copes with
// being moved by its own callback.
class LockProbe : public Component {
public:
    std::vector<std::pair<std::string, float>> calls;  // state at the call, game time
    std::string jumpTo;                                // state the event moves to, if any
    void OnUnlocked() {
        Animator* a = GetComponent<Animator>();
        // Recorded before any jump, so the entry holds the state that sent the event and not the
        // one it moves to.
        calls.emplace_back(a->GetCurrentStateName(), Time::time());
        if (!jumpTo.empty()) a->Play(jumpTo);
    }
};
// The state table refers to the method by this string. The object sits at namespace scope, so the
// type is registered before a test adds the component.
const RegisterComponent<LockProbe> lockProbeType("AnimatorTestLockProbe", 0, [](auto& t) {
    t.Method("OnUnlocked", &LockProbe::OnUnlocked);
});

class AnimatorTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameObject* g = GameObject::Create("Lock");
        // The animator enters its first state when it is enabled, so the object stays inactive
        // until the state table is filled.
        g->SetActive(false);
        animator = g->AddComponent<Animator>();
        probe = g->AddComponent<LockProbe>();
        // Each row reads name, length in seconds, loop, next state, event, trigger. Unlock thus
        // runs 0.25 s, sends OnUnlocked and goes on to Open, which triggerToOpen can also reach
        // directly.
        animator->states = {
            {"Idle", 0.5f, true, "", "", ""},
            {"Unlock", 0.25f, false, "Open", "OnUnlocked", ""},
            {"Open", 0.25f, false, "", "", "triggerToOpen"},
            {"Pulse", 0.25f, true, "", "OnUnlocked", ""},
        };
        g->SetActive(true);
    }
    Animator* animator = nullptr;
    LockProbe* probe = nullptr;
};

TEST_F(AnimatorTest, EntersTheDefaultStateWhenEnabled) {
    EXPECT_EQ(animator->GetCurrentStateName(), "Idle") << "no default named: the first state";
    animator->defaultState = "Open";
    // Changing defaultState does not move a running animator; switching the object off and on
    // makes it enter the default again.
    animator->gameObject()->SetActive(false);
    animator->gameObject()->SetActive(true);
    EXPECT_EQ(animator->GetCurrentStateName(), "Open");
}

TEST_F(AnimatorTest, CrossFadeRunsTheStateThenItsEventThenTheNextState) {
    // One frame passes first, so the event time of 0.125 + 0.25 = 0.375 s differs from the state's
    // own length.
    Step(1);
    EXPECT_TRUE(animator->CrossFade("Unlock", 0));  // at t = 0.125
    EXPECT_EQ(animator->GetCurrentStateName(), "Unlock");
    Step(1);
    EXPECT_TRUE(probe->calls.empty());
    Step(1);  // t = 0.375: 0.25 s of Unlock
    ASSERT_EQ(probe->calls.size(), 1u);
    EXPECT_EQ(probe->calls[0].first, "Unlock") << "the event comes before the next state";
    EXPECT_FLOAT_EQ(probe->calls[0].second, 0.375f);
    EXPECT_EQ(animator->GetCurrentStateName(), "Open");
    Step(10);
    EXPECT_EQ(probe->calls.size(), 1u);
    EXPECT_EQ(animator->GetCurrentStateName(), "Open") << "a state with no next stays at its end";

    // An unknown state must be refused without disturbing the current one.
    EXPECT_FALSE(animator->CrossFade("Unlocked", 0.1f));
    EXPECT_TRUE(Logged("no state 'Unlocked'"));
    EXPECT_EQ(animator->GetCurrentStateName(), "Open");
    animator->CrossFade("Idle", 0.2f);
    EXPECT_FLOAT_EQ(animator->transitionDuration(), 0.2f);
}

TEST_F(AnimatorTest, TriggersMoveToTheStateTheyNameAndStayReadable) {
    animator->SetTrigger("triggerToOpen");
    EXPECT_EQ(animator->GetCurrentStateName(), "Open");
    EXPECT_TRUE(animator->triggered(Animator::StringToHash("triggerToOpen")));
    // No row lists Unlock in its trigger column, so the match comes from the state's name.
    animator->SetTrigger(Animator::StringToHash("Unlock"));  // a trigger named like a state
    EXPECT_EQ(animator->GetCurrentStateName(), "Unlock");
    animator->SetTrigger("triggerNotEnoughRuby");  // moves nowhere, still recorded
    EXPECT_EQ(animator->GetCurrentStateName(), "Unlock");
    EXPECT_TRUE(animator->triggered("triggerNotEnoughRuby"));
    animator->ResetTrigger("triggerNotEnoughRuby");
    EXPECT_FALSE(animator->triggered("triggerNotEnoughRuby"));
    EXPECT_TRUE(animator->triggered("Unlock"));
}

TEST_F(AnimatorTest, LoopingStateSendsItsEventEveryCycleAndEventsMayChangeState) {
    animator->Play("Pulse");
    // Six frames of 0.125 s make 0.75 s, and Pulse lasts 0.25 s, so its end is reached three
    // times.
    Step(6);  // 0.75 s: three cycles
    EXPECT_EQ(probe->calls.size(), 3u);
    EXPECT_EQ(animator->GetCurrentStateName(), "Pulse");

    probe->calls.clear();
    // Unlock would go on to Open by itself. Once the event has moved the animator to Idle, that
    // pending step must be dropped.
    probe->jumpTo = "Idle";
    animator->Play("Unlock");
    Step(2);
    ASSERT_EQ(probe->calls.size(), 1u);
    EXPECT_EQ(animator->GetCurrentStateName(), "Idle") << "the event's choice wins over `next`";
}

TEST_F(AnimatorTest, EventsWaitWhileGameTimeIsFrozenOrTheAnimatorIsDisabled) {
    animator->Play("Unlock");
    Time::timeScale = 0;
    // Ten frames would cover Unlock's 0.25 s five times over, but with a time scale of 0 none of
    // them adds game time.
    Step(10);
    EXPECT_TRUE(probe->calls.empty());
    Time::timeScale = 1;
    // Time runs again from here, so only the disabled animator can hold the event back during
    // these 0.5 s.
    animator->setEnabled(false);
    Step(4);
    EXPECT_TRUE(probe->calls.empty());
}

TEST_F(AnimatorTest, ParametersByNameAndHash) {
    const int speed = Animator::StringToHash("MoveSpeed");
    animator->SetFloat("MoveSpeed", 2.5f);
    EXPECT_FLOAT_EQ(animator->GetFloat(speed), 2.5f);
    animator->SetBool(Animator::StringToHash("Move"), true);
    EXPECT_TRUE(animator->GetBool("Move"));
    animator->SetInteger("Weapon", 3);
    EXPECT_EQ(animator->GetInteger("Weapon"), 3);
    // Parameters that were never set read as false or zero.
    EXPECT_FALSE(animator->GetBool("Unset"));
    EXPECT_EQ(animator->GetFloat("Unset"), 0.0f);
    EXPECT_EQ(Animator::StringToHash("Velocity"), Animator::StringToHash(std::string("Velocity")));
}

TEST_F(AnimatorTest, DataMayBindTriggerAndPlay) {
    const TypeInfo* type = TypeRegistry::Find("Animator");
    ASSERT_NE(type, nullptr);
    const MethodInfo* trigger = type->FindMethod("SetTrigger");
    ASSERT_NE(trigger, nullptr);
    // Calls the method the way bound data does, by registered name and with a string argument,
    // although SetTrigger also accepts a hash.
    trigger->invoke(*animator, EventArgument(std::string("triggerToOpen")));
    EXPECT_EQ(animator->GetCurrentStateName(), "Open");
}

}  // namespace
