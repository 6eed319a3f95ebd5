// The shipped main scene frames each level's slot set on phone shapes from 3:4 to 9:21: every
// slot inside the screen's margins and above the banner strip, both cameras alike, so a touch on
// a slot as drawn picks that slot.
#include <gtest/gtest.h>

#include <algorithm>

#include "Controller/CameraController.h"
#include "Controller/Controller.h"
#include "Controller/RopeController.h"
#include "Views/CirclePointView.h"
#include "platform/Camera/Camera.h"
#include "platform/Camera/Screen.h"
#include "platform/Physics/Collider.h"
#include "platform/Physics/Physics.h"
#include "platform/Platform.h"
#include "support/EngineTest.h"

namespace {

// Runs one framing check for each pair of screen shape and level. Resolution and stored level are
// set before the scene loads, and a few frames pass before anything is measured. The collider
// bounds of the slots are then projected to pixels, and their common extent is compared with the
// margins, the banner and the header. Points projected by the main camera are sent back as rays
// through the touch camera to show that the two agree.
struct Shape {
    int width, height;
    int level;
    int columns;
};

class CameraControllerTest : public EngineTest, public ::testing::WithParamInterface<Shape> {};

TEST_P(CameraControllerTest, FramesTheSlotSetWithBothCameras) {
    const Shape s = GetParam();
    Screen::SetResolution(s.width, s.height);
    PlayerPrefs::SetInt("Level", s.level);
    ASSERT_TRUE(Engine::LoadFirstScene());
    Step(5, 0.02f);
    ASSERT_TRUE(Controller::self);
    Cam::CameraController& cameras = *Controller::self->cameraController;
    Camera* main = cameras.mainCamera.get();
    Camera* touch = cameras.touchCamera.get();
    // The two must be separate objects, or the comparisons below would hold a camera against
    // itself.
    ASSERT_NE(main, touch);
    EXPECT_FLOAT_EQ(main->orthographicSize, touch->orthographicSize);
    EXPECT_EQ(main->transform()->position(), touch->transform()->position());
    const Vector3 framed = main->transform()->position();
    Step(3, 0.02f);
    EXPECT_EQ(main->transform()->position(), framed) << "refitting a steady view moves nothing";

    const auto& slots = RopeController::instance->circlePointViews;
    ASSERT_FALSE(slots.empty());
    // The minima start far too high and the maxima far too low, so the first projected corner
    // replaces all four.
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f, columns = 0;
    std::vector<float> xs;
    const int slotMask = LayerMask::GetMask("Slot");
    for (const auto& slot : slots) {
        const Bounds b = slot->GetComponent<Collider>()->bounds();
        // Taking minimum and maximum over both corners makes it irrelevant which of them lands
        // further left or lower on the screen.
        for (const Vector3& p : {b.min(), b.max()}) {
            const Vector3 screen = touch->WorldToScreenPoint(p);
            x0 = std::min(x0, screen.x);
            x1 = std::max(x1, screen.x);
            y0 = std::min(y0, screen.y);
            y1 = std::max(y1, screen.y);
        }
        // Touched where the main camera draws it, the slot is what the touch camera's ray hits.
        const Vector3 drawn = main->WorldToScreenPoint(slot->transform()->position());
        RaycastHit hit;
        // The mask limits the ray to the Slot layer, so a collider of another layer in front of
        // the slot cannot take the hit.
        ASSERT_TRUE(Physics::Raycast(touch->ScreenPointToRay(drawn), hit, 100, slotMask));
        EXPECT_EQ(hit.gameObject(), slot->gameObject());
        const float x = slot->transform()->position().x;
        // Slots whose x differs by less than 0.01 share a column: 1.000 and 1.004 count once,
        // 1.000 and 1.500 twice.
        if (std::none_of(xs.begin(), xs.end(), [x](float o) { return std::abs(o - x) < 0.01f; }))
            xs.push_back(x);
    }
    columns = static_cast<float>(xs.size());
    EXPECT_EQ(columns, s.columns);
    const float w = static_cast<float>(s.width), h = static_cast<float>(s.height);
    // The margin is a share of the shorter side and is the same on all edges; at 720 by 1600 it is
    // taken from 720.
    const float margin = Cam::CameraController::kFrameMargin * std::min(w, h);
    const float banner = Cam::CameraController::BannerStripPixels();
    EXPECT_GT(banner, 0.07f * std::min(w, h)) << "a strip a banner fits in";
    EXPECT_GE(x0, margin - 0.1f);
    EXPECT_LE(x1, w - margin + 0.1f);
    EXPECT_GE(y0, margin + banner - 0.1f) << "clear of the banner strip";
    const float header = Cam::CameraController::HeaderStripPixels();
    EXPECT_LE(y1, h - margin - header + 0.1f) << "clear of the level header";
    // One direction has to be filled, the other may have room to spare: either the width between
    // the margins or the height left after margins, banner and header. The limits above alone
    // would also accept a set drawn far too small.
    EXPECT_TRUE(std::abs(x1 - x0 - (w - 2 * margin)) < 0.1f ||
                std::abs(y1 - y0 - (h - 2 * margin - banner - header)) < 0.1f)
        << "the set is as large as the screen allows";
}

// Level 0 has four columns, levels 4 and 9 have six. 768 by 1024 is the widest shape at 3:4, and
// 1080 by 2520 the narrowest at 9:21.
INSTANTIATE_TEST_SUITE_P(PhoneShapes, CameraControllerTest,
                         ::testing::Values(Shape{540, 960, 0, 4}, Shape{720, 1600, 0, 4},
                                           Shape{1170, 2532, 0, 4}, Shape{768, 1024, 0, 4},
                                           Shape{540, 960, 9, 6}, Shape{720, 1600, 9, 6},
                                           Shape{1170, 2532, 9, 6}, Shape{768, 1024, 9, 6},
                                           Shape{1080, 2520, 9, 6}, Shape{720, 1600, 4, 6}));

}  // namespace
