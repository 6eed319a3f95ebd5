// A world box framed by an orthographic camera on phone shapes from 3:4 to 9:21: inside the
// free part of the screen, as large as it can be, centred in it; the camera keeps its height.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/Camera/Camera.h"
#include "platform/Camera/Screen.h"
#include "platform/Camera/ViewFit.h"
#include "platform/Core/Transform.h"
#include "support/EngineTest.h"

namespace {

// Screen size in pixels and a box in world units. The camera looks straight down, so the box's x
// and z spans fill the screen and its y span lies along the view.
struct FitCase {
    int width, height;
    Vector3 boxCentre, boxSize;
};

// Deriving from both bases lets plain and parameterized tests share the fixture. GetParam may only
// be called from the TEST_P ones.
class ViewFitTest : public EngineTest, public ::testing::WithParamInterface<FitCase> {
protected:
    static Camera* BoardCamera() {
        GameObject* g = GameObject::Create("Board Camera");
        // Off the origin in x and z, so the fit has to move the camera as well as size it.
        g->transform()->SetPosition({0.3f, 20, -0.4f});
        g->transform()->SetEulerAngles({90, 0, 0});
        auto* cam = g->AddComponent<Camera>();
        cam->orthographic = true;
        cam->orthographicSize = 6.4f;
        return cam;
    }
};

TEST_P(ViewFitTest, TheBoxFillsTheFreePartOfTheScreen) {
    const FitCase c = GetParam();
    Screen::SetResolution(c.width, c.height);
    Camera* camera = BoardCamera();
    const float margin = 0.06f * static_cast<float>(std::min(c.width, c.height));
    // One edge gets 90 pixels more than the others, which puts the middle of the free part 45
    // pixels off the screen's middle. A fit centred on the whole screen would fail.
    const ScreenInsets insets{margin, margin, margin + 90, margin};
    const Bounds box(c.boxCentre, c.boxSize);
    ViewFit fit;
    ASSERT_TRUE(ViewFit::Compute(*camera, box, insets, fit));
    // Compute only fills in the fit; the camera changes here. The corners below are projected
    // through the changed camera, so the test measures the real picture.
    fit.ApplyTo(*camera);
    EXPECT_FLOAT_EQ(camera->transform()->position().y, 20) << "the height is kept";

    // The ranges start inside out, so the first corner sets all four limits.
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
    // The three bits of the corner number pick the signs of x, y and z: corner 5 is binary 101,
    // which gives +x, -y, +z.
    for (int corner = 0; corner < 8; ++corner) {
        const Vector3 e = box.extents;
        const Vector3 s = camera->WorldToScreenPoint(box.center + Vector3(corner & 1 ? e.x : -e.x,
                                                                          corner & 2 ? e.y : -e.y,
                                                                          corner & 4 ? e.z : -e.z));
        x0 = std::min(x0, s.x);
        x1 = std::max(x1, s.x);
        y0 = std::min(y0, s.y);
        y1 = std::max(y1, s.y);
    }
    const float w = static_cast<float>(c.width), h = static_cast<float>(c.height);
    constexpr float kEps = 0.05f;
    EXPECT_GE(x0, insets.left - kEps);
    EXPECT_LE(x1, w - insets.right + kEps);
    EXPECT_GE(y0, insets.bottom - kEps) << "above the bottom strip";
    EXPECT_LE(y1, h - insets.top + kEps);
    // Both axes share one scale, so the tighter one decides. At 540 x 960 the margin is 32.4,
    // leaving 475.2 by 805.2 pixels for 6.9 by 9.3 units: 68.9 pixels per unit across against 86.6
    // up, so the width fills. At 768 x 1024 it is 97.9 against 90.5, so the height does.
    const bool fillsWidth = std::abs((x1 - x0) - (w - insets.left - insets.right)) < kEps;
    const bool fillsHeight = std::abs((y1 - y0) - (h - insets.bottom - insets.top)) < kEps;
    EXPECT_TRUE(fillsWidth || fillsHeight) << "as large as the tighter side allows";
    EXPECT_NEAR((x0 + x1) / 2, (insets.left + w - insets.right) / 2, kEps) << "centred";
    EXPECT_NEAR((y0 + y1) / 2, (insets.bottom + h - insets.top) / 2, kEps) << "centred";
}

// The slot sets of 4 x 6 and 6 x 8 slots, 1.2 apart, on screens from 3:4 to 9:21.
INSTANTIATE_TEST_SUITE_P(PhoneShapes, ViewFitTest,
                         ::testing::Values(FitCase{540, 960, {0, 0, -0.6f}, {6.9f, 0.9f, 9.3f}},
                                           FitCase{720, 1600, {0, 0, -0.6f}, {6.9f, 0.9f, 9.3f}},
                                           FitCase{1170, 2532, {0, 0, -0.6f}, {6.9f, 0.9f, 9.3f}},
                                           FitCase{768, 1024, {0, 0, -0.6f}, {6.9f, 0.9f, 9.3f}},
                                           FitCase{1080, 2520, {0, 0, -0.6f}, {6.9f, 0.9f, 9.3f}},
                                           FitCase{540, 960, {0, 0, -0.6f}, {4.5f, 0.9f, 6.9f}},
                                           FitCase{768, 1024, {2, 0.5f, 1}, {4.5f, 0.9f, 6.9f}},
                                           FitCase{1170, 2532, {-1, 0, 3}, {4.5f, 0.1f, 6.9f}}));

TEST_F(ViewFitTest, RefittingASteadyViewChangesNothing) {
    Screen::SetResolution(720, 1600);
    Camera* camera = BoardCamera();
    const Bounds box({0.1f, 0, -0.6f}, {6.9f, 0.9f, 9.3f});
    const ScreenInsets insets{43, 43, 150, 43};
    ViewFit fit;
    ASSERT_TRUE(ViewFit::Compute(*camera, box, insets, fit));
    fit.ApplyTo(*camera);
    const Vector3 position = camera->transform()->position();
    const float size = camera->orthographicSize;
    for (int frame = 0; frame < 20; ++frame) {
        // Each pass starts from the camera the previous fit left behind. If refitting shifted it
        // by even a rounding step, a view fitted every frame could drift, so no tolerance is
        // given.
        ASSERT_TRUE(ViewFit::Compute(*camera, box, insets, fit));
        fit.ApplyTo(*camera);
        ASSERT_EQ(camera->transform()->position(), position) << "to the bit, frame " << frame;
        ASSERT_EQ(camera->orthographicSize, size);
    }
}

TEST_F(ViewFitTest, RefusesWhatItCannotFit) {
    Screen::SetResolution(540, 960);
    Camera* camera = BoardCamera();
    const Bounds box(Vector3::zero, {6, 1, 8});
    ViewFit fit;
    // A size no real fit would have; the last check uses it to show that none of the refused calls
    // wrote to the result.
    fit.orthographicSize = -1;
    // Insets of 300 + 300 pixels exceed the 540 pixel width.
    EXPECT_FALSE(ViewFit::Compute(*camera, box, {300, 300, 0, 0}, fit)) << "no room left";
    // Without insets there is plenty of room, so the empty box alone causes the refusal.
    EXPECT_FALSE(ViewFit::Compute(*camera, Bounds(Vector3::zero, Vector3::zero), {}, fit))
        << "nothing to frame";
    camera->orthographic = false;
    EXPECT_FALSE(ViewFit::Compute(*camera, box, {}, fit)) << "perspective";
    EXPECT_FLOAT_EQ(fit.orthographicSize, -1) << "untouched";
}

}  // namespace
