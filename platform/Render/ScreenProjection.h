// ScreenProjection: world points to target pixels (origin top left, y down) through a camera,
// exactly as the camera maps them to the screen for picking, scaled when the target's size differs
// from the screen's. An orthographic view is one affine map, built once per frame.
#pragma once

#include "platform/Math/Matrix4x4.h"
#include "platform/Math/Vector2.h"
#include "platform/Math/Vector3.h"

class Camera;

class ScreenProjection {
public:
    // `camera` must outlive this projection.
    ScreenProjection(const Camera& camera, int targetWidth, int targetHeight);

    bool orthographic() const { return affine_; }
    // Target pixels of a world point; false when it lies behind the camera.
    bool Project(const Vector3& world, Vector2& pixels) const;
    // Orthographic only: pixels of a point in the local space of `localToWorld`, and of a local
    // direction (which no translation moves).
    Vector2 ProjectLocal(const Matrix4x4& localToWorld, const Vector3& local) const;
    Vector2 ProjectLocalVector(const Matrix4x4& localToWorld, const Vector3& local) const;
    // Pixels per world unit along the camera's right at a world point.
    float PixelsPerUnit(const Vector3& at) const;
    // The camera's right and up in the world, for shapes that face the viewer.
    Vector3 right() const { return right_; }
    Vector3 up() const { return up_; }
    // Target pixels per screen pixel on each axis, and the target's height.
    Vector2 screenScale() const { return scale_; }
    float targetHeight() const { return height_; }
    // A screen point (pixels, origin bottom left) in target pixels.
    Vector2 FromScreen(Vector2 screen) const {
        return {screen.x * scale_.x, height_ - screen.y * scale_.y};
    }

    // The numbers the picture depends on, for telling whether a cached picture still holds.
    static constexpr int kDigestSize = 14;
    void Digest(float out[kDigestSize]) const;

private:
    const Camera* camera_;
    bool affine_ = false;
    float m_[3][4] = {};  // rows: target x, target y, depth; of (x, y, z, 1) in the world
    Vector3 right_, up_;
    Vector2 scale_{1, 1};
    float height_ = 0;
};
