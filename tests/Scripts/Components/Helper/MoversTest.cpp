// Movers, rotators, followers, motion meters and lifetime pieces: each component's rule, driven
// frame by frame with binary-fraction frame times so the figures are exact.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "Components/Helper/Billboard.h"
#include "Components/Helper/CameraFollow.h"
#include "Components/Helper/Direction.h"
#include "Components/Helper/DontDestroy.h"
#include "Components/Helper/ECdestroyMe.h"
#include "Components/Helper/FPSHandler.h"
#include "Components/Helper/Follower.h"
#include "Components/Helper/KinematicVelocity.h"
#include "Components/Helper/SimpleRotation.h"
#include "Components/Helper/WorldUITracker.h"
#include "Components/Helper/XMove.h"
#include "Components/Helper/XRotation.h"
#include "Components/Helper/YRotation.h"
#include "Components/Helper/ZRotation.h"
#include "Controller/CameraController.h"
#include "Controller/Controller.h"
#include "platform/Camera/Camera.h"
#include "platform/Camera/Screen.h"
#include "platform/Core/Application.h"
#include "platform/Platform.h"
#include "support/EngineTest.h"

namespace {

// Puts each component on a fresh object, advances whole frames of 0.125 s and compares the
// transform or the component's own fields with figures worked out by hand. Fields are set between
// adding the component and the first Step, so that its start sees them. Tests that go through a
// table call Restart before a case where earlier objects or a changed clock could disturb the next
// one. Changing the time scale between steps shows which pieces run on game time and which on real
// time.
class MoversTest : public EngineTest {};

struct XMoveCase {
    float minX, maxX, duration;
    int frames;  // of 0.125 s
    float x;     // local x after them
};

// At duration 1 the mover covers 0.125 a frame: 16 frames from 0 to 2, then 32 more down to -2,
// which makes the 48 of the fourth case. The tolerance of 0.15 lets a result pass that is one such
// frame out.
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
        // Switched off because the start direction is otherwise drawn by chance and the table
        // assumes a start toward maxX.
        move->randomDirection = false;
        move->minX = c.minX;
        move->maxX = c.maxX;
        move->moveDuration = c.duration;
        Step(c.frames);  // it moves in its start frame too
        EXPECT_NEAR(move->transform()->localPosition.x, c.x, 0.15f)
            << "min " << c.minX << " max " << c.maxX << " after " << c.frames;
    }
}

// The speed is one unit per duration, so 0 would mean a division by zero. The mover stays put
// instead, and five frames give one message rather than five.
TEST_F(MoversTest, XMoveWithoutDurationStandsStillAndSaysSoOnce) {
    XMove* move = GameObject::Create("Mover")->AddComponent<XMove>();
    move->moveDuration = 0;
    Step(5);
    EXPECT_EQ(move->transform()->localPosition.x, 0);
    EXPECT_EQ(LoggedCount("moveDuration is 0"), 1);
}

TEST_F(MoversTest, RotatorsTurnAboutTheWorldAxisUnlessSelf) {
    for (bool self : {false, true}) {
        GameObject* g = GameObject::Create("Tilted");
        g->transform()->localRotation = Quaternion::Euler(90, 0, 0);  // facing down
        YRotation* r = g->AddComponent<YRotation>();
        r->rotationSpeed = 90;
        r->isSelf = self;
        Step(8);  // 1 s
        const Vector3 forward = g->transform()->forward();
        // About world y a downward forward stays down while right swings round to z; about its
        // own (horizontal) y forward swings to the side.
        if (self) {
            EXPECT_NEAR(std::abs(forward.x), 1, 1e-3f) << forward;
        } else {
            EXPECT_NEAR(forward.y, -1, 1e-3f) << forward;
            const Vector3 right = g->transform()->right();
            EXPECT_NEAR(std::abs(right.z), 1, 1e-3f) << right;
        }
    }
    // Without a tilt the world z and the object's own z are the same. This checks the sense of the
    // turn: right swings toward +y, where the table of rotators further down compares magnitudes.
    GameObject* z = GameObject::Create("Z");
    z->AddComponent<ZRotation>()->rotationSpeed = 90;
    Step(8);
    EXPECT_NEAR(z->transform()->right().y, 1, 1e-3f);
}

