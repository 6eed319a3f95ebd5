/*
 * Turns the object about z every frame, scaled by frame time to keep the rate independent of frame
 * rate; isSelf is read anew each time.
 */
#include "Components/Helper/ZRotation.h"

#include "platform/Core/Time.h"
#include "platform/Core/Transform.h"
#include "platform/Scene/TypeRegistry.h"

namespace {
const RegisterComponent<ZRotation> registration("ZRotation", 0, [](auto& t) {
    t.Field("rotationSpeed", &ZRotation::rotationSpeed);
    t.Field("isSelf", &ZRotation::isSelf);
});
}

void ZRotation::Update() {
    transform()->Rotate(Vector3::forward, rotationSpeed * Time::deltaTime(),
                        isSelf ? Transform::Space::Self : Transform::Space::World);
}
