// Pins the order of one frame as Engine.h writes it down.
#include <gtest/gtest.h>

#include "platform/Core/SceneObjects.h"
#include "platform/Core/Time.h"
#include "platform/Runtime/Engine.h"
#include "support/EngineTest.h"

namespace {

std::vector<std::string>* trace = nullptr;  // set only while a test below runs
bool raiseInSystems = false;                // the systems below throw a non-standard value

void Note(const std::string& what) {
    if (trace) trace->push_back(what);
}

const bool systemsRegistered = [] {
    Engine::RegisterSystem(FramePhase::FixedStep, [] { Note("fixed system"); });
    Engine::RegisterSystem(FramePhase::BeforeUpdate, [] { Note("before update"); });
    Engine::RegisterSystem(FramePhase::Tweens, [] { Note("tweens"); });
    Engine::RegisterSystem(FramePhase::Render, [] { Note("render"); });
    Engine::RegisterSystem(FramePhase::EndOfFrame, [] { Note("end of frame system"); });
    for (FramePhase phase : {FramePhase::FixedStep, FramePhase::BeforeUpdate, FramePhase::Tweens,
                             FramePhase::Render, FramePhase::EndOfFrame})
        Engine::RegisterSystem(phase, [] {
            if (raiseInSystems) throw 7;
        });
    return true;
}();

class Phases : public Component {
protected:
    void Start() override {
        Note("Start");
        StartCoroutine(Waits());
    }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    Routine Waits() {
        co_await NextFrame;
        Note("routine");
        co_await WaitForEndOfFrame{};
        Note("end of frame routine");
        Destroy(gameObject());
    }
};

class FrameLoopTest : public EngineTest {
protected:
    void TearDown() override {
        trace = nullptr;
        raiseInSystems = false;
        EngineTest::TearDown();
    }
};

TEST_F(FrameLoopTest, OneFrameRunsItsPhasesInTheDocumentedOrder) {
    std::vector<std::string> seen;
    GameObject::Create("phases")->AddComponent<Phases>();
    Time::fixedDeltaTime = 0.125f;
    Step(1);  // Start runs here; the component joins the fixed step from the next frame on
    trace = &seen;
    Step(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"FixedUpdate", "fixed system", "before update",
                                              "Update", "routine", "tweens", "LateUpdate", "render",
                                              "end of frame routine", "end of frame system",
                                              "OnDestroy"}));
}

class FixedCounter : public Component {
public:
    int fixedSteps = 0;

protected:
    void FixedUpdate() override { ++fixedSteps; }
};

// A frame that took long (a stall, a breakpoint, a window dragged) counts as at most
// maximumDeltaTime of game time, so the game does not leap and the fixed steps do not pile up;
// real time still advances by the whole frame.
TEST_F(FrameLoopTest, ALongFrameCountsAsTheMaximumDeltaTimeOfGameTime) {
    auto* counter = GameObject::Create("counter")->AddComponent<FixedCounter>();
    Time::fixedDeltaTime = 0.0625f;
    Time::maximumDeltaTime = 0.25f;
    Step(1, 0.0625f);
    const double gameBefore = Time::timeAsDouble(), realBefore = Time::realtimeAsDouble();
    const int stepsBefore = counter->fixedSteps;

    Step(1, 3.0f);
    EXPECT_EQ(Time::deltaTime(), 0.25f);
    EXPECT_EQ(Time::unscaledDeltaTime(), 3.0f);
    EXPECT_EQ(Time::timeAsDouble() - gameBefore, 0.25);
    EXPECT_EQ(Time::realtimeAsDouble() - realBefore, 3.0);
    EXPECT_EQ(counter->fixedSteps - stepsBefore, 4) << "0.25 s of fixed steps, not 3 s";

    // The clamp comes before the time scale.
    Time::timeScale = 0.5f;
    Step(1, 3.0f);
    EXPECT_EQ(Time::deltaTime(), 0.125f);
    // Frames within the limit pass whole.
    Time::timeScale = 1.0f;
    Step(1, 0.25f);
    EXPECT_EQ(Time::deltaTime(), 0.25f);
}

TEST_F(FrameLoopTest, SystemsThatRaiseAnyTypeAreLoggedAndTheFrameGoesOn) {
    std::vector<std::string> seen;
    GameObject::Create("phases")->AddComponent<Phases>();
    Time::fixedDeltaTime = 0.125f;
    Step(1);
    trace = &seen;
    raiseInSystems = true;
    Step(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"FixedUpdate", "fixed system", "before update",
                                              "Update", "routine", "tweens", "LateUpdate", "render",
                                              "end of frame routine", "end of frame system",
                                              "OnDestroy"}));
    EXPECT_EQ(LoggedCount("system failed: unknown exception"), 5);
}

}  // namespace
