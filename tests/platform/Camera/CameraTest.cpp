// Camera maps between screen, viewport and world for both projections, Camera::main and the
// screen size.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/Camera/Camera.h"
#include "platform/Camera/Screen.h"
#include "platform/Core/SceneObjects.h"
#include "platform/Core/Transform.h"
#include "platform/Math/MathTestUtil.h"
#include "platform/Math/Plane.h"
#include "support/EngineTest.h"

namespace {

using mathtest::Near;

// Tests that loop over both projections create and destroy a camera in each pass, so no setting
// carries over from the orthographic pass to the perspective one.
class CameraTest : public EngineTest {
protected:
    // The board camera: 20 units above the ground, looking straight down.
    static Camera* BoardCamera(bool orthographic) {
        GameObject* g = GameObject::Create("Board Camera");
        g->tag = "MainCamera";
        g->transform()->SetPosition({0, 20, 0});
        // A pitch of 90 turns forward from +z to straight down and up from +y to world +z. Screen
        // x and y therefore read as world x and z on the ground.
        g->transform()->SetEulerAngles({90, 0, 0});
        auto* cam = g->AddComponent<Camera>();
        cam->orthographic = orthographic;
        // Half the visible height in world units, so the view spans z from -10 to 10. The field of
        // view below is the vertical angle, 30 degrees to each side of the axis. Both are set
        // whichever projection is in use.
        cam->orthographicSize = 10;
        cam->fieldOfView = 60;
        return cam;
    }
    // Intersects the ray with the plane y = 0. The check is EXPECT because ASSERT only compiles in
    // functions returning void, so a miss is recorded and the function still returns a point.
    static Vector3 OnGround(const Ray& ray) {
        float enter = 0;
        EXPECT_TRUE(Plane(Vector3::up, Vector3::zero).Raycast(ray, enter)) << ray;
        return ray.GetPoint(enter);
    }
};

TEST_F(CameraTest, BoardCameraLooksDownWithScreenUpAlongWorldZ) {
    Camera* cam = BoardCamera(true);
    EXPECT_TRUE(Near(cam->transform()->forward(), Vector3::down));
    EXPECT_TRUE(Near(cam->transform()->up(), Vector3::forward));
    EXPECT_TRUE(Near(cam->transform()->right(), Vector3::right));
}

TEST_F(CameraTest, ScreenPointsLandOnTheGroundPlane) {
    // The expected values below are worked out for this size, so the test stops here if the
    // default differs.
    ASSERT_EQ(Screen::width(), 1080);
    ASSERT_EQ(Screen::height(), 1920);
    const float aspect = 1080.0f / 1920.0f;
    // Half the visible ground: 10 units high for the orthographic camera, 20 tan 30 for the
    // perspective one (both at 20 units height).
    const float perspectiveHalf = 20.0f * std::tan(30.0f * Mathf::Deg2Rad);
    // The centre, three corners and two points inside. {270, 1440} is -0.5 across and 0.5 up from
    // the centre, so the orthographic camera must hit (-0.5 * 10 * 0.5625, 0, 0.5 * 10) =
    // (-2.8125, 0, 5).
    const Vector2 screens[] = {{540, 960}, {0, 0},      {1080, 1920},
                               {0, 1920},  {270, 1440}, {1000, 17}};
    for (bool ortho : {true, false}) {
        Camera* cam = BoardCamera(ortho);
        const float half = ortho ? 10.0f : perspectiveHalf;
        for (Vector2 s : screens) {
            SCOPED_TRACE(std::string(ortho ? "orthographic" : "perspective") + " at " +
                         std::to_string(s.x) + ", " + std::to_string(s.y));
            const Vector3 expected((s.x / 1080.0f * 2 - 1) * half * aspect, 0,
                                   (s.y / 1920.0f * 2 - 1) * half);
            const Ray ray = cam->ScreenPointToRay({s.x, s.y, 0});
            EXPECT_TRUE(Near(OnGround(ray), expected));
            // The z of 20 is depth along forward, which is the camera's height for every ground
            // point. Distance along the ray would differ, since perspective rays towards the
            // corners are longer than 20.
            EXPECT_TRUE(Near(cam->ScreenToWorldPoint({s.x, s.y, 20}), expected));
            EXPECT_NEAR(ray.origin.y, 20 - cam->nearClipPlane, 1e-4f) << "starts on the near plane";
            // One unit is 96 pixels in the orthographic view (1920 / 20), so small world errors
            // grow on the way back and the tolerance, in pixels, is wider.
            const Vector3 back = cam->WorldToScreenPoint(expected);
            EXPECT_TRUE(Near(back, {s.x, s.y, 20}, 1e-2f)) << "pixels back, depth 20";
        }
        DestroyImmediate(cam->gameObject());
    }
}

TEST_F(CameraTest, CentreRayGoesAlongForwardAndOrthographicRaysAreParallel) {
    for (bool ortho : {true, false}) {
        SCOPED_TRACE(ortho ? "orthographic" : "perspective");
        GameObject* g = GameObject::Create("cam");
        // A position and rotation off every axis, so a map that only works for a camera looking
        // straight down fails here.
        g->transform()->SetPosition({3, -2, 7});
        g->transform()->SetEulerAngles({25, 130, -10});
        auto* cam = g->AddComponent<Camera>();
        cam->orthographic = ortho;
        const Vector3 forward = g->transform()->forward();
        const Ray centre = cam->ScreenPointToRay({540, 960, 0});
        EXPECT_TRUE(Near(centre.direction, forward));
        // Rays start on the near plane, not at the camera. 0.3 is the default near distance, as
        // this test sets none.
        EXPECT_TRUE(Near(centre.origin, g->transform()->position() + forward * 0.3f));
        // The z of 99 must have no effect on the ray.
        EXPECT_TRUE(Near(cam->ViewportPointToRay({0.5f, 0.5f, 99}).direction, forward));
        const Ray corner = cam->ViewportPointToRay({1, 1, 0});
        if (ortho) {
            EXPECT_TRUE(Near(corner.direction, forward));
        } else {
            // The top edge's middle is half the vertical field of view off the axis.
            const Ray top = cam->ViewportPointToRay({0.5f, 1, 0});
            // Relies on the default field of view of 60, since none is set here.
            EXPECT_NEAR(Vector3::Angle(top.direction, forward), 30.0f, 1e-3f);
            // The ray starts where it crosses the near plane, 0.3 * tan 30 = 0.173 above the
            // centre ray's start. An origin 0.3 along the slanted ray would land short of the
            // plane.
            EXPECT_NEAR(Vector3::Distance(top.origin, centre.origin),
                        0.3f * std::tan(30.0f * Mathf::Deg2Rad), 1e-5f);
        }
        DestroyImmediate(g);
    }
}

TEST_F(CameraTest, WorldToScreenInvertsScreenToWorld) {
    Screen::SetResolution(800, 600);
    for (bool ortho : {true, false}) {
        GameObject* g = GameObject::Create("cam");
        g->transform()->SetPosition({-4, 6, 1});
        g->transform()->SetEulerAngles({60, -35, 15});
        g->transform()->localScale = {3, 0.5f, 2};  // a camera's scale changes nothing
        auto* cam = g->AddComponent<Camera>();
        cam->orthographic = ortho;
        cam->orthographicSize = 4;
        cam->fieldOfView = 45;
        // On an 800 x 600 screen this covers pixels 200 to 600 across and 300 to 600 up, so its
        // middle is (400, 450).
        cam->rect = Rect(0.25f, 0.5f, 0.5f, 0.5f);  // the upper middle of the screen
        // The rect's middle, its lower left and upper right corners, and a point outside both rect
        // and screen: the maps extend past the edges without clamping.
        const Vector3 screens[] = {{400, 450, 5}, {200, 300, 0.5f}, {600, 600, 250}, {-50, 10, 3}};
        for (Vector3 s : screens) {
            SCOPED_TRACE(std::string(ortho ? "orthographic" : "perspective") + " at " +
                         std::to_string(s.x) + ", " + std::to_string(s.y) + ", " +
                         std::to_string(s.z));
            const Vector3 world = cam->ScreenToWorldPoint(s);
            // Projecting the offset onto forward gives the depth, whatever the sideways distance.
            EXPECT_NEAR(Vector3::Dot(world - g->transform()->position(), g->transform()->forward()),
                        s.z, 1e-3f)
                << "z is the depth along forward";
            EXPECT_TRUE(Near(cam->WorldToScreenPoint(world), s, 2e-2f));
            // The ray through the pixel passes through the point.
            const Ray ray = cam->ScreenPointToRay(s);
            const Vector3 toPoint = world - ray.origin;
            // With a unit direction, the length of the cross product is the point's distance from
            // the ray's line. The allowance grows with depth, to about 0.25 at z = 250.
            EXPECT_LT(Vector3::Cross(toPoint, ray.direction).magnitude(), 1e-3f * (1 + s.z));
        }
        // The rect's middle is the view's centre.
        EXPECT_TRUE(Near(
            cam->WorldToScreenPoint(g->transform()->position() + g->transform()->forward() * 9),
            {400, 450, 9}, 1e-2f));
        DestroyImmediate(g);
    }
}

TEST_F(CameraTest, MatricesAgreeWithTheViewportMaps) {
    for (bool ortho : {true, false}) {
        SCOPED_TRACE(ortho ? "orthographic" : "perspective");
        GameObject* g = GameObject::Create("cam");
        g->transform()->SetPosition({1, 2, 3});
        g->transform()->SetEulerAngles({10, 20, 30});
        auto* cam = g->AddComponent<Camera>();
        cam->orthographic = ortho;
        cam->nearClipPlane = 0.5f;
        cam->farClipPlane = 50;
        // The view matrix stands on the right because it acts first, taking world to camera space
        // before the projection.
        const Matrix4x4 viewProjection = cam->projectionMatrix() * cam->worldToCameraMatrix();
        EXPECT_TRUE(Near(cam->worldToCameraMatrix().MultiplyPoint3x4(g->transform()->position() +
                                                                     g->transform()->forward() * 4),
                         {0, 0, 4}))
            << "camera space looks down +z";
        // Viewport z is a depth in world units; 0.5 and 50 are the near and far planes set above.
        const Vector3 viewports[] = {{0.5f, 0.5f, 0.5f}, {0, 0, 50}, {0.9f, 0.2f, 7}};
        for (Vector3 v : viewports) {
            // MultiplyPoint divides by w, which the perspective matrix needs. Viewport 0..1
            // becomes -1..1, so 0.9 maps to 0.8 and 0.2 to -0.6.
            const Vector3 ndc = viewProjection.MultiplyPoint(cam->ViewportToWorldPoint(v));
            EXPECT_NEAR(ndc.x, v.x * 2 - 1, 1e-4f);
            EXPECT_NEAR(ndc.y, v.y * 2 - 1, 1e-4f);
        }
        // Depth runs from -1 on the near plane to 1 on the far plane, as in OpenGL, also away from
        // the centre.
        EXPECT_NEAR(viewProjection.MultiplyPoint(cam->ViewportToWorldPoint({0.3f, 0.3f, 0.5f})).z,
                    -1, 1e-4f);
        EXPECT_NEAR(viewProjection.MultiplyPoint(cam->ViewportToWorldPoint({0.3f, 0.3f, 50})).z, 1,
                    1e-4f);
        DestroyImmediate(g);
    }
}

TEST_F(CameraTest, MainIsTheTaggedEnabledActiveCameraOfLowestDepth) {
    auto make = [](const std::string& name, const std::string& tag, float depth) {
        GameObject* g = GameObject::Create(name);
        g->tag = tag;
        auto* c = g->AddComponent<Camera>();
        c->depth = depth;
        return c;
    };
    EXPECT_EQ(Camera::main(), nullptr);
    // The lowest depth of all, so it would win if the tag were not checked.
    Camera* ui = make("ui", "Untagged", -5);
    EXPECT_EQ(Camera::main(), nullptr) << "an untagged camera is never main";
    Camera* high = make("high", "MainCamera", 3);
    EXPECT_EQ(Camera::main(), high);
    Camera* low = make("low", "MainCamera", 1);
    Camera* lowToo = make("lowToo", "MainCamera", 1);
    EXPECT_EQ(Camera::main(), low) << "lowest depth, then first created";
    // Two ways to drop out: here the component is disabled, below the whole object is made
    // inactive.
    low->setEnabled(false);
    EXPECT_EQ(Camera::main(), lowToo);
    lowToo->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), high);

    // The list ignores the tag, so ui is in it. It precedes high both in depth and in creation
    // order.
    const auto all = Camera::allCameras();
    ASSERT_EQ(all.size(), 2u) << "disabled and inactive cameras are left out";
    EXPECT_EQ(all[0], ui);
    EXPECT_EQ(all[1], high);
    DestroyImmediate(high->gameObject());
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, ScreenSizeIsSetByTheFrontEndAndResetByInit) {
    Camera* cam = BoardCamera(true);
    EXPECT_FLOAT_EQ(cam->aspect(), 1080.0f / 1920.0f);
    EXPECT_GT(Screen::dpi(), 0.0f);
    // The same camera must report the new aspect at once, so it cannot keep the value it had
    // before.
    Screen::SetResolution(1920, 1080);
    EXPECT_EQ(Screen::width(), 1920);
    EXPECT_FLOAT_EQ(cam->aspect(), 1920.0f / 1080.0f);
    // Landscape: the top-right corner is still 10 units up, now 17.8 units across.
    EXPECT_TRUE(Near(cam->ScreenToWorldPoint({1920, 1080, 20}), {10 * 1920.0f / 1080.0f, 0, 10}));
    // One bad side rejects the whole call: the valid 100 is not taken over either, and each call
    // logs once.
    for (auto [w, h] : {std::pair{0, 100}, {100, -1}}) {
        Screen::SetResolution(w, h);
        EXPECT_EQ(Screen::width(), 1920);
        EXPECT_EQ(Screen::height(), 1080);
    }
    EXPECT_EQ(LoggedCount("Screen.SetResolution: ignored"), 2);
    // A value other than the default, so the check after Restart shows a real reset.
    Screen::SetDpi(160);
    Restart();
    EXPECT_EQ(Screen::width(), 1080);
    EXPECT_EQ(Screen::height(), 1920);
    EXPECT_FLOAT_EQ(Screen::dpi(), 440);
}

}  // namespace
