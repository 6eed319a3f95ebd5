/*
 * Turns the object in proportion to the frame's game time, so the speed does not depend on the
 * frame rate: at the default 20 about z, a frame of 0.1 s adds 2 degrees.
 */
#include "Components/Helper/SimpleRotation.h"

#include "platform/Core/Time.h"
#include "platform/Core/Transform.h"
#include "platform/Scene/TypeRegistry.h"

namespace {
const RegisterComponent<SimpleRotation> registration("SimpleRotation", 0, [](auto& t) {
    t.Field("rotationSpeed", &SimpleRotation::rotationSpeed);
    t.Field("direction", &SimpleRotation::direction);
});
}

void SimpleRotation::Update() {
    transform()->Rotate(direction * rotationSpeed * Time::deltaTime(), Transform::Space::Self);
}
