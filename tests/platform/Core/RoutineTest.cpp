// Routines: the first step inside the start call, every kind of wait, and how routines end.
#include <gtest/gtest.h>

#include "platform/Core/SceneObjects.h"
#include "platform/Core/Time.h"
#include "support/EngineTest.h"

namespace {

// Adds nothing to Component: it exists so that the tests have something to start routines on.
class Host : public Component {};

class RoutineTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        object = GameObject::Create("host");
        host = object->AddComponent<Host>();
    }
    GameObject* object = nullptr;
    Host* host = nullptr;
    std::vector<std::string> trace;
};

// Waits count times, so a routine started in frame f logs its last line in frame f + count. The
// trace is held by reference and must outlive the routine, which is why it is a member of the
// fixture.
Routine Steps(std::vector<std::string>& trace, int count) {
    for (int i = 0; i < count; ++i) {
        trace.push_back("step " + std::to_string(i) + " @" + std::to_string(Time::frameCount()));
        co_await NextFrame;
    }
    trace.push_back("done @" + std::to_string(Time::frameCount()));
}

TEST_F(RoutineTest, FirstStepRunsInsideTheStartCallAndThenOncePerFrame) {
    // No frame has run yet, so the first entry carries frame 0. It is checked before any Step to
    // show that the start call itself ran it.
    Coroutine c = host->StartCoroutine(Steps(trace, 2));
    EXPECT_EQ(trace, (std::vector<std::string>{"step 0 @0"}));
    Step();
    Step();
    EXPECT_EQ(trace, (std::vector<std::string>{"step 0 @0", "step 1 @1", "done @2"}));
    EXPECT_TRUE(c.IsFinished());
}

TEST_F(RoutineTest, WaitForSecondsCountsGameTimeAndStandsStillAtTimeScaleZero) {
    // The trace comes in as a parameter, not a capture: a coroutine lambda's captures live in the
    // lambda object, while its parameters are kept in the coroutine's own frame.
    auto r = [](std::vector<std::string>& t) -> Routine {
        co_await WaitForSeconds(1.0f);
        t.push_back("game " + std::to_string(Time::frameCount()));
    };
    auto real = [](std::vector<std::string>& t) -> Routine {
        co_await WaitForSecondsRealtime(0.5f);
        t.push_back("real " + std::to_string(Time::frameCount()));
    };
    host->StartCoroutine(r(trace));
    host->StartCoroutine(real(trace));
    Step(2);  // 0.25 s
    Time::timeScale = 0;
    // Each step is 0.125 s. Real time passes 0.375 s in frame 3 and reaches 0.5 s in frame 4, so
    // the realtime wait ends there although game time is still 0.25 s.
    Step(4);  // game time stands still, real time goes on to 0.75 s
    EXPECT_EQ(trace, (std::vector<std::string>{"real 4"}));
    Time::timeScale = 1;
    Step(5);  // 0.875 s of game time
    EXPECT_EQ(trace.size(), 1u);
    // The sums are exact because 0.125 is a power of two. Only the 2 + 6 frames at scale 1 count
    // for the game wait: 8 * 0.125 = 1.0.
    Step();  // reaches 1.0 s exactly at frame 12
    EXPECT_EQ(trace.back(), "game 12");
}

TEST_F(RoutineTest, WaitingOnAnotherRoutineResumesInTheFrameItEnds) {
    auto outer = [](Host* h, std::vector<std::string>& t) -> Routine {
        t.push_back("outer start");
        // The inner routine runs its first step inside this expression, before the outer one is
        // suspended, so "step 0 @0" directly follows "outer start".
        co_await h->StartCoroutine(Steps(t, 2));
        t.push_back("outer resumed @" + std::to_string(Time::frameCount()));
        // The routine is awaited without a StartCoroutine call. Its first step still runs at once,
        // in frame 2, where the outer routine has just resumed.
        co_await Steps(t, 1);  // started on the same owner, waited for
        t.push_back("outer end @" + std::to_string(Time::frameCount()));
    };
    host->StartCoroutine(outer(host, trace));
    Step(4);
    EXPECT_EQ(trace, (std::vector<std::string>{"outer start", "step 0 @0", "step 1 @1", "done @2",
                                               "outer resumed @2", "step 0 @2", "done @3",
                                               "outer end @3"}));
}

