/*
 * Checks the 4x4 matrix type: its storage order, inverse, determinant, composition, and the
 * projection and camera builders. Vectors are columns multiplied on the right, so the rightmost
 * factor of a product acts first. The camera looks along +z, and both projections map the near
 * plane to -1 and the far plane to +1. LookAt returns the camera's placement in the world, which
 * has to be inverted to get a view matrix.
 */
#include <gtest/gtest.h>

#include "MathTestUtil.h"
#include "platform/Math/Matrix4x4.h"

using mathtest::Near;

namespace {

::testing::AssertionResult NearIdentity(const Matrix4x4& m, float eps) {
    // Compares element by element and reports the first one that is off by more than eps, along
    // with the whole matrix.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (std::fabs(m(r, c) - Matrix4x4::identity(r, c)) > eps)
                return ::testing::AssertionFailure() << "element " << r << "," << c << "\n" << m;
    return ::testing::AssertionSuccess();
}

}  // namespace

TEST(MathMatrix4x4, StorageIsColumnMajor) {
    const Matrix4x4 t = Matrix4x4::Translate(Vector3(5, 6, 7));
    EXPECT_EQ(t(0, 3), 5.0f);
    // The flat index is row + 4 * column, so row 0 of column 3 is element 12 and row 1 is element
    // 13. Code that passes the raw array on depends on this order.
    EXPECT_EQ(t[12], 5.0f);
    EXPECT_EQ(t[13], 6.0f);
    EXPECT_EQ(t.GetColumn(3), Vector4(5, 6, 7, 1));
    EXPECT_EQ(t.GetRow(0), Vector4(1, 0, 0, 5));
    EXPECT_EQ(t.transpose()(3, 0), 5.0f);
    // A default-constructed matrix is all zeros, not the identity, so it must be filled in before
    // use as a transform.
    EXPECT_EQ(Matrix4x4(), Matrix4x4::zero);
}

TEST(MathMatrix4x4, InverseTimesMatrixIsIdentity) {
    // The list goes beyond rigid transforms: one entry mirrors x, and the perspective matrix has a
    // bottom row other than (0, 0, 0, 1), so a shortcut that inverts only the upper three rows
    // would fail.
    const Matrix4x4 cases[] = {
        Matrix4x4::identity,
        Matrix4x4::TRS(Vector3(1, -2, 3), Quaternion::Euler(30, 60, 90), Vector3(2, 0.5f, 3)),
        Matrix4x4::TRS(Vector3(-10, 0, 4), Quaternion::Euler(-80, 5, 170), Vector3(-1, 1, 1)),
        Matrix4x4::Perspective(60.0f, 16.0f / 9.0f, 0.3f, 1000.0f),
        Matrix4x4::Ortho(-4, 4, -3, 3, 0.1f, 100.0f),
        Matrix4x4::LookAt(Vector3(3, 4, -5), Vector3::zero, Vector3::up),
    };
    for (const Matrix4x4& m : cases) {
        EXPECT_TRUE(NearIdentity(m.inverse() * m, 1e-4f)) << m;
        EXPECT_TRUE(NearIdentity(m * m.inverse(), 1e-4f)) << m;
    }
}

TEST(MathMatrix4x4, SingularInverseIsZero) {
    // Flattening y to 0 makes the determinant 0, so no inverse exists. Callers get the zero matrix
    // instead of infinities or NaN, and can compare against it to detect this.
    EXPECT_EQ(Matrix4x4::Scale(Vector3(1, 0, 1)).inverse(), Matrix4x4::zero);
    EXPECT_EQ(Matrix4x4::zero.inverse(), Matrix4x4::zero);
}

TEST(MathMatrix4x4, Determinant) {
    EXPECT_NEAR(Matrix4x4::Scale(Vector3(2, 3, 4)).determinant(), 24.0f, 1e-5f);
    EXPECT_NEAR(Matrix4x4::Rotate(Quaternion::Euler(10, 20, 30)).determinant(), 1.0f, 1e-5f);
    // A negative determinant marks a mirrored transform. The translation of (1, 1, 1) has no
    // effect on it.
    EXPECT_NEAR(Matrix4x4::TRS(Vector3::one, Quaternion::identity, Vector3(-1, 1, 1)).determinant(),
                -1.0f, 1e-6f);
}

