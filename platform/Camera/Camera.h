// Camera: a view of the world (orthographic or perspective) and the maps between world,
// viewport and screen points.
#pragma once

#include <vector>

#include "platform/Core/Component.h"
#include "platform/Math/Color.h"
#include "platform/Math/Matrix4x4.h"
#include "platform/Math/Ray.h"
#include "platform/Math/Rect.h"
#include "platform/Math/Vector3.h"

// The camera looks along its transform's +z with +y up and +x right (left-handed); its
// transform's scale is ignored. Spaces:
// - camera space: the transform's frame without scale (z = depth along forward);
// - viewport: (0, 0) bottom-left to (1, 1) top-right of the camera's rect, z = depth in world
//   units along forward;
// - screen: pixels of Screen, origin bottom-left, y up, z = depth as for the viewport.
// Points at depth 0 of a perspective camera have no viewport position (the results are not
// finite); a rect of zero size likewise.
class Camera : public Component {
public:
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view's height in world units
    float fieldOfView = 60.0f;      // full vertical angle in degrees (perspective)
    float nearClipPlane = 0.3f;     // world units along forward, > 0
    float farClipPlane = 1000.0f;   // world units along forward, > near
    float depth = 0.0f;             // draw order: lower first; picks Camera::main among several
    Color backgroundColor{49.0f / 255.0f, 77.0f / 255.0f, 121.0f / 255.0f, 0.0f};
    int cullingMask = ~0;               // layers drawn
    Rect rect{0.0f, 0.0f, 1.0f, 1.0f};  // part of the screen, in fractions of it

    // The enabled camera on an active object tagged "MainCamera"; with several, the lowest
    // depth (then the one whose object was created first). Null when there is none.
    static Camera* main();
    // Enabled cameras on active objects of loaded scenes, by depth (ties by creation order).
    // Pointers are valid until the end of the frame.
    static std::vector<Camera*> allCameras();

    // The camera's rect on the screen, in pixels.
    Rect pixelRect() const;
    float pixelWidth() const { return pixelRect().width; }
    float pixelHeight() const { return pixelRect().height; }
    // Width over height of the pixel rect.
    float aspect() const;

    // World to camera space (the inverse of the unscaled transform).
    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 cameraToWorldMatrix() const;
    // Camera space to clip space, as Matrix4x4::Ortho / Perspective describe (x, y in -1..1
    // across the viewport, z -1..1 from near to far after the divide by w).
    Matrix4x4 projectionMatrix() const;

    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    // The world point seen at this viewport / screen position at depth z.
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    // Viewport / screen position of a world point, with its depth along forward as z.
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    // The ray through a viewport / screen position (its z is ignored), starting on the near
    // plane, unit direction: along forward for an orthographic camera, away from the camera's
    // position for a perspective one.
    Ray ViewportPointToRay(Vector3 viewport) const;
    Ray ScreenPointToRay(Vector3 screen) const;

private:
    // Half the view's width and height at depth 1 (perspective) or at any depth (orthographic).
    void HalfExtents(float& halfWidth, float& halfHeight) const;
};