TEST_F(MoversTest, XMoveStartsTheOtherWayOnceInFiveWhenAskedToChoose) {
    // Enough movers that one in four (or one in two) stands far outside the spread of one in five.
    constexpr int kMovers = 2000;
    std::vector<XMove*> movers;
    for (int k = 0; k < kMovers; ++k) {
        XMove* move = GameObject::Create("Mover")->AddComponent<XMove>();
        // Wide bounds keep every mover from turning in its first frame. With the class defaults,
        // both 2, a mover could reach an end at once and flip the direction that is to be counted.
        move->minX = -100;
        move->maxX = 100;
        movers.push_back(move);
    }
    XMove* fixed = GameObject::Create("Fixed")->AddComponent<XMove>();
    fixed->randomDirection = false;
    fixed->moveDirection = -1;
    fixed->minX = -100;
    Step(1);
    int backwards = 0;
    for (const XMove* move : movers) {
        ASSERT_TRUE(move->moveDirection == 1 || move->moveDirection == -1) << move->moveDirection;
        if (move->moveDirection == -1) {
            ++backwards;
            EXPECT_LT(move->transform()->localPosition.x, 0) << "it also moves the way it chose";
        }
    }
    // One in five of 2000 is 400 with a standard deviation of about 18, so a band of 70 is close
    // to four of them. One in four would centre on 500, well outside.
    EXPECT_GT(backwards, kMovers / 5 - 70);
    EXPECT_LT(backwards, kMovers / 5 + 70);
    EXPECT_EQ(fixed->moveDirection, -1) << "without the draw the scene's direction stands";
    EXPECT_LT(fixed->transform()->localPosition.x, 0);
}

// Where the object's forward axis points after one second of turning, as magnitudes per world
// axis (the sense of the turn is the transform's business).
struct RotatorCase {
    const char* what;
    Vector3 tilt;  // Euler angles of the object before it turns
    std::function<void(GameObject*)> add;
    Vector3 forward;
};

TEST_F(MoversTest, EachRotatorTurnsAboutItsAxisInItsSpace) {
    // Tilted by 90 about x the object faces down and its own up is world z; turned by 90 about
    // y it faces along x and its own right is world -z.
    const Vector3 down{90, 0, 0}, side{0, 90, 0};
    // Each case turns by 90 degrees in its second. Facing down and turned about its own up,
    // forward swings to world x, hence (1, 0, 0). A turn about its own z leaves forward where it
    // was, so those cases expect the downward (0, 1, 0).
    const RotatorCase cases[] = {
        {"SimpleRotation about its own y",
         down,
         [](GameObject* g) {
             auto* r = g->AddComponent<SimpleRotation>();
             r->direction = {0, 1, 0};
             r->rotationSpeed = 90;
         },
         {1, 0, 0}},
        {"SimpleRotation scaled by its direction",
         side,
         [](GameObject* g) {
             auto* r = g->AddComponent<SimpleRotation>();
             // The direction is not normalized: length 2 times 45 degrees per second makes the
             // same 90 as the other cases.
             r->direction = {2, 0, 0};
             r->rotationSpeed = 45;
         },
         {0, 1, 0}},
        {"SimpleRotation by its class default about its own z",
         down,
         [](GameObject* g) { g->AddComponent<SimpleRotation>()->rotationSpeed = 90; },
         {0, 1, 0}},
        {"XRotation about its own x",
         side,
         [](GameObject* g) { g->AddComponent<XRotation>()->rotationSpeed = 90; },
         {0, 1, 0}},
        {"ZRotation about the world z",
         down,
         [](GameObject* g) { g->AddComponent<ZRotation>()->rotationSpeed = 90; },
         {1, 0, 0}},
        {"ZRotation about its own z",
         down,
         [](GameObject* g) {
             auto* r = g->AddComponent<ZRotation>();
             r->rotationSpeed = 90;
             r->isSelf = true;
         },
         {0, 1, 0}},
    };
    for (const RotatorCase& c : cases) {
        Restart();
        GameObject* g = GameObject::Create("Spinner");
        g->transform()->localRotation = Quaternion::Euler(c.tilt);
        c.add(g);
        Step(8);  // 1 s
        const Vector3 f = g->transform()->forward();
        EXPECT_LT((Vector3(std::abs(f.x), std::abs(f.y), std::abs(f.z)) - c.forward).magnitude(),
                  1e-3f)
            << c.what << ": forward " << f;
        // Four frames without game time must leave the object where it is, which rules out a turn
        // by real time or by a fixed amount per frame.
        Time::timeScale = 0;
        Step(4);
        EXPECT_LT((g->transform()->forward() - f).magnitude(), 1e-6f)
            << c.what << " turns by game time";
        Time::timeScale = 1;
    }
}

