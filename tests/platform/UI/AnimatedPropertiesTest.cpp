// Clips on UI elements: "position" keys are anchored positions, so a header keyed to slide in
// from above lands where its anchors put it on every screen shape; "alpha" drives a canvas
// group, or else the graphic's own colour.
#include <gtest/gtest.h>

#include "UITestSupport.h"
#include "platform/Camera/Screen.h"
#include "platform/Presentation/Animation.h"

namespace {

// Plays hand-built clips on a canvas and reads the animated elements part way and at the end. The
// Animation sits on the canvas object and each curve finds its element by the child's name. Both
// clips run 0.5 s, which puts Step(2) half way and a second Step(2) at the end.
class AnimatedPropertiesTest : public UITest {};

TEST_F(AnimatedPropertiesTest, PositionKeysAreAnchoredPositionsOnEveryScreen) {
    for (Vector2 screen : {Vector2(540, 960), Vector2(720, 1600)}) {
        SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y);
        Screen::SetResolution(static_cast<int>(screen.x), static_cast<int>(screen.y));
        RectTransform* canvas = MakeCanvas("Header");
        RectTransform* bar = MakeRect(canvas, "Bar", {0, 0}, {200, 100});
        bar->SetAnchorMin({0.5f, 1});
        bar->SetAnchorMax({0.5f, 1});
        // Anchors and pivot both at the top centre make an anchored y of 0 mean that the bar's top
        // touches the canvas's top, whatever the height.
        bar->SetPivot({0.5f, 1});
        auto* anim = canvas->gameObject()->AddComponent<Animation>();
        AnimationClipInfo show("Show", 0.5f, false);
        AnimationCurveInfo slide;
        slide.path = "Bar";
        slide.property = "position";
        // A key is its time followed by x, y and z: 150 above the anchor at 0 s, down to 0 at 0.5
        // s, so 75 half way. Play applies the first key before any frame runs.
        slide.keys = {{0, 0, 150, 0}, {0.5f, 0, 0, 0}};
        show.curves = {slide};
        anim->clips = {show};
        anim->Play("Show");
        EXPECT_EQ(bar->anchoredPosition(), Vector2(0, 150)) << "above the screen's top";
        Step(2);
        EXPECT_EQ(bar->anchoredPosition(), Vector2(0, 75));
        Step(2);
        EXPECT_EQ(bar->anchoredPosition(), Vector2(0, 0));
        EXPECT_FLOAT_EQ(bar->screenRect().y + bar->screenRect().height, screen.y)
            << "its top on the screen's top edge";
        DestroyImmediate(canvas->gameObject());
    }
}

TEST_F(AnimatedPropertiesTest, AlphaDrivesACanvasGroupElseTheGraphicsColour) {
    RectTransform* canvas = MakeCanvas("Offer");
    RectTransform* box = MakeRect(canvas, "Box", {0, 0}, {300, 300});
    auto* group = box->gameObject()->AddComponent<CanvasGroup>();
    RectTransform* dim = MakeRect(canvas, "Dim", {0, 0}, {1080, 1920});
    auto* anim = canvas->gameObject()->AddComponent<Animation>();
    AnimationClipInfo close("CloseUI", 0.5f, false);
    AnimationCurveInfo fadeBox, fadeDim;
    fadeBox.path = "Box";
    // The two curves share the property name; the CanvasGroup on Box decides where the value goes.
    // Dim has none, so its Image alpha falls from 0.75 through 0.375 to 0.
    fadeBox.property = fadeDim.property = "alpha";
    fadeBox.keys = {{0, 1}, {0.5f, 0}};
    fadeDim.path = "Dim";
    fadeDim.keys = {{0, 0.75f}, {0.5f, 0}};
    close.curves = {fadeBox, fadeDim};
    anim->clips = {close};
    anim->Play("CloseUI");
    Step(2);
    EXPECT_FLOAT_EQ(group->alpha, 0.5f);
    EXPECT_FLOAT_EQ(box->GetComponent<Image>()->color.a, 1) << "the group carries the fade";
    EXPECT_FLOAT_EQ(dim->GetComponent<Image>()->color.a, 0.375f);
    // The effective alpha multiplies the colour's 1 by the group's 0.5.
    EXPECT_FLOAT_EQ(box->GetComponent<Image>()->EffectiveColor().a, 0.5f);
    Step(2);
    EXPECT_FLOAT_EQ(group->alpha, 0);
    EXPECT_FLOAT_EQ(dim->GetComponent<Image>()->color.a, 0);
}

}  // namespace
