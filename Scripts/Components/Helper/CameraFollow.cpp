/*
 * Starts each blend from the transform's present world position and rotation, so no other state is
 * carried from frame to frame.
 */
#include "Components/Helper/CameraFollow.h"

#include "platform/Core/Transform.h"
#include "platform/Math/Mathf.h"
#include "platform/Math/Quaternion.h"
#include "platform/Scene/TypeRegistry.h"

namespace {
const RegisterComponent<CameraFollow> registration("CameraFollow", 0, [](auto& t) {
    t.Field("target", &CameraFollow::target);
    t.Field("smoothSpeed", &CameraFollow::smoothSpeed);
    t.Field("offset", &CameraFollow::offset);
    t.Field("rotation", &CameraFollow::rotation);
});
}

void CameraFollow::LateUpdate() {
    // A camera whose target is gone holds its place rather than failing every frame.
    const Transform* goal = target.TryGet();
    if (!goal) return;
    Transform* t = transform();
    // At 0.125 a goal 8 units away is approached by 1 unit, then by 0.875; 1 jumps there at once
    // and 0 never moves.
    const float k = Mathf::Clamp01(smoothSpeed);
    t->SetPosition(Vector3::Lerp(t->position(), goal->position() + offset, k));
    t->SetRotation(Quaternion::Slerp(t->rotation(), Quaternion::Euler(rotation), k));
}