struct DirectionCase {
    float delay;
    float timeScale;  // during the second move
    Vector3 direction;
};

// Each frame the direction moves by k = frame time / delay toward that of the latest motion and is
// brought back to unit length. So the first move from zero already reads (1, 0, 0), though k is
// just 0.25. Real time is used, which is why the slow-motion case expects the same result.
TEST_F(MoversTest, DirectionSmoothsTheMotionOverItsDelayOfRealTime) {
    const DirectionCase cases[] = {
        // k = 0.125 / 0.5: a quarter of the way from x to z
        {0.5f, 1, Vector3(0.75f, 0, 0.25f).normalized()},
        {0.5f, 0.25f, Vector3(0.75f, 0, 0.25f).normalized()},  // slow motion: the same
        {0.0625f, 1, {0, 0, 1}},                               // k above 1 acts as 1
    };
    for (const DirectionCase& c : cases) {
        Restart();
        Direction* meter = GameObject::Create("Meter")->AddComponent<Direction>();
        meter->delay = c.delay;
        Step(1);
        // A still object has no direction to normalize; the value must stay zero and not become
        // NaN.
        EXPECT_EQ(meter->direction, Vector3::zero) << "a still object";
        meter->transform()->localPosition = {3, 0, 0};
        Step(1);
        EXPECT_LT((meter->direction - Vector3(1, 0, 0)).magnitude(), 1e-5f) << meter->direction;
        Time::timeScale = c.timeScale;
        meter->transform()->localPosition = {3, 0, 1};
        Step(1);
        EXPECT_LT((meter->direction - c.direction).magnitude(), 1e-5f)
            << "delay " << c.delay << " scale " << c.timeScale << ": " << meter->direction;
        // The stored position must follow in every frame, or the next motion would be measured
        // from too far back.
        EXPECT_EQ(meter->oldpos, Vector3(3, 0, 1));
        Time::timeScale = 1;
    }
}

// The share would divide by a delay of 0, so the meter leaves its value alone. The preset (0, 1,
// 0) differs from the motion along x, so an update would show.
TEST_F(MoversTest, DirectionWithoutDelayKeepsItsValueAndSaysSoOnce) {
    Direction* meter = GameObject::Create("Meter")->AddComponent<Direction>();
    meter->delay = 0;
    meter->direction = {0, 1, 0};
    Step(1);
    meter->transform()->localPosition = {3, 0, 0};
    Step(3);
    EXPECT_EQ(meter->direction, Vector3(0, 1, 0));
    EXPECT_EQ(LoggedCount("delay is 0"), 1);
}

TEST_F(MoversTest, FPSHandlerTurnsVerticalSyncOffAndAsksForItsRate) {
    // Checked first, because a final 0 would prove nothing if vertical sync were off already.
    ASSERT_EQ(QualitySettings::vSyncCount, 1);
    GameObject* g = GameObject::Create("Frame Rate");
    // The object is inactive while the component is added, so the rate can be set before the
    // component wakes and applies it.
    g->SetActive(false);
    g->AddComponent<FPSHandler>()->fps = 30;
    EXPECT_EQ(Application::targetFrameRate, -1) << "nothing before it is created";
    g->SetActive(true);
    EXPECT_EQ(QualitySettings::vSyncCount, 0);
    EXPECT_EQ(Application::targetFrameRate, 30);
}

TEST_F(MoversTest, CameraFollowClosesItsFractionPerFrameAndJumpsAboveOne) {
    GameObject* target = GameObject::Create("Target");
    target->transform()->localPosition = {8, 0, 0};
    CameraFollow* follow = GameObject::Create("Camera")->AddComponent<CameraFollow>();
    follow->target = target->transform();
    // Cleared so that the figures below depend on the target alone.
    follow->offset = {0, 0, 0};
    Step(1);
    EXPECT_NEAR(follow->transform()->position().x, 1, 1e-5f) << "one eighth of 8";
    Step(1);
    EXPECT_NEAR(follow->transform()->position().x, 1 + 7.0f / 8, 1e-5f);
    // A value above 1 must act as 1. The share counts per frame: scaled by the frame time it would
    // be 3 × 0.125 = 0.375, and the camera would fall short of 8.
    follow->smoothSpeed = 3;
    follow->rotation = {0, 90, 0};
    Step(1);
    EXPECT_NEAR(follow->transform()->position().x, 8, 1e-5f);
    EXPECT_NEAR(follow->transform()->forward().x, 1, 1e-4f);
    target->SetActive(false);
    // The camera still holds its reference to the destroyed target, so each later frame has to
    // notice that and do nothing.
    DestroyImmediate(target);
    Step(2);
    EXPECT_FALSE(Logged("failed:")) << "a lost target leaves the camera where it is";
    EXPECT_NEAR(follow->transform()->position().x, 8, 1e-5f);
}

