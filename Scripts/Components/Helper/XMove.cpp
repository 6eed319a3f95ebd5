/*
 * Moves the object by a time-scaled step each frame, then picks the direction of the next step
 * from the bounds. Start may first replace the scene's direction with a random one.
 */
#include "Components/Helper/XMove.h"

#include "Components/Helper/WarnOnce.h"
#include "platform/Core/Random.h"
#include "platform/Core/Time.h"
#include "platform/Core/Transform.h"
#include "platform/Scene/TypeRegistry.h"

namespace {
const RegisterComponent<XMove> registration("XMove", 0, [](auto& t) {
    t.Field("moveDuration", &XMove::moveDuration);
    t.Field("maxX", &XMove::maxX);
    t.Field("minX", &XMove::minX);
    t.Field("moveDirection", &XMove::moveDirection);
    t.Field("randomDirection", &XMove::randomDirection);
});
}

void XMove::Start() {
    // One draw in five turns it the other way at first.
    if (randomDirection) moveDirection = Random::Range(0, 5) == 0 ? -1 : 1;
}

void XMove::Update() {
    if (moveDuration == 0) {
        WarnOnce(warned_, [&] { return "XMove on " + name() + ": moveDuration is 0, not moving"; });
        return;
    }
    Transform* t = transform();
    // With moveDuration 2, a frame of 0.1 s moves x by 0.05.
    t->localPosition.x += Time::deltaTime() * static_cast<float>(moveDirection) / moveDuration;
    // The bounds only turn the direction and do not clamp x, so a step can overshoot them
    // slightly.
    if (t->localPosition.x >= maxX) moveDirection = -1;
    if (t->localPosition.x <= minX) moveDirection = 1;
}
