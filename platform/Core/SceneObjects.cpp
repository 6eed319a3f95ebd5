/*
 * Queues or carries out destruction, moves hierarchies into the scene that survives loads, and
 * searches the world's object list, passing over templates and dead objects.
 */
#include "platform/Core/SceneObjects.h"

#include <algorithm>

#include "platform/Core/Time.h"
#include "platform/Core/Transform.h"
#include "platform/Core/detail/Lifecycle.h"
#include "platform/Core/detail/World.h"

using namespace platform::detail;

void Destroy(Object* object, float delay) {
    if (!object || !object->IsAlive()) return;
    // The due time is absolute game time: a delay of 2 asked for at time 10 is due at 12. A
    // negative delay counts as 0.
    world().pendingDestroys.push_back(
        {Ref<Object>(object), Time::timeAsDouble() + static_cast<double>(std::max(0.0f, delay))});
}

void DestroyImmediate(Object* object) {
    if (object) DestroyNow(*object);
}

void DontDestroyOnLoad(GameObject* object) {
    if (!object || !object->IsAlive() || object->isTemplate()) return;
    // A call on a nested object acts on the root of its hierarchy.
    Transform* root = object->transform()->root();
    MoveToScene(*root->gameObject(), kDontDestroyScene);
}

std::vector<GameObject*> AllSceneObjects(bool includeInactive) {
    std::vector<GameObject*> out;
    for (auto& o : world().objects) {
        if (o->isTemplate() || !o->IsAlive()) continue;
        if (!includeInactive && !o->activeInHierarchy()) continue;
        out.push_back(o.get());
    }
    return out;
}

GameObject* FindGameObject(const std::string& name) {
    for (GameObject* g : AllSceneObjects(false))
        if (g->name() == name) return g;
    return nullptr;
}
