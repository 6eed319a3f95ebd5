// Handing a drag on: a horizontal strip inside a vertical list passes vertical drags to the
// list for the whole drag and keeps horizontal ones.
#include <gtest/gtest.h>

#include "Components/Helper/ScrollRectSnap/ScrollRectExtended.h"
#include "platform/UI/UITestSupport.h"

namespace {

// Builds a vertical list whose content holds a horizontal strip, then drives a simulated pointer
// over the strip. The first move past the drag threshold begins the drag and settles which view
// owns it; later moves only scroll that view. Each test reads the drag flags and content offsets
// while the pointer is still down, since Drag doesn't release it.
class ScrollRectExtendedTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        RectTransform* canvas = MakeCanvas("Canvas");
        MakeEventSystem();
        RectTransform* list = MakeRect(canvas, "List", {}, {1080, 1920}, false);
        listContent = MakeRect(list, "List Content", {}, {1080, 4000}, false);
        outer = list->gameObject()->AddComponent<ScrollRect>();
        outer->content = listContent;
        outer->horizontal = false;
        // Unrestricted movement without inertia keeps the content exactly where the pointer takes
        // it, so offsets can be compared with plain pointer distances.
        outer->movementType = ScrollRect::MovementType::Unrestricted;
        outer->inertia = false;

        RectTransform* strip = MakeRect(listContent, "Strip", {}, {1080, 300});
        stripContent = MakeRect(strip, "Strip Content", {}, {3000, 300}, false);
        inner = strip->gameObject()->AddComponent<ScrollRectExtended>();
        inner->content = stripContent;
        inner->vertical = false;
        inner->movementType = ScrollRect::MovementType::Unrestricted;
        inner->inertia = false;
    }
    // Needs at least one point, as front() is read unchecked. The pointer is left down at the last
    // point, and a test that wants the end of the drag calls Release itself.
    void Drag(std::vector<Vector2> path) {
        Press(path.front());
        for (size_t i = 1; i < path.size(); ++i) MoveTo(path[i]);
    }

    ScrollRect* outer = nullptr;
    ScrollRectExtended* inner = nullptr;
    RectTransform* listContent = nullptr;
    RectTransform* stripContent = nullptr;
};

TEST_F(ScrollRectExtendedTest, AVerticalDragOnTheStripScrollsTheListForTheWholeDrag) {
    // The first move is straight down, which hands the drag to the list. The list then moves by
    // 650 - 900 = -250; the 60 units sideways come too late to change the owner.
    Drag({{540, 960}, {540, 900}, {540, 700}, {600, 650}});
    EXPECT_TRUE(inner->routeToParent);
    EXPECT_TRUE(outer->isDragging());
    EXPECT_FALSE(inner->isDragging());
    EXPECT_FLOAT_EQ(listContent->anchoredPosition().y, -250) << "from the drag's start at 900";
    EXPECT_EQ(stripContent->anchoredPosition(), Vector2(0, 0))
        << "a sideways turn mid-drag stays with the list";
    Release({600, 650});
    EXPECT_FALSE(inner->routeToParent);
    EXPECT_FALSE(outer->isDragging()) << "the end reached the list too";
}

TEST_F(ScrollRectExtendedTest, ASidewaysDragStaysWithTheStrip) {
    Drag({{540, 960}, {480, 960}, {300, 940}});
    EXPECT_FALSE(inner->routeToParent);
    EXPECT_TRUE(inner->isDragging());
    EXPECT_FALSE(outer->isDragging());
    // Measured from where the drag began: 300 - 480 = -180. The 20 units down are dropped because
    // the strip doesn't scroll vertically.
    EXPECT_FLOAT_EQ(stripContent->anchoredPosition().x, -180);
    EXPECT_FLOAT_EQ(stripContent->anchoredPosition().y, 0);
    EXPECT_FLOAT_EQ(listContent->anchoredPosition().y, 0);
    Release({300, 940});
    EXPECT_FALSE(inner->isDragging());
}

TEST_F(ScrollRectExtendedTest, AViewThatScrollsBothWaysKeepsEveryDrag) {
    // With both axes on, the strip can use a vertical drag itself, so the same downward start is
    // no longer handed on and moves it by 800 - 900 = -100.
    inner->vertical = true;
    Drag({{540, 960}, {540, 900}, {540, 800}});
    EXPECT_FALSE(inner->routeToParent);
    EXPECT_FLOAT_EQ(stripContent->anchoredPosition().y, -100);
    EXPECT_FLOAT_EQ(listContent->anchoredPosition().y, 0);
}

}  // namespace
