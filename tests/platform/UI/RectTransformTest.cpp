// Rect transform maths: anchors, pivot, offsets, scale, parent resizes, the root canvas and the
// text vertex stream that mesh effects rewrite.
#include <gtest/gtest.h>

#include "UITestSupport.h"
#include "platform/Camera/Screen.h"

namespace {

// The tolerance is absolute, a thousandth of a pixel, which absorbs float rounding from chained
// anchors and scales.
void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.width, expected.width, 1e-3f);
    EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

// Inputs first, then the expected results. offsetMin runs from the anchorMin point to the rect's
// lower-left corner, offsetMax from the anchorMax point to its upper-right. In the centre case the
// anchor is at (540, 960) and the pivot at (550, 980), so the 50 x 30 rect starts at (525, 965)
// and offsetMin is (-15, 5).
struct AnchorCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, position, sizeDelta;
    Rect screen;  // pixels; the parent spans (440, 910)..(640, 1010)
    Vector2 offsetMin, offsetMax;
};

class UIRectTransformTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        canvas = MakeCanvas("Canvas");
        parent = MakeRect(canvas, "Parent", {0, 0}, {200, 100});
    }
    // Size and position are written last, after the anchors and pivot they are measured against,
    // so they read back as the case gives them.
    RectTransform* Child(const AnchorCase& c) {
        auto* rt = MakeRect(parent, "Child", {}, {});
        rt->SetAnchorMin(c.anchorMin);
        rt->SetAnchorMax(c.anchorMax);
        rt->SetPivot(c.pivot);
        rt->SetSizeDelta(c.sizeDelta);
        rt->SetAnchoredPosition(c.position);
        return rt;
    }
    RectTransform* canvas = nullptr;
    RectTransform* parent = nullptr;
};

const AnchorCase kAnchorCases[] = {
    {"centre point",
     {.5f, .5f},
     {.5f, .5f},
     {.5f, .5f},
     {10, 20},
     {50, 30},
     {525, 965, 50, 30},
     {-15, 5},
     {35, 35}},
    {"lower-left corner",
     {0, 0},
     {0, 0},
     {0, 0},
     {5, 5},
     {20, 10},
     {445, 915, 20, 10},
     {5, 5},
     {25, 15}},
    {"upper-right corner",
     {1, 1},
     {1, 1},
     {1, 1},
     {-5, -5},
     {20, 10},
     {615, 995, 20, 10},
     {-25, -15},
     {-5, -5}},
    {"stretched both ways",
     {0, 0},
     {1, 1},
     {.5f, .5f},
     {0, 0},
     {-20, -10},
     {450, 915, 180, 90},
     {10, 5},
     {-10, -5}},
    {"stretched across, left pivot",
     {0, .5f},
     {1, .5f},
     {0, .5f},
     {10, 0},
     {-20, 40},
     {450, 940, 180, 40},
     {10, -20},
     {-10, 20}},
};

TEST_F(UIRectTransformTest, AnchorsAndPivotPlaceTheRectAndItsOffsets) {
    for (const AnchorCase& c : kAnchorCases) {
        SCOPED_TRACE(c.name);
        RectTransform* rt = Child(c);
        ExpectRect(rt->screenRect(), c.screen);
        EXPECT_EQ(rt->offsetMin(), c.offsetMin);
        EXPECT_EQ(rt->offsetMax(), c.offsetMax);
        // rect() is relative to the pivot.
        const Rect local = rt->rect();
        // With a centre pivot and a width of 50, local x runs from -25 to 25.
        EXPECT_FLOAT_EQ(local.x, -c.pivot.x * c.screen.width);
        EXPECT_FLOAT_EQ(local.y, -c.pivot.y * c.screen.height);
        // Offsets written back give the same rect.
        rt->SetOffsetMin({});
        // Zeroing both offsets first collapses the rect onto its anchors, so the next two writes
        // have to restore it by themselves. Between them the size may be negative: in the centre
        // case it is (15, -5).
        rt->SetOffsetMax({});
        rt->SetOffsetMin(c.offsetMin);
        rt->SetOffsetMax(c.offsetMax);
        ExpectRect(rt->screenRect(), c.screen);
        // The position has to be recovered from the offsets: in the centre case -15 + 0.5 * 50 =
        // 10 and 5 + 0.5 * 30 = 20.
        EXPECT_EQ(rt->anchoredPosition(), c.position);
        DestroyImmediate(rt->gameObject());
    }
}

TEST_F(UIRectTransformTest, ChildrenFollowAParentResizeByTheirAnchors) {
    RectTransform* corner = Child(kAnchorCases[1]);
    RectTransform* stretched = Child(kAnchorCases[3]);
    parent->SetSizeDelta({400, 100});  // now spans (340, 910)..(740, 1010)
    // The corner keeps its distance of 5 from the parent's left edge, which moved from 440 to 340.
    ExpectRect(corner->screenRect(), {345, 915, 20, 10});
    // The width is the anchor span plus sizeDelta, 400 - 20 = 380, centred on 540.
    ExpectRect(stretched->screenRect(), {350, 915, 380, 90});
    EXPECT_EQ(corner->anchoredPosition(), Vector2(5, 5)) << "anchored values are the truth";

    stretched->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 50);
    // The size asked for is absolute, so sizeDelta has to make up for the anchor span: 50 - 400 =
    // -350. The centre pivot stays at x 540, which puts the left edge at 515.
    EXPECT_FLOAT_EQ(stretched->sizeDelta().x, -350);
    ExpectRect(stretched->screenRect(), {515, 915, 50, 90});
}