// Two entries are there after one frame, steps 0 and 1, and the count must stay at two from then
// on. Aborted is checked straight after SetActive, so the abort happens inside that call and not
// in the next frame. Activating the object again allows new routines but does not revive the old
// one.
TEST_F(RoutineTest, DeactivationAbortsButDisablingTheComponentDoesNot) {
    Coroutine c = host->StartCoroutine(Steps(trace, 10));
    host->setEnabled(false);
    Step();
    EXPECT_EQ(trace.size(), 2u) << "a disabled component's routines go on";
    object->SetActive(false);
    EXPECT_TRUE(c.Aborted());
    object->SetActive(true);
    Step(3);
    EXPECT_EQ(trace.size(), 2u) << "an aborted routine never resumes";
    EXPECT_EQ(host->StartCoroutine(Steps(trace, 1)).IsRunning(), true);
}

// The child is never switched off itself: it becomes inactive through its parent, and that is
// enough to abort its routines.
TEST_F(RoutineTest, DeactivatingAParentAbortsTheChildsRoutinesAndDestroyEndsThemToo) {
    GameObject* child = GameObject::Create("child");
    child->transform()->SetParent(object->transform());
    auto* childHost = child->AddComponent<Host>();
    Coroutine c = childHost->StartCoroutine(Steps(trace, 10));
    object->SetActive(false);
    EXPECT_TRUE(c.Aborted());

    // The parent has to be active again first, or the next start on the child would be refused.
    // The handle d stays readable after the component that ran the routine is destroyed.
    object->SetActive(true);
    Coroutine d = childHost->StartCoroutine(Steps(trace, 10));
    DestroyImmediate(child);
    EXPECT_TRUE(d.Aborted());
}

// A refused start gives back an empty handle and does not run even the first step, so the trace
// stays empty and the log holds the reason.
TEST_F(RoutineTest, StartingOnAnInactiveObjectIsRefused) {
    object->SetActive(false);
    Coroutine c = host->StartCoroutine(Steps(trace, 1));
    EXPECT_FALSE(c);
    EXPECT_TRUE(trace.empty());
    EXPECT_TRUE(Logged("inactive"));
}

TEST_F(RoutineTest, AnErrorInAStepEndsOnlyThatRoutine) {
    auto failing = [](std::vector<std::string>& t) -> Routine {
        t.push_back("before");
        co_await NextFrame;
        // Thrown in frame 1, when the routine is resumed by the frame and not by the start call.
        // It must not escape from Step, or the other routine would not get to its end in frame 3.
        throw std::runtime_error("step failed");
    };
    Coroutine bad = host->StartCoroutine(failing(trace));
    Coroutine good = host->StartCoroutine(Steps(trace, 3));
    Step(4);
    EXPECT_TRUE(bad.Failed());
    EXPECT_TRUE(good.IsFinished());
    EXPECT_TRUE(Logged("step failed"));
}

TEST_F(RoutineTest, DeadReferenceInAStepIsLoggedNotFatal) {
    GameObject* other = GameObject::Create("other");
    // The reference is passed by value, so the routine holds its own copy across the wait. Using
    // it after the object is destroyed raises an error, which ends the routine as failed; a raw
    // pointer would dangle here.
    Ref<GameObject> ref = other;
    auto r = [](Ref<GameObject> target) -> Routine {
        co_await NextFrame;
        target->SetActive(false);
    };
    Coroutine c = host->StartCoroutine(r(ref));
    DestroyImmediate(other);
    Step();
    EXPECT_TRUE(c.Failed());
    EXPECT_TRUE(Logged("destroyed"));
}

TEST_F(RoutineTest, PredicateEndOfFrameAndFixedStepWaits) {
    bool flag = false;
    auto until = [](bool& f, std::vector<std::string>& t) -> Routine {
        // The predicate is a local of the coroutine, so it lives in the coroutine's frame for as
        // long as the wait needs it. It refers to the test's flag and therefore sees the change
        // made between frames.
        auto set = [&f] { return f; };
        co_await WaitUntil(set);
        t.push_back("until @" + std::to_string(Time::frameCount()));
    };
    auto endOfFrame = [](std::vector<std::string>& t) -> Routine {
        co_await WaitForEndOfFrame{};
        t.push_back("end of frame @" + std::to_string(Time::frameCount()));
    };
    auto fixed = [](std::vector<std::string>& t) -> Routine {
        co_await WaitForFixedUpdate{};
        t.push_back("fixed @" + std::to_string(Time::frameCount()) +
                    (Time::inFixedTimeStep() ? " in step" : ""));
    };
    host->StartCoroutine(until(flag, trace));
    host->StartCoroutine(endOfFrame(trace));
    host->StartCoroutine(fixed(trace));
    // The frame ends once, which serves the end-of-frame wait in frame 1. The second 0.01 s
    // completes a fixed step of 0.02 s in frame 2, and the flag is set only before frame 3.
    Step(1, 0.01f);  // no whole fixed step yet (0.02 s)
    Step(1, 0.01f);
    flag = true;
    Step();
    EXPECT_EQ(trace, (std::vector<std::string>{"end of frame @1", "fixed @2 in step", "until @3"}));
}

