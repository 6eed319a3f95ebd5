/*
 * Walks through all hits of one ray and calls BeTransparent on each hit object that has a
 * renderer. An object without an AutoTransparent is given one, which stays on it for later hits.
 * As the call is repeated every frame, an object in the way is held near the lowest alpha and
 * climbs back only after the ray has left it.
 */
#include "Components/Helper/ClearSight.h"

#include "Components/Helper/AutoTransparent.h"
#include "platform/Core/Log.h"
#include "platform/Core/Transform.h"
#include "platform/Physics/Collider.h"
#include "platform/Physics/Physics.h"
#include "platform/Presentation/Renderer.h"
#include "platform/Presentation/Shader.h"
#include "platform/Scene/TypeRegistry.h"

namespace {
const RegisterComponent<ClearSight> registration("ClearSight", 0, [](auto& t) {
    t.Field("DistanceToPlayer", &ClearSight::DistanceToPlayer);
    t.Field("transparentShader", &ClearSight::transparentShader);
});
}  // namespace

void ClearSight::Update() {
    const Transform* t = transform();
    Debug::DrawRay(t->position(), t->forward() * DistanceToPlayer);  // an editor's view only
    for (const RaycastHit& hit :
         Physics::RaycastAll(t->position(), t->forward(), DistanceToPlayer)) {
        GameObject* hitObject = hit.gameObject();
        if (!hitObject || !hitObject->GetComponent<Renderer>()) continue;
        AutoTransparent* fade = hitObject->GetComponent<AutoTransparent>();
        if (!fade) fade = hitObject->AddComponent<AutoTransparent>();
        fade->BeTransparent(transparentShader.TryGet());
    }
}
