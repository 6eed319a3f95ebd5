/*
 * Maps points between world, viewport and screen space, with the viewport as the hub: the screen
 * versions convert to or from it and leave the camera geometry to the viewport versions. Those
 * work from HalfExtents and the transform's position and rotation, not from the matrices, so a
 * change to the projection has to be made in both places. Nothing is cached: the pixel rect and
 * aspect are computed from Screen on each call, so a resize shows in the next result.
 */
#include "platform/Camera/Camera.h"

#include <algorithm>
#include <cmath>

#include "platform/Camera/Screen.h"
#include "platform/Core/SceneObjects.h"
#include "platform/Core/Transform.h"
#include "platform/Scene/TypeRegistry.h"

namespace {

const RegisterComponent<Camera> cameraType("Camera", 0, [](auto& t) {
    t.Field("orthographic", &Camera::orthographic);
    t.Field("orthographicSize", &Camera::orthographicSize);
    t.Field("fieldOfView", &Camera::fieldOfView);
    t.Field("nearClipPlane", &Camera::nearClipPlane);
    t.Field("farClipPlane", &Camera::farClipPlane);
    t.Field("depth", &Camera::depth);
    t.Field("backgroundColor", &Camera::backgroundColor);
    t.Field("cullingMask", &Camera::cullingMask);
});

}  // namespace

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    for (Camera* c : FindObjectsOfType<Camera>())
        if (c->enabled()) out.push_back(c);
    // The sort must be stable so that cameras of equal depth stay in the order the search returned
    // them; main relies on this when it takes the first match.
    std::stable_sort(out.begin(), out.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

Camera* Camera::main() {
    for (Camera* c : allCameras())
        if (c->CompareTag("MainCamera")) return c;
    return nullptr;
}

Rect Camera::pixelRect() const {
    const auto w = static_cast<float>(Screen::width());
    const auto h = static_cast<float>(Screen::height());
    return {rect.x * w, rect.y * h, rect.width * w, rect.height * h};
}

float Camera::aspect() const {
    const Rect r = pixelRect();
    return r.width / r.height;
}

Matrix4x4 Camera::cameraToWorldMatrix() const {
    // Unit scale keeps camera-space distances in world units even when the object is scaled.
    return Matrix4x4::TRS(transform()->position(), transform()->rotation(), Vector3::one);
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    return cameraToWorldMatrix().inverse();
}

Matrix4x4 Camera::projectionMatrix() const {
    if (orthographic) {
        const float halfHeight = orthographicSize;
        const float halfWidth = halfHeight * aspect();
        return Matrix4x4::Ortho(-halfWidth, halfWidth, -halfHeight, halfHeight, nearClipPlane,
                                farClipPlane);
    }
    return Matrix4x4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

void Camera::HalfExtents(float& halfWidth, float& halfHeight) const {
    // With a 60 degree field of view the half height is tan(30) = 0.577 per unit of depth.
    halfHeight = orthographic ? orthographicSize : std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
    halfWidth = halfHeight * aspect();
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
    const Rect r = pixelRect();
    // For a rect covering the right half of an 800 pixel screen, x = 600 gives (600 - 400) / 400 =
    // 0.5.
    return {(screen.x - r.x) / r.width, (screen.y - r.y) / r.height, screen.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
    const Rect r = pixelRect();
    return {r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    float hw = 0.0f, hh = 0.0f;
    HalfExtents(hw, hh);
    // A perspective view widens in proportion to depth, an orthographic one doesn't. At 60
    // degrees, the top edge at depth 10 lies 5.77 above the axis.
    const float scale = orthographic ? 1.0f : viewport.z;
    const Vector3 local((viewport.x * 2.0f - 1.0f) * hw * scale,
                        (viewport.y * 2.0f - 1.0f) * hh * scale, viewport.z);
    return transform()->position() + transform()->rotation() * local;
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    float hw = 0.0f, hh = 0.0f;
    HalfExtents(hw, hh);
    const Vector3 local =
        Quaternion::Inverse(transform()->rotation()) * (world - transform()->position());
    // Behind a perspective camera this is negative and mirrors x and y, so a point there can still
    // land within 0..1; check the returned z as well.
    const float scale = orthographic ? 1.0f : local.z;
    return {(local.x / (hw * scale)) * 0.5f + 0.5f, (local.y / (hh * scale)) * 0.5f + 0.5f,
            local.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Ray Camera::ViewportPointToRay(Vector3 viewport) const {
    const Vector3 onNear = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
    if (orthographic) return Ray(onNear, transform()->forward());
    // The near plane must not be at 0 here, or both points coincide and leave no direction.
    return Ray(onNear, onNear - transform()->position());
}

Ray Camera::ScreenPointToRay(Vector3 screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}
