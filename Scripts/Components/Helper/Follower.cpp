/*
 * Reads the target's position anew each frame; when the reference resolves to nothing, the object
 * stays where it last was.
 */
#include "Components/Helper/Follower.h"

#include "platform/Core/Transform.h"
#include "platform/Scene/TypeRegistry.h"

namespace {
const RegisterComponent<Follower> registration("Follower", 0, [](auto& t) {
    t.Field("target", &Follower::target);
    t.Field("offset", &Follower::offset);
});
}

void Follower::Update() {
    if (Transform* t = target.TryGet()) transform()->SetPosition(t->position() + offset);
}
