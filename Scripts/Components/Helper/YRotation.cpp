/*
 * Turns the object about y every frame, scaled by frame time to keep the rate independent of frame
 * rate; isSelf is read anew each time.
 */
#include "Components/Helper/YRotation.h"

#include "platform/Core/Time.h"
#include "platform/Core/Transform.h"
#include "platform/Scene/TypeRegistry.h"

namespace {
const RegisterComponent<YRotation> registration("YRotation", 0, [](auto& t) {
    t.Field("rotationSpeed", &YRotation::rotationSpeed);
    t.Field("isSelf", &YRotation::isSelf);
});
}

void YRotation::Update() {
    transform()->Rotate(Vector3::up, rotationSpeed * Time::deltaTime(),
                        isSelf ? Transform::Space::Self : Transform::Space::World);
}