TEST_F(RoutineTest, OnePresetWaitServesManyRoutines) {
    // Shared and const, so the time a wait began has to be kept per routine, not in this object.
    // With 0.125 s steps, 0.5 s is four frames: a start in frame 0 ends in frame 4, and one after
    // frame 2 ends in frame 6.
    static const WaitForSeconds half(0.5f);
    auto r = [](std::vector<std::string>& t, int id) -> Routine {
        co_await half;
        t.push_back(std::to_string(id) + "@" + std::to_string(Time::frameCount()));
    };
    host->StartCoroutine(r(trace, 1));
    Step(2);
    host->StartCoroutine(r(trace, 2));
    Step(4);
    EXPECT_EQ(trace, (std::vector<std::string>{"1@4", "2@6"}));
}

}  // namespace

namespace {

// The edge cases share the fixture of the main cases.
using RoutineEdgeTest = RoutineTest;

TEST_F(RoutineEdgeTest, APredicateOwnsItsCapturesOnce) {
    // A capture that frees memory when destroyed shows a double destruction under the sanitizers.
    auto flag = std::make_shared<bool>(false);
    auto r = [](std::shared_ptr<bool> f) -> Routine {
        auto set = [f] { return *f; };
        auto unset = [f] { return !*f; };
        co_await WaitUntil(set);
        co_await WaitWhile(unset);
    };
    Coroutine c = host->StartCoroutine(r(flag));
    // The flag is still false in this frame, so the first predicate is really stored and polled
    // instead of passing at once.
    Step();
    *flag = true;
    Step(3);
    EXPECT_TRUE(c.IsFinished());
    // The handle c is still alive here, yet only the test's own pointer remains: the finished
    // routine has let go of its parameter and of both predicates' copies. A leaked copy would
    // leave a higher count.
    EXPECT_EQ(flag.use_count(), 1);
}

TEST_F(RoutineEdgeTest, APredicateThatRaisesEndsItsRoutineAndTheFrameGoesOn) {
    GameObject* gone = GameObject::Create("gone");
    Ref<GameObject> ref = gone;
    auto r = [](Ref<GameObject> g) -> Routine {
        auto active = [g] { return g->activeSelf(); };
        co_await WaitUntil(active);
    };
    Coroutine c = host->StartCoroutine(r(ref));
    DestroyImmediate(gone);
    GameObject* later = GameObject::Create("later");
    Ref<GameObject> laterRef = later;
    // Destroy defers the removal to the frame's clean-up, unlike DestroyImmediate. The object can
    // only be gone after Step if the frame carried on past the predicate's error.
    Destroy(later);
    Step();
    EXPECT_TRUE(c.Failed());
    EXPECT_FALSE(laterRef) << "the rest of the frame still ran its clean-up";
}

TEST_F(RoutineEdgeTest, AWaiterOnAnObjectBeingSwitchedOffDoesNotRun) {
    auto longWait = []() -> Routine { co_await WaitForSeconds(10); };
    Coroutine first = host->StartCoroutine(longWait());
    auto waiter = [](Coroutine on, std::vector<std::string>& t) -> Routine {
        co_await on;
        t.push_back("resumed");
    };
    host->StartCoroutine(waiter(first, trace));
    // Both routines belong to this object. Aborting the first must not wake the one waiting for
    // it, which is about to be aborted too.
    object->SetActive(false);
    EXPECT_TRUE(trace.empty());
}

TEST_F(RoutineEdgeTest, AnEndOfFrameWaitIssuedAtTheEndOfAFrameWaitsForTheNextOne) {
    std::vector<int> frames;
    auto b = []() -> Routine { co_await WaitForEndOfFrame{}; };
    Coroutine first = host->StartCoroutine(b());
    auto a = [](Coroutine on, std::vector<int>& f) -> Routine {
        // The first routine ends in the end-of-frame phase of frame 1 and resumes this one within
        // that phase. If the next wait were served in the same pass, the recorded frame would be 1
        // and not 2.
        co_await on;
        co_await WaitForEndOfFrame{};
        f.push_back(Time::frameCount());
    };
    host->StartCoroutine(a(first, frames));
    Step(2);
    EXPECT_EQ(frames, std::vector<int>{2});
}

}  // namespace
