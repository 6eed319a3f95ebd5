#include "platform/Camera/ViewFit.h"

#include <algorithm>
#include <cmath>

#include "platform/Camera/Camera.h"
#include "platform/Core/Transform.h"

bool ViewFit::Compute(const Camera& camera, const Bounds& box, const ScreenInsets& insets,
                      ViewFit& out) {
    if (!camera.orthographic) return false;
    const Transform* t = camera.transform();
    const Vector3 position = t->position(), right = t->right(), up = t->up();
    // The box's extent across the view, in world units from the camera's axis.
    float x0 = INFINITY, x1 = -INFINITY, y0 = INFINITY, y1 = -INFINITY;
    const Vector3 lo = box.min(), hi = box.max();
    for (int corner = 0; corner < 8; ++corner) {
        const Vector3 p(corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y,
                        corner & 4 ? hi.z : lo.z);
        const float x = Vector3::Dot(p - position, right), y = Vector3::Dot(p - position, up);
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
    }
    const float width = x1 - x0, height = y1 - y0;
    const Rect screen = camera.pixelRect();
    const float freeWidth = screen.width - insets.left - insets.right;
    const float freeHeight = screen.height - insets.bottom - insets.top;
    if (!(freeWidth > 0 && freeHeight > 0 && screen.height > 0) || !std::isfinite(width) ||
        !std::isfinite(height) || !(width > 0 || height > 0))
        return false;
    // Pixels per world unit: as many as the tighter of the two directions allows.
    const float unit = std::min(width > 0 ? freeWidth / width : INFINITY,
                                height > 0 ? freeHeight / height : INFINITY);
    // The view's centre sits on the screen rect's centre; the box's centre goes to the free
    // part's centre, so the view's centre moves by the difference, in world units.
    const float shiftX = (insets.left - insets.right) * 0.5f / unit;
    const float shiftY = (insets.bottom - insets.top) * 0.5f / unit;
    const float centreX = (x0 + x1) * 0.5f - shiftX, centreY = (y0 + y1) * 0.5f - shiftY;
    out.position = position + right * centreX + up * centreY;
    out.orthographicSize = screen.height * 0.5f / unit;
    return true;
}

void ViewFit::ApplyTo(Camera& camera) const {
    // Refitting every frame lands within rounding of the last fit; a camera that close keeps its
    // exact numbers, so a steady view stays the same to the bit (and cached pictures hold).
    constexpr float kSteady = 1e-5f;  // world units
    Transform* t = camera.transform();
    if ((t->position() - position).sqrMagnitude() > kSteady * kSteady) t->SetPosition(position);
    if (std::abs(camera.orthographicSize - orthographicSize) > kSteady)
        camera.orthographicSize = orthographicSize;
}
