// The sprite button: a release over its collider clicks wherever the press began, and the tint
// follows the hover state.
#include <gtest/gtest.h>

#include "Components/Helper/ButtonSprite.h"
#include "platform/Camera/Camera.h"
#include "platform/Camera/Screen.h"
#include "platform/Input/Input.h"
#include "platform/Physics/Collider.h"
#include "platform/Platform.h"
#include "platform/Presentation/Renderer.h"
#include "support/EngineTest.h"

namespace {

// Plays queued pointer events against a button at the world origin and checks clicks, hover state
// and tint after stepping frames. The camera sits 10 units in front, so the screen centre falls on
// the box collider and a point near the corner misses it. One test repeats the same gestures with
// both camera projections.
class ButtonSpriteTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameObject* cam = GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
        cam->transform()->localPosition = {0, 0, -10};
        camera = cam->AddComponent<Camera>();
        GameObject* g = GameObject::Create("Button");
        sprite = g->AddComponent<SpriteRenderer>();
        BoxCollider* box = g->AddComponent<BoxCollider>();
        box->size = {2, 2, 0.2f};
        button = g->AddComponent<ButtonSprite>();
        button->targetGraphic = sprite;
        button->boxCollider = box;
        button->normalColor = Color::white;
        // White against black makes the red channel a direct measure of how far the tint has
        // moved.
        button->hoverColor = {0, 0, 0, 1};
        button->onClick.AddListener(this, [this] { ++clicks; });
        // Computed after the base setup, because it depends on the current screen size.
        on = {Screen::width() / 2.0f, Screen::height() / 2.0f};
    }
    Camera* camera = nullptr;
    SpriteRenderer* sprite = nullptr;
    ButtonSprite* button = nullptr;
    int clicks = 0;
    Vector2 on, off{20, 20};
};

TEST_F(ButtonSpriteTest, AReleaseOverTheColliderClicksWhereverThePressBegan) {
    for (bool perspective : {false, true}) {
        camera->orthographic = !perspective;
        clicks = 0;
        Step(1);
        InputQueue::PointerDown(0, on);
        Step(2);
        EXPECT_TRUE(button->isHovered);
        EXPECT_LT(sprite->color.r, 1) << "tinting towards the hover colour";
        // The move is queued before the release so that both take effect in one frame, with the
        // pointer already off the button.
        InputQueue::PointerMove(off);
        InputQueue::PointerUp(0, off);
        Step(1);
        EXPECT_EQ(clicks, 0) << "released elsewhere";
        EXPECT_FALSE(button->isHovered);
        // The tint eases back over several frames, unlike the hover flag, which has cleared after
        // one.
        Step(8);
        EXPECT_NEAR(sprite->color.r, 1, 1e-3f) << "back to the normal colour";
        InputQueue::PointerDown(0, off);
        Step(1);
        InputQueue::PointerMove(on);
        InputQueue::PointerUp(0, on);
        Step(1);
        EXPECT_EQ(clicks, 1) << (perspective ? "perspective" : "orthographic");
    }
}

}  // namespace
