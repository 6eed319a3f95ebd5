// A board scene from data: the camera, colliders on named layers and masks read by name, picked
// through screen points the way a touch does.
#include <gtest/gtest.h>

#include "platform/Camera/Camera.h"
#include "platform/Core/SceneObjects.h"
#include "platform/Core/Transform.h"
#include "platform/Math/MathTestUtil.h"
#include "platform/Physics/Physics.h"
#include "platform/Runtime/Engine.h"
#include "platform/Scene/TypeRegistry.h"
#include "support/EngineTest.h"

namespace {

using mathtest::Near;

class MaskHolder : public Component {
public:
    LayerMask pinMask;
    LayerMask groundMask;
    LayerMask everything;
};

const RegisterComponent<MaskHolder> maskHolderType("TestMaskHolder", 0, [](auto& t) {
    t.Field("pinMask", &MaskHolder::pinMask);
    t.Field("groundMask", &MaskHolder::groundMask);
    t.Field("everything", &MaskHolder::everything);
});

class CameraPickingSceneTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        UseTempAssets();
        WriteAsset("build.json", R"({"scenes": ["Assets/Scenes/Board.json"]})");
        Restart();
        // The game names its layers after Init; the scene's masks are read after that.
        LayerMask::SetLayerName(8, "Pin");
        LayerMask::SetLayerName(9, "Ground");
        LayerMask::SetLayerName(10, "Circle");
    }
    void WriteBoard() {
        WriteAsset("Scenes/Board.json", R"({"objects": [
            {"name": "Touch Camera", "tag": "MainCamera", "position": [0, 20, 0],
             "rotation": [90, 0, 0],
             "components": [{"type": "Camera", "orthographic": true, "orthographicSize": 8,
                             "nearClipPlane": 1, "depth": 2, "cullingMask": 768}]},
            {"name": "Ground", "layer": 9, "position": [0, -0.5, 0],
             "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]},
            {"name": "Slot", "layer": 10, "position": [2, 0, 3],
             "components": [{"type": "CapsuleCollider", "radius": 0.6, "height": 0.1,
                             "isTrigger": true}]},
            {"name": "Pin", "layer": 8, "position": [2, 1, 3], "scale": [2, 2, 2],
             "components": [{"type": "SphereCollider", "radius": 0.25, "center": [0, 0.5, 0]}]},
            {"name": "Controller", "components": [{"type": "TestMaskHolder",
             "pinMask": ["Pin"], "groundMask": ["Ground"], "everything": 4294967295}]}]})");
    }
};

TEST_F(CameraPickingSceneTest, TouchPicksThePinThenFollowsTheGround) {
    WriteBoard();
    ASSERT_TRUE(Engine::LoadFirstScene());
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->name(), "Touch Camera");
    EXPECT_TRUE(cam->orthographic);
    EXPECT_FLOAT_EQ(cam->orthographicSize, 8);
    EXPECT_FLOAT_EQ(cam->depth, 2);
    EXPECT_EQ(cam->cullingMask, 768);
    auto* masks = FindGameObject("Controller")->GetComponent<MaskHolder>();
    EXPECT_EQ(masks->pinMask, 1 << 8);
    EXPECT_EQ(masks->groundMask, 1 << 9);
    EXPECT_EQ(masks->everything, ~0);

    auto* pin = FindGameObject("Pin")->GetComponent<SphereCollider>();
    ASSERT_NE(pin, nullptr);
    EXPECT_FLOAT_EQ(pin->worldRadius(), 0.5f);
    EXPECT_TRUE(Near(pin->worldCenter(), {2, 2, 3}));
    EXPECT_TRUE(FindGameObject("Slot")->GetComponent<Collider>()->isTrigger);

    // Press where the pin is drawn.
    const Vector3 pinOnScreen = cam->WorldToScreenPoint(pin->worldCenter());
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(cam->ScreenPointToRay(pinOnScreen), hit, 100, masks->pinMask));
    EXPECT_EQ(hit.gameObject()->name(), "Pin");
    EXPECT_NEAR(hit.distance, 20 - 1 - 2.5f, 1e-4f) << "from the near plane to the pin's top";

    // Drag: the ground point under the pointer, one unit right of and below the pin.
    // 120 pixels to the unit: 16 units over 1920 pixels.
    const Vector3 pointer = pinOnScreen + Vector3(120, -120, 0);
    ASSERT_TRUE(Physics::Raycast(cam->ScreenPointToRay(pointer), hit, 100, masks->groundMask));
    EXPECT_EQ(hit.gameObject()->name(), "Ground");
    EXPECT_TRUE(Near(hit.point, {3, 0, 2}));
    EXPECT_TRUE(Near(hit.normal, Vector3::up));

    // Straight down from the pin finds the slot under it, on the slot layer only.
    const int circles = LayerMask::GetMask("Circle");
    ASSERT_TRUE(Physics::Raycast(Vector3(2, 1, 3), Vector3::down, hit, 100, circles));
    EXPECT_EQ(hit.gameObject()->name(), "Slot");
    EXPECT_NEAR(hit.distance, 0.4f, 1e-4f);
    EXPECT_FALSE(Physics::Raycast(Vector3(2, 1, 3), Vector3::down, hit, 100, circles,
                                  QueryTriggerInteraction::Ignore));

    // Everything along the centre ray, nearest first: the pin is not under the centre.
    const auto all =
        Physics::RaycastAll(cam->ScreenPointToRay({540, 960, 0}), 100, Physics::AllLayers);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].gameObject()->name(), "Ground");
}

TEST_F(CameraPickingSceneTest, UnknownLayerNameInAMaskIsADataError) {
    WriteAsset("Scenes/Board.json", R"({"objects": [{"name": "Controller",
        "components": [{"type": "TestMaskHolder", "pinMask": ["Pins"]}]}]})");
    EXPECT_FALSE(Engine::LoadFirstScene());
    EXPECT_TRUE(Logged("unknown layer 'Pins'"));
}

}  // namespace
