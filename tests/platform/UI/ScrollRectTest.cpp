// Scroll rect: the content follows a drag, coasts with inertia and decelerates, and the
// movement type decides what happens past an edge.
#include <gtest/gtest.h>

#include "UITestSupport.h"
#include "platform/UI/ScrollRect.h"

namespace {

// A 400 x 400 view at the screen centre over a 400 x 1200 column whose top starts at the view's
// top (content y 200); content y can go from 200 to 1000 inside the edges.
class UIScrollRectTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        RectTransform* canvas = MakeCanvas("Canvas");
        RectTransform* view = MakeRect(canvas, "View", {}, {400, 400});
        content = MakeRect(view, "Content", {}, {400, 1200}, false);
        content->SetPivot({0.5f, 1});
        content->SetAnchoredPosition({0, 200});
        scroll = view->gameObject()->AddComponent<ScrollRect>();
        scroll->content = content;
        scroll->horizontal = false;
        MakeEventSystem();
    }
    // Presses at the centre and moves up by `step` pixels a frame, `moves` times.
    void DragUp(float step, int moves) {
        Vector2 p{540, 960};
        Press(p);
        for (int i = 0; i < moves; ++i) {
            p.y += step;
            MoveTo(p);
        }
        last = p;
    }
    float y() const { return content->anchoredPosition().y; }
    RectTransform* content = nullptr;
    ScrollRect* scroll = nullptr;
    Vector2 last;
};

TEST_F(UIScrollRectTest, DragMovesTheContentThenInertiaCoastsAndDecelerates) {
    DragUp(40, 5);
    // The first 40 pixels carry the drag past its threshold; the content follows from there.
    EXPECT_FLOAT_EQ(y(), 200 + 160);
    EXPECT_TRUE(scroll->isDragging());
    Release(last);
    EXPECT_FALSE(scroll->isDragging());
    float previousSpeed = scroll->velocity.y;
    EXPECT_GT(previousSpeed, 0);
    EXPECT_FLOAT_EQ(scroll->velocity.x, 0) << "the horizontal axis is off";
    float previousY = y();
    int frames = 0;
    while (scroll->velocity.y != 0 && frames < 200) {
        Step();
        ++frames;
        if (scroll->velocity.y == 0) break;  // came to rest this frame
        EXPECT_GT(y(), previousY) << "coasting keeps moving the same way";
        EXPECT_LT(scroll->velocity.y, previousSpeed) << "and slows down";
        previousY = y();
        previousSpeed = scroll->velocity.y;
    }
    EXPECT_LT(frames, 200) << "inertia comes to rest";
    const float rest = y();
    Step(5);
    EXPECT_FLOAT_EQ(y(), rest);
    EXPECT_LT(rest, 1000);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1 - (rest - 200) / 800, 1e-4f);

    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_FLOAT_EQ(y(), 1000) << "0 shows the bottom of the content";
}

TEST_F(UIScrollRectTest, MovementTypeDecidesWhatAPullPastTheTopDoes) {
    struct Case {
        ScrollRect::MovementType type;
        bool pastEdgeWhileDragging;
        float settled;  // content y once released and at rest
    };
    const Case cases[] = {
        {ScrollRect::MovementType::Clamped, false, 200},
        {ScrollRect::MovementType::Elastic, true, 200},
        {ScrollRect::MovementType::Unrestricted, true, 200 - 160},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        content->SetAnchoredPosition({0, 200});
        scroll->StopMovement();
        scroll->movementType = c.type;
        scroll->inertia = false;
        DragUp(-40, 5);  // pulling down: the content's top would leave the view's top
        if (c.pastEdgeWhileDragging) {
            EXPECT_LT(y(), 200);
            if (c.type == ScrollRect::MovementType::Elastic) {
                EXPECT_GT(y(), 200 - 160) << "an elastic edge gives less than the pointer moved";
            }
        } else {
            EXPECT_FLOAT_EQ(y(), 200);
        }
        Release(last);
        Step(40);
        EXPECT_NEAR(y(), c.settled, 0.5f);
    }
}

}  // namespace
