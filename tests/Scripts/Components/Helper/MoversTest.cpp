// Movers, rotators, followers, motion meters and lifetime pieces: each component's rule, driven
// frame by frame with binary-fraction frame times so the figures are exact.
#include <gtest/gtest.h>

#include "Components/Helper/Billboard.h"
#include "Components/Helper/CameraFollow.h"
#include "Components/Helper/DontDestroy.h"
#include "Components/Helper/ECdestroyMe.h"
#include "Components/Helper/Follower.h"
#include "Components/Helper/KinematicVelocity.h"
#include "Components/Helper/WorldUITracker.h"
#include "Components/Helper/XMove.h"
#include "Components/Helper/YRotation.h"
#include "Components/Helper/ZRotation.h"
#include "Controller/CameraController.h"
#include "Controller/Controller.h"
#include "platform/Camera/Camera.h"
#include "platform/Camera/Screen.h"
#include "platform/Platform.h"
#include "support/EngineTest.h"

namespace {

// Drives each movement or lifetime component through whole frames and compares its transform,
// state or log with worked figures. Step runs frames of 0.125 s unless told otherwise, so 8 frames
// make one second and a limit can be met on an exact frame. Components are set up before the first
// Step, since their start and first update happen there. Tests that stop the clock through
// Time::timeScale separate components that count game time from those that would count frames.
class MoversTest : public EngineTest {};

struct XMoveCase {
    float minX, maxX, duration;
    int frames;  // of 0.125 s
    float x;     // local x after them
};

TEST_F(MoversTest, XMoveWalksAndTurnsAtBothEnds) {
    const XMoveCase cases[] = {
        {-2, 2, 1, 8, 1},     // 1 unit per second of game time
        {-2, 2, 1, 16, 2},    // reaches maxX and turns
        {-2, 2, 1, 24, 1},    // on the way back
        {-2, 2, 1, 48, -2},   // reaches minX
        {-2, 2, 0.5f, 8, 2},  // twice as fast
        {2, 2, 1, 40, 2},     // class defaults: settles at 2, stepping to and fro
    };
    for (const XMoveCase& c : cases) {
        Restart();
        XMove* move = GameObject::Create("Mover")->AddComponent<XMove>();
        // With a random start direction the mover could set out towards minX; the table assumes it
        // goes towards maxX first.
        move->randomDirection = false;
        move->minX = c.minX;
        move->maxX = c.maxX;
        move->moveDuration = c.duration;
        Step(c.frames);  // it moves in its start frame too
        // The tolerance is a little over one frame's travel of 0.125 at duration 1, as a turn may
        // fall a frame early or late. Row four: 48 frames are 6 s, so 2 units out and 4 back end
        // at -2.
        EXPECT_NEAR(move->transform()->localPosition.x, c.x, 0.15f)
            << "min " << c.minX << " max " << c.maxX << " after " << c.frames;
    }
}

TEST_F(MoversTest, XMoveWithoutDurationStandsStillAndSaysSoOnce) {
    XMove* move = GameObject::Create("Mover")->AddComponent<XMove>();
    // A duration of 0 gives no usable speed. The position must stay exactly 0, not become infinite
    // or NaN, and five frames must log one message, not five.
    move->moveDuration = 0;
    Step(5);
    EXPECT_EQ(move->transform()->localPosition.x, 0);
    EXPECT_EQ(LoggedCount("moveDuration is 0"), 1);
}

TEST_F(MoversTest, RotatorsTurnAboutTheWorldAxisUnlessSelf) {
    for (bool self : {false, true}) {
        GameObject* g = GameObject::Create("Tilted");
        // The tilt lays the object's own y axis flat, so turning about it and about world y give
        // clearly different results. Untilted, both settings would look the same.
        g->transform()->localRotation = Quaternion::Euler(90, 0, 0);  // facing down
        YRotation* r = g->AddComponent<YRotation>();
        r->rotationSpeed = 90;
        r->isSelf = self;
        Step(8);  // 1 s
        const Vector3 forward = g->transform()->forward();
        // About world y a downward forward stays down while right swings round to z; about its
        // own (horizontal) y forward swings to the side.
        if (self) {
            // The absolute value leaves the direction of the turn open; only the quarter turn to
            // the side is checked.
            EXPECT_NEAR(std::abs(forward.x), 1, 1e-3f) << forward;
        } else {
            EXPECT_NEAR(forward.y, -1, 1e-3f) << forward;
            const Vector3 right = g->transform()->right();
            EXPECT_NEAR(std::abs(right.z), 1, 1e-3f) << right;
        }
    }
    GameObject* z = GameObject::Create("Z");
    z->AddComponent<ZRotation>()->rotationSpeed = 90;
    Step(8);
    // A quarter turn about z carries the right vector from +x to +y.
    EXPECT_NEAR(z->transform()->right().y, 1, 1e-3f);
}

TEST_F(MoversTest, CameraFollowClosesItsFractionPerFrameAndJumpsAboveOne) {
    GameObject* target = GameObject::Create("Target");
    target->transform()->localPosition = {8, 0, 0};
    CameraFollow* follow = GameObject::Create("Camera")->AddComponent<CameraFollow>();
    follow->target = target->transform();
    follow->offset = {0, 0, 0};
    Step(1);
    EXPECT_NEAR(follow->transform()->position().x, 1, 1e-5f) << "one eighth of 8";
    Step(1);
    // The gap left after the first frame is 7, and an eighth of it is added to 1, giving 1.875.
    EXPECT_NEAR(follow->transform()->position().x, 1 + 7.0f / 8, 1e-5f);
    // The value is a share of the gap and not multiplied by the frame time: 3 times 0.125 would
    // close only part of it. Any share above one is limited to the whole gap, so the camera lands
    // on 8 without overshooting.
    follow->smoothSpeed = 3;
    follow->rotation = {0, 90, 0};
    Step(1);
    EXPECT_NEAR(follow->transform()->position().x, 8, 1e-5f);
    EXPECT_NEAR(follow->transform()->forward().x, 1, 1e-4f);
    target->SetActive(false);
    // Destroying at once, not at the end of the frame, means that both following frames run with a
    // dead target reference.
    DestroyImmediate(target);
    Step(2);
    EXPECT_FALSE(Logged("failed:")) << "a lost target leaves the camera where it is";
    EXPECT_NEAR(follow->transform()->position().x, 8, 1e-5f);
}

TEST_F(MoversTest, FollowerAndBillboardTrackTheirTargets) {
    GameObject* cam = GameObject::Create("Main Camera");
    // The billboard is not given a camera here; it ends up with the one on the object tagged
    // MainCamera.
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>();
    cam->transform()->localPosition = {0, 0, -10};
    GameObject* target = GameObject::Create("Target");
    Follower* follower = GameObject::Create("Follower")->AddComponent<Follower>();
    follower->target = target->transform();
    follower->offset = {0, 2, 0};
    Billboard* board = follower->gameObject()->AddComponent<Billboard>();
    target->transform()->localPosition = {3, 0, 0};
    Step(1);
    EXPECT_EQ(follower->transform()->position(), Vector3(3, 2, 0));
    EXPECT_EQ(board->mainCamera.TryGet(), cam->GetComponent<Camera>());
    // The direction starts at the follower's new position, so the billboard must face the camera
    // from where the object stands after following in that same frame.
    const Vector3 toCamera = (Vector3(0, 0, -10) - Vector3(3, 2, 0)).normalized();
    EXPECT_NEAR(Vector3::Dot(follower->transform()->forward(), toCamera), 1, 1e-4f);
}

TEST_F(MoversTest, WorldUITrackerGlidesToTheTouchCamerasScreenPoint) {
    GameObject* cam = GameObject::Create("Touch Camera");
    Camera* touch = cam->AddComponent<Camera>();
    touch->orthographic = true;
    cam->transform()->localPosition = {0, 0, -10};
    GameObject* hub = GameObject::Create("Hub");
    auto* cams = hub->AddComponent<Cam::CameraController>();
    cams->touchCamera = touch;
    // The tracker gets no camera either. It reaches the touch camera through Controller and its
    // cameraController, so both must exist before the first frame.
    hub->AddComponent<Controller>()->cameraController = cams;
    GameObject* target = GameObject::Create("Target");
    target->transform()->localPosition = {1, 1, 0};
    WorldUITracker* tracker = GameObject::Create("Label")->AddComponent<WorldUITracker>();
    tracker->target = target->transform();
    // The label glides, so it gets 40 frames, 5 s, to come within half a pixel of the goal.
    Step(40);
    const Vector3 goal = touch->WorldToScreenPoint({1, 1, 0});
    EXPECT_NEAR((tracker->transform()->position() - goal).magnitude(), 0, 0.5f);
    // Guards the check itself: a target right of the camera must project into the right half of
    // the screen, so the goal is not just the centre.
    EXPECT_GT(goal.x, Screen::width() / 2.0f);
}

TEST_F(MoversTest, KinematicVelocityReportsTheUnitDirectionAndSkipsPausedFrames) {
    KinematicVelocity* meter = GameObject::Create("Meter")->AddComponent<KinematicVelocity>();
    Step(1);
    EXPECT_EQ(meter->velocity, Vector3::zero) << "a still object";
    meter->transform()->localPosition = {3, 0, 0};
    Step(1);
    // A move of 3 in 0.125 s would be a speed of 24; what is reported is the direction with length
    // 1.
    EXPECT_EQ(meter->velocity, Vector3(1, 0, 0));
    Time::timeScale = 0;
    meter->transform()->localPosition = {3, 0, 5};
    Step(2);
    EXPECT_EQ(meter->velocity, Vector3(1, 0, 0)) << "no game time: the frame is skipped";
    // Two frames passed without game time, but the message came once.
    EXPECT_EQ(LoggedCount("KinematicVelocity"), 1);
    Time::timeScale = 1;
    Step(1);
    // The position remembered is still the one from before the pause, so the move of 5 along z
    // made meanwhile shows up in the first running frame.
    EXPECT_EQ(meter->velocity, Vector3(0, 0, 1));
}

TEST_F(MoversTest, ECdestroyMeSwitchesOffAfterItsTimeAndRestartsWhenEnabled) {
    GameObject* g = GameObject::Create("Short-lived");
    g->AddComponent<ECdestroyMe>();
    const Ref<GameObject> handle = g;
    // 79 frames are 9.875 s, one frame short of the limit.
    Step(79);
    EXPECT_TRUE(g->activeSelf());
    Step(1);  // 10 s
    EXPECT_FALSE(g->activeSelf());
    EXPECT_TRUE(handle) << "deactivated, not destroyed";
    g->SetActive(true);
    Time::timeScale = 0;
    // 200 frames would be 25 s on a running clock, well over the limit, so this shows that game
    // time is counted.
    Step(200);
    EXPECT_TRUE(g->activeSelf()) << "a frozen clock never ends it";
}

TEST_F(MoversTest, ASecondDontDestroyDestroysItselfWhileTheFirstLives) {
    GameObject* first = GameObject::Create("Keeper");
    first->AddComponent<DontDestroy>();
    // A Ref can be asked whether its object still exists. A raw pointer could not be tested after
    // the second keeper is destroyed.
    const Ref<GameObject> second = GameObject::Create("Keeper");
    second->AddComponent<DontDestroy>();
    Step(1);
    EXPECT_FALSE(second) << "destroyed at the end of its first frame";
    // The shared Instance must still point to the first keeper; the second neither replaces nor
    // clears it on its way out.
    EXPECT_EQ(DontDestroy::Instance.TryGet(), first->GetComponent<DontDestroy>());
}

}  // namespace
