#include "Components/Helper/KinematicVelocity.h"

#include "Components/Helper/WarnOnce.h"
#include "platform/Core/Time.h"
#include "platform/Core/Transform.h"
#include "platform/Scene/TypeRegistry.h"

namespace {
const RegisterComponent<KinematicVelocity> registration("KinematicVelocity", 0, [](auto& t) {
    t.Field("velocity", &KinematicVelocity::velocity);
    t.Field("newpos", &KinematicVelocity::newpos);
    t.Field("oldpos", &KinematicVelocity::oldpos);
});
}

void KinematicVelocity::Start() {
    oldpos = transform()->position();
}

void KinematicVelocity::Update() {
    // A paused frame (time scale 0) has no velocity to measure; the next live frame measures
    // the motion since the last one.
    if (Time::deltaTime() <= 0) {
        WarnOnce(warned_, [&] {
            return "KinematicVelocity on " + name() + ": a frame without game time, skipped";
        });
        return;
    }
    newpos = transform()->position();
    velocity = ((newpos - oldpos) / Time::deltaTime()).normalized();
    oldpos = newpos;
    newpos = transform()->position();
}
