/*
 * Maps world points to target pixels, with y growing downwards. For an orthographic camera the
 * constructor samples the camera four times and keeps the map as a 3x4 matrix, so later points
 * cost only multiplications. For a perspective camera Project asks the camera about each point.
 */
#include "platform/Render/ScreenProjection.h"

#include <cmath>

#include "platform/Camera/Camera.h"
#include "platform/Camera/Screen.h"
#include "platform/Core/Transform.h"

ScreenProjection::ScreenProjection(const Camera& camera, int targetWidth, int targetHeight)
    : camera_(&camera), affine_(camera.orthographic) {
    height_ = static_cast<float>(targetHeight);
    // Converted to float before dividing, so a target 800 wide on a screen 1600 wide gives 0.5 and
    // not 0.
    scale_ = {static_cast<float>(targetWidth) / static_cast<float>(Screen::width()),
              static_cast<float>(targetHeight) / static_cast<float>(Screen::height())};
    right_ = camera.transform()->right();
    up_ = camera.transform()->up();
    if (!affine_) return;
    // An orthographic camera's map is affine: read it off the images of the origin and the axes.
    const Vector3 origin = camera.WorldToScreenPoint(Vector3::zero);
    // Subtracting the origin's image leaves the linear part, one matrix column per axis.
    const Vector3 axes[3] = {camera.WorldToScreenPoint(Vector3::right) - origin,
                             camera.WorldToScreenPoint(Vector3::up) - origin,
                             camera.WorldToScreenPoint(Vector3::forward) - origin};
    for (int c = 0; c < 3; ++c) {
        m_[0][c] = axes[c].x * scale_.x;
        m_[1][c] = -axes[c].y * scale_.y;
        // Depth stays unscaled, since Project only tests its sign.
        m_[2][c] = axes[c].z;
    }
    m_[0][3] = origin.x * scale_.x;
    // Flips y: with a target 600 high, a scale of 2 and an origin at screen y 100, the row is 600
    // - 200 = 400.
    m_[1][3] = height_ - origin.y * scale_.y;
    m_[2][3] = origin.z;
}

// Returns false for a point not in front of the camera, but writes pixels either way.
bool ScreenProjection::Project(const Vector3& p, Vector2& pixels) const {
    if (affine_) {
        pixels = {m_[0][0] * p.x + m_[0][1] * p.y + m_[0][2] * p.z + m_[0][3],
                  m_[1][0] * p.x + m_[1][1] * p.y + m_[1][2] * p.z + m_[1][3]};
        return m_[2][0] * p.x + m_[2][1] * p.y + m_[2][2] * p.z + m_[2][3] > 0;
    }
    const Vector3 s = camera_->WorldToScreenPoint(p);
    pixels = FromScreen({s.x, s.y});
    return s.z > 0 && std::isfinite(s.x) && std::isfinite(s.y);
}

// Reads the matrix directly, so it needs an orthographic camera; it does no depth test.
Vector2 ScreenProjection::ProjectLocal(const Matrix4x4& l, const Vector3& local) const {
    const Vector3 w = l.MultiplyPoint3x4(local);
    return {m_[0][0] * w.x + m_[0][1] * w.y + m_[0][2] * w.z + m_[0][3],
            m_[1][0] * w.x + m_[1][1] * w.y + m_[1][2] * w.z + m_[1][3]};
}

// Leaves out the fourth column because an offset between points must not pick up the translation.
Vector2 ScreenProjection::ProjectLocalVector(const Matrix4x4& l, const Vector3& local) const {
    const Vector3 w = l.MultiplyVector(local);
    return {m_[0][0] * w.x + m_[0][1] * w.y + m_[0][2] * w.z,
            m_[1][0] * w.x + m_[1][1] * w.y + m_[1][2] * w.z};
}

float ScreenProjection::PixelsPerUnit(const Vector3& at) const {
    Vector2 a, b;
    Project(at, a);
    // Stepping along the camera's right keeps the depth equal, so perspective doesn't skew the
    // measured length.
    Project(at + right_, b);
    return (b - a).magnitude();
}

void ScreenProjection::Digest(float out[kDigestSize]) const {
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) out[r * 4 + c] = m_[r][c];
    // Entries 0 to 11 hold the matrix row by row, so these two follow it.
    out[12] = affine_ ? 1.0f : 0.0f;
    out[13] = height_;
}