TEST_F(MoversTest, FollowerAndBillboardTrackTheirTargets) {
    GameObject* cam = GameObject::Create("Main Camera");
    // The tag is how the billboard finds its camera, as the test never assigns one.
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
    // Worked out from the follower's new place, so in one frame the follower must move before the
    // billboard turns. Aimed from the origin it left, the dot product would be about 0.94 and
    // fail.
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
    // The tracker is given no camera; it reaches this one through the Controller and its camera
    // controller, so both links must be set before the first step.
    cams->touchCamera = touch;
    hub->AddComponent<Controller>()->cameraController = cams;
    GameObject* target = GameObject::Create("Target");
    target->transform()->localPosition = {1, 1, 0};
    WorldUITracker* tracker = GameObject::Create("Label")->AddComponent<WorldUITracker>();
    tracker->target = target->transform();
    // The label closes in gradually, so 40 frames, or 5 s, are allowed to bring it within half a
    // unit of the goal.
    Step(40);
    const Vector3 goal = touch->WorldToScreenPoint({1, 1, 0});
    EXPECT_NEAR((tracker->transform()->position() - goal).magnitude(), 0, 0.5f);
    // Makes sure that the goal is off centre: a target right of the camera's axis must project
    // into the right half of the screen.
    EXPECT_GT(goal.x, Screen::width() / 2.0f);
}

// The result has length 1 even for a move of 3 units in one frame. Without game time there is
// nothing to divide by, so those frames keep the old value, and two of them leave one message.
TEST_F(MoversTest, KinematicVelocityReportsTheUnitDirectionAndSkipsPausedFrames) {
    KinematicVelocity* meter = GameObject::Create("Meter")->AddComponent<KinematicVelocity>();
    Step(1);
    EXPECT_EQ(meter->velocity, Vector3::zero) << "a still object";
    meter->transform()->localPosition = {3, 0, 0};
    Step(1);
    EXPECT_EQ(meter->velocity, Vector3(1, 0, 0));
    Time::timeScale = 0;
    meter->transform()->localPosition = {3, 0, 5};
    Step(2);
    EXPECT_EQ(meter->velocity, Vector3(1, 0, 0)) << "no game time: the frame is skipped";
    EXPECT_EQ(LoggedCount("KinematicVelocity"), 1);
    Time::timeScale = 1;
    Step(1);
    // The move made during the pause is not lost. The stored position stayed at (3, 0, 0), so the
    // first running frame measures the 5 units along z.
    EXPECT_EQ(meter->velocity, Vector3(0, 0, 1));
}

TEST_F(MoversTest, ECdestroyMeSwitchesOffAfterItsTimeAndRestartsWhenEnabled) {
    GameObject* g = GameObject::Create("Short-lived");
    g->AddComponent<ECdestroyMe>();
    // A Ref tests false once its object is destroyed, which tells a destroyed object from a
    // deactivated one.
    const Ref<GameObject> handle = g;
    // 79 frames are 9.875 s, just short of the limit; the next one makes 10 s.
    Step(79);
    EXPECT_TRUE(g->activeSelf());
    Step(1);  // 10 s
    EXPECT_FALSE(g->activeSelf());
    EXPECT_TRUE(handle) << "deactivated, not destroyed";
    g->SetActive(true);
    Time::timeScale = 0;
    // At full scale 200 frames would be 25 s, far past the limit, so the countdown must run on
    // game time.
    Step(200);
    EXPECT_TRUE(g->activeSelf()) << "a frozen clock never ends it";
}

TEST_F(MoversTest, ASecondDontDestroyDestroysItselfWhileTheFirstLives) {
    GameObject* first = GameObject::Create("Keeper");
    first->AddComponent<DontDestroy>();
    // Held as a Ref because a plain pointer would dangle after the object destroys itself. The
    // first is sure to live and can stay a pointer.
    const Ref<GameObject> second = GameObject::Create("Keeper");
    second->AddComponent<DontDestroy>();
    // The destruction takes effect at the end of a frame, so one has to pass before the check.
    Step(1);
    EXPECT_FALSE(second) << "destroyed at the end of its first frame";
    EXPECT_EQ(DontDestroy::Instance.TryGet(), first->GetComponent<DontDestroy>());
}

}  // namespace
