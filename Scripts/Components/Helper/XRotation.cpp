/*
 * Turns the object about its own x axis every frame, scaled by frame time to keep the rate
 * independent of frame rate.
 */
#include "Components/Helper/XRotation.h"

#include "platform/Core/Time.h"
#include "platform/Core/Transform.h"
#include "platform/Scene/TypeRegistry.h"

namespace {
const RegisterComponent<XRotation> registration("XRotation", 0, [](auto& t) {
    t.Field("rotationSpeed", &XRotation::rotationSpeed);
});
}

void XRotation::Update() {
    transform()->Rotate(Vector3::right, rotationSpeed * Time::deltaTime(), Transform::Space::Self);
}