TEST(MathMatrix4x4, TransformsComposeRightToLeft) {
    const Matrix4x4 m = Matrix4x4::Translate(Vector3(10, 0, 0)) *
                        Matrix4x4::Rotate(Quaternion::Euler(0, 90, 0)) *
                        Matrix4x4::Scale(Vector3(2, 2, 2));
    // Traced through: (0, 0, 1) is scaled to (0, 0, 2), turned by the yaw to (2, 0, 0), then moved
    // to (12, 0, 0).
    EXPECT_TRUE(Near(m.MultiplyPoint3x4(Vector3::forward), Vector3(12, 0, 0), 1e-5f));
    // Directions ignore translation.
    EXPECT_TRUE(Near(m.MultiplyVector(Vector3::forward), Vector3(2, 0, 0), 1e-5f));
    // With w = 1 the vector is a point and picks up the translation. An affine matrix leaves w at
    // 1, so no division is needed afterwards.
    const Vector4 h = m * Vector4(0, 0, 1, 1);
    EXPECT_TRUE(Near(Vector3(h), Vector3(12, 0, 0), 1e-5f));
    EXPECT_EQ(h.w, 1.0f);
}

TEST(MathMatrix4x4, OrthoMapsTheBoxOntoTheClipCube) {
    const Matrix4x4 p = Matrix4x4::Ortho(-4, 6, -1, 3, 0.5f, 10.5f);
    struct Case {
        Vector3 view, clip;
    };
    // The box is deliberately off centre, with its middle at (1, 1, 5.5). That point maps to the
    // origin only if the projection includes the right offsets as well as the scales.
    const Case cases[] = {
        {{-4, -1, 0.5f}, {-1, -1, -1}}, {{6, 3, 10.5f}, {1, 1, 1}},   {{1, 1, 5.5f}, {0, 0, 0}},
        {{6, -1, 0.5f}, {1, -1, -1}},   {{-4, 3, 10.5f}, {-1, 1, 1}},
    };
    for (const Case& c : cases) EXPECT_TRUE(Near(p.MultiplyPoint(c.view), c.clip, 1e-5f)) << c.view;
    // Orthographic projection keeps w at 1, so size does not change with depth.
    EXPECT_EQ((p * Vector4(1, 2, 3, 1)).w, 1.0f);
}

TEST(MathMatrix4x4, PerspectiveMapsTheFrustumOntoTheClipCube) {
    const float zNear = 0.5f, zFar = 50.0f, aspect = 2.0f;
    const Matrix4x4 p = Matrix4x4::Perspective(90.0f, aspect, zNear, zFar);
    // With a 90 degree vertical field of view, the top edge is at y = z.
    struct Case {
        Vector3 view, ndc;
    };
    // Expected values are after the divide by w, which MultiplyPoint performs. At depth 10 the
    // right edge is at x = 2 * 10, giving 1. Depth is not linear: z = 10 gives 50.5 / 49.5 - 50 /
    // (49.5 * 10), about 0.919, although it is only a fifth of the way to the far plane.
    const Case cases[] = {
        {{0, 0, zNear}, {0, 0, -1}},
        {{0, 0, zFar}, {0, 0, 1}},
        {{0, zNear, zNear}, {0, 1, -1}},
        {{-aspect * zFar, -zFar, zFar}, {-1, -1, 1}},
        {{aspect * 10.0f, 0, 10.0f}, {1, 0, 0.9191919f}},
    };
    for (const Case& c : cases) EXPECT_TRUE(Near(p.MultiplyPoint(c.view), c.ndc, 1e-4f)) << c.view;
    // Clip w is the view depth.
    EXPECT_NEAR((p * Vector4(1, 2, 7, 1)).w, 7.0f, 1e-6f);
    // Depth increases monotonically into the screen.
    EXPECT_LT(p.MultiplyPoint(Vector3(0, 0, 2)).z, p.MultiplyPoint(Vector3(0, 0, 3)).z);
}

TEST(MathMatrix4x4, LookAtPlacesACameraFacingTheTarget) {
    const Vector3 eye(3, 4, -5);
    const Vector3 target(1, 1, 1);
    const Matrix4x4 cameraToWorld = Matrix4x4::LookAt(eye, target, Vector3::up);
    // The camera's own origin must land on the eye, which shows that the matrix maps camera space
    // to world space.
    EXPECT_TRUE(Near(cameraToWorld.MultiplyPoint3x4(Vector3::zero), eye, 1e-5f));
    EXPECT_TRUE(
        Near(cameraToWorld.MultiplyVector(Vector3::forward), (target - eye).normalized(), 1e-5f));
    // The view matrix puts the target straight ahead on +z.
    const Matrix4x4 view = cameraToWorld.inverse();
    // From eye to target is (-2, -3, 6), which has length 7, so the target should appear at about
    // (0, 0, 7).
    EXPECT_TRUE(
        Near(view.MultiplyPoint3x4(target), Vector3(0, 0, Vector3::Distance(eye, target)), 1e-4f));
    // The camera's right stays level with the ground.
    EXPECT_NEAR(cameraToWorld.MultiplyVector(Vector3::right).y, 0.0f, 1e-6f);
}