TEST_F(UIRectTransformTest, ScaleTurnsAroundThePivotAndLocalWritesAreTakenOver) {
    RectTransform* corner = Child(kAnchorCases[1]);
    // The pivot is the lower-left corner, so doubling the scale leaves (445, 915) in place and the
    // rect grows right and up.
    corner->localScale = {2, 2, 1};
    ExpectRect(corner->screenRect(), {445, 915, 40, 20});

    // localPosition counts from the parent's pivot, here its centre. The corner anchor lies at
    // (-100, -50) from there, so (-90, -40) becomes an anchored (10, 10).
    corner->localPosition = Vector3(-90, -40, 0);  // parent-local: 10 right of and above its corner
    EXPECT_EQ(corner->anchoredPosition(), Vector2(10, 10));
    parent->SetSizeDelta({400, 100});
    // The parent's corner is now at (340, 910), so the anchored (10, 10) lands on (350, 920). Had
    // the local value been kept instead, x would be 540 - 90 = 450.
    SCOPED_TRACE("the write stays anchored");
    ExpectRect(corner->screenRect(), {350, 920, 40, 20});
}

TEST_F(UIRectTransformTest, TheRootCanvasCoversTheScreenAtItsScale) {
    ExpectRect(canvas->screenRect(), {0, 0, 1080, 1920});
    ExpectRect(canvas->rect(), {-540, -960, 1080, 1920});

    struct ScaleCase {
        Vector2 screen, reference;
        float match, scale;
    };
    // Match 0 takes the width ratio and match 1 the height ratio. For 2160 x 1920 over 1080 x 1920
    // these are 2 and 1, and halfway gives 2^0.5 * 1^0.5 = 1.414, not the plain average of 1.5.
    const ScaleCase cases[] = {
        {{1080, 1920}, {540, 960}, 0, 2},
        {{2160, 1920}, {1080, 1920}, 0, 2},
        {{2160, 1920}, {1080, 1920}, 1, 1},
        {{2160, 1920}, {1080, 1920}, 0.5f, 1.41421356f},
    };
    auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(c.match);
        Screen::SetResolution(static_cast<int>(c.screen.x), static_cast<int>(c.screen.y));
        scaler->referenceResolution = c.reference;
        scaler->matchWidthOrHeight = c.match;
        // No frame is stepped after the writes above, so the scale has to follow the current
        // screen and scaler values when it is asked for.
        EXPECT_NEAR(canvas->GetComponent<Canvas>()->effectiveScaleFactor(), c.scale, 1e-4f);
        ExpectRect(canvas->screenRect(), {0, 0, c.screen.x, c.screen.y});
        // Canvas units grow with the scale while the canvas itself still covers the screen: 200
        // units at scale 2 are 400 pixels.
        EXPECT_NEAR(parent->screenRect().width, 200 * c.scale, 1e-3f);
        EXPECT_NEAR(parent->screenRect().center().x, c.screen.x / 2, 1e-3f);
    }
}

TEST_F(UIRectTransformTest, TextMakesOneQuadPerGlyphAlignedInItsRect) {
    RectTransform* rt = MakeRect(parent, "Label", {}, {200, 100}, false);
    Text* text = rt->gameObject()->AddComponent<Text>();
    text->text = "AB C\nD";
    text->fontSize = 20;  // cells 10 wide, lines 20 high
    auto mesh = text->GetMesh();
    // Vertices come six to a quad in glyph order, so glyph n starts at index 6 * n, counting drawn
    // glyphs.
    ASSERT_EQ(mesh.size(), 4u * 6u) << "the space makes no quad";
    EXPECT_EQ(mesh[0].position, Vector3(-100, 30, 0)) << "A, lower-left corner, upper-left aligned";
    EXPECT_EQ(mesh[12].position, Vector3(-70, 30, 0)) << "C, after the space's cell";
    EXPECT_EQ(mesh[18].position, Vector3(-100, 10, 0)) << "D, second line";

    text->alignment = TextAnchor::MiddleCenter;
    mesh = text->GetMesh();
    // The first line is four cells, 40 wide, and starts at -20. Two lines are 40 high, so the
    // block spans y 20 to -20 and the first line's bottom is at 0. D is 10 wide and centred
    // separately, from -5.
    EXPECT_EQ(mesh[0].position, Vector3(-20, 0, 0));
    EXPECT_EQ(mesh[18].position, Vector3(-5, -20, 0));
    EXPECT_FLOAT_EQ(text->LayoutPreferred(0), 40);
    EXPECT_FLOAT_EQ(text->LayoutPreferred(1), 40);
}

TEST_F(UIRectTransformTest, MeshEffectsRewriteTheStreamOnlyWhileEnabled) {
    RectTransform* rt = MakeRect(parent, "Label", {}, {200, 100}, false);
    Text* text = rt->gameObject()->AddComponent<Text>();
    text->text = "A";
    text->fontSize = 20;
    text->color = Color(1, 1, 1, 0.5f);
    auto* shadow = rt->gameObject()->AddComponent<Shadow>();
    shadow->effectColor = Color(0, 0, 0, 0.8f);
    shadow->effectDistance = {3, -3};

    auto mesh = text->GetMesh();
    ASSERT_EQ(mesh.size(), 12u);
    // The glyph's corner (-100, 30) moved by the effect distance (3, -3).
    EXPECT_EQ(mesh[0].position, Vector3(-97, 27, 0)) << "the shadow copy comes first";
    EXPECT_FLOAT_EQ(mesh[0].color.a, 0.4f) << "effect alpha times the glyph's alpha";
    EXPECT_EQ(mesh[6].position, Vector3(-100, 30, 0)) << "the glyph draws last, on top";
    EXPECT_EQ(mesh[6].color, text->color);

    shadow->setEnabled(false);
    EXPECT_EQ(text->GetMesh().size(), 6u);
}

}  // namespace
