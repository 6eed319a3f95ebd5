// Swipes: speed and length thresholds (both strict), the four sectors with right and left
// tested first, and no pointer reading while nobody listens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Components/Helper/SwipeGesture.h"
#include "platform/Input/Input.h"
#include "platform/Platform.h"
#include "support/EngineTest.h"

namespace {

class SwipeGestureTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        swipe = GameObject::Create("Swipe")->AddComponent<SwipeGesture>();
        SwipeGesture::OnSwipe.Add(this, [this](const std::string& d, Vector3 r, Vector3 p) {
            seen.push_back({d, r, p});
        });
        Step(1);
    }
    // A press at `from`, a release at `to` `frames` frames of 1/64 s later.
    void Drag(Vector2 from, Vector2 to, int frames) {
        InputQueue::PointerDown(0, from);
        Step(1, 1.0f / 64);
        Step(frames - 1, 1.0f / 64);
        InputQueue::PointerUp(0, to);
        Step(1, 1.0f / 64);
    }
    struct Seen {
        std::string direction;
        Vector3 rotation, player;
    };
    SwipeGesture* swipe = nullptr;
    std::vector<Seen> seen;
};

struct SwipeCase {
    Vector2 delta;
    int frames;             // of 1/64 s between press and release
    const char* direction;  // "" for none
    Vector3 rotation, player;
};

TEST_F(SwipeGestureTest, FastLongDragsRaiseTheirSectorsDirection) {
    const SwipeCase cases[] = {
        {{100, 0}, 4, "right", {0, 0, -90}, {0, 0, -90}},  // 1600 px/s
        {{100, 0}, 16, "", {}, {}},                        // 400 px/s: too slow
        {{-100, 10}, 3, "left", {0, 0, 90}, {0, 0, 90}},
        {{5, 100}, 3, "up", {90, 0, 0}, {0, 0, 0}},
        {{0, -100}, 3, "down", {-90, 0, 0}, {0, 0, 180}},
        {{15, 0}, 1, "", {}, {}},     // a quick 15-pixel flick (960 px/s): too short
        {{100, 100}, 3, "", {}, {}},  // the diagonal lies in no sector
    };
    for (const SwipeCase& c : cases) {
        seen.clear();
        Drag({200, 400}, Vector2(200, 400) + c.delta, c.frames);
        if (std::string(c.direction).empty()) {
            EXPECT_TRUE(seen.empty()) << c.delta << " raised " << seen[0].direction;
            continue;
        }
        ASSERT_EQ(seen.size(), 1u) << c.delta;
        EXPECT_EQ(seen[0].direction, c.direction);
        EXPECT_EQ(seen[0].rotation, c.rotation);
        EXPECT_EQ(seen[0].player, c.player);
    }
}

TEST_F(SwipeGestureTest, ThePointerIsNotReadWithoutAHandler) {
    SwipeGesture::OnSwipe.Remove(this);
    InputQueue::PointerDown(0, {300, 300});
    Step(1);
    EXPECT_EQ(swipe->startPos, Vector2(0, 0));
}

TEST_F(SwipeGestureTest, ASwipeWithoutGameTimeIsSkippedAndSaidOnce) {
    Time::timeScale = 0;
    Drag({200, 400}, {400, 400}, 3);
    Drag({200, 400}, {400, 400}, 3);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(LoggedCount("a swipe without time or length"), 1);
}

}  // namespace
