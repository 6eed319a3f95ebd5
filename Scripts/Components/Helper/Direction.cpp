/*
 * Measures the world displacement since the last Update, blends direction towards it and scales
 * the result back to unit length.
 */
#include "Components/Helper/Direction.h"

#include "Components/Helper/WarnOnce.h"
#include "platform/Core/Time.h"
#include "platform/Core/Transform.h"
#include "platform/Math/Mathf.h"
#include "platform/Scene/TypeRegistry.h"

namespace {
const RegisterComponent<Direction> registration("Direction", 0, [](auto& t) {
    t.Field("direction", &Direction::direction);
    t.Field("delay", &Direction::delay);
    t.Field("newpos", &Direction::newpos);
    t.Field("oldpos", &Direction::oldpos);
});
}

void Direction::Start() {
    // Keeps the first Update from measuring a step from the world origin.
    oldpos = transform()->position();
}

void Direction::Update() {
    if (delay == 0) {
        WarnOnce(warned_, [&] { return "Direction on " + name() + ": delay is 0, not measuring"; });
        return;
    }
    newpos = transform()->position();
    const float k = Mathf::Clamp01(Time::unscaledDeltaTime() / delay);
    // The step is blended at its own length, so short steps turn less: direction (1, 0, 0), step
    // (0, 0, 1) and k 0.5 give (0.5, 0, 0.5), about (0.71, 0, 0.71) once normalized.
    direction = direction + ((newpos - oldpos) - direction) * k;
    direction.Normalize();
    oldpos = newpos;
    newpos = transform()->position();
}
