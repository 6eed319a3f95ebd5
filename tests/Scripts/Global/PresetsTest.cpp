// Preset waits end after their own length of game time; preset vectors are copies.
#include <gtest/gtest.h>

#include "Global/PV.h"
#include "Global/Vect.h"
#include "Global/Wait.h"
#include "Views/StaticColliderView.h"
#include "platform/Core/Time.h"
#include "support/EngineTest.h"

namespace {

// The wait is copied into the routine while done stays a reference, so the counter must outlive
// the routine's last resume; here it is a local of the test that steps the frames.
Routine WaitThen(WaitForSeconds wait, int& done) {
    co_await wait;
    ++done;
}

class PVTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(Engine::LoadFirstScene());
        // The view serves merely as a component to start routines on; the tests read nothing else
        // from it.
        owner = GameObject::Create("Owner")->AddComponent<StaticColliderView>();
    }
    Component* owner = nullptr;
};

TEST_F(PVTest, Wait3sLastsTwoSecondsOfGameTime) {
    int done = 0;
    owner->StartCoroutine(WaitThen(PV::wait_3s, done));
    // Step without a length runs frames of 0.125 s: 15 give 1.875 s, and the sixteenth reaches 2 s
    // exactly.
    Step(15);  // 1.875 s
    EXPECT_EQ(done, 0);
    Step(1);  // 2 s
    EXPECT_EQ(done, 1);
}

TEST_F(PVTest, SharedWaitResumesEveryRoutineAndFreezesWithTime) {
    int done = 0;
    owner->StartCoroutine(WaitThen(Wait::pointOne, done));
    owner->StartCoroutine(WaitThen(Wait::pointOne, done));
    // Four frames at scale 0 add no game time, so neither routine on the shared preset may move.
    // One 0.125 s frame at scale 1 then ends both.
    Time::timeScale = 0;
    Step(4);
    EXPECT_EQ(done, 0);
    Time::timeScale = 1;
    Step(1, 0.125f);
    EXPECT_EQ(done, 2);
}

TEST_F(PVTest, QuarterSecondWaitResumesAfterAQuarterSecondOfGameTime) {
    int done = 0;
    owner->StartCoroutine(WaitThen(PV::wait_p25s, done));
    Step(1);  // 0.125 s
    EXPECT_EQ(done, 0);
    Step(1);  // 0.25 s
    EXPECT_EQ(done, 1);
}

TEST(VectTest, CopiesOfAPresetAreIndependent) {
    Vector3 copy = Vect::zero;
    copy.x = 4;
    EXPECT_EQ(copy, Vector3(4, 0, 0));
    EXPECT_EQ(Vect::zero, Vector3(0, 0, 0));
    Vector3 zoom = Vect::blockZoomSize;
    zoom *= 2;
    EXPECT_EQ(zoom, Vector3(27.63416f, 27.63416f, 27.63416f));
    EXPECT_EQ(Vect::blockZoomSize, Vector3(13.81708f, 13.81708f, 13.81708f)) << "the preset stays";
}

}  // namespace
