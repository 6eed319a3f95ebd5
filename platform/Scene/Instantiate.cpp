/*
 * Copies an object tree through CopyTree, then names, places and activates the copy; both public
 * overloads end in one helper, which logs a std::exception and returns nullptr instead of passing
 * it on.
 */
#include "platform/Scene/Instantiate.h"

#include "platform/Core/Log.h"
#include "platform/Core/Transform.h"
#include "platform/Core/detail/Lifecycle.h"
#include "platform/Core/detail/World.h"
#include "platform/Scene/ObjectData.h"

using namespace platform::detail;

namespace {
GameObject* Copy(const GameObject* original, Transform* parent, const Vector3* position,
                 const Quaternion* rotation) {
    if (!original || !original->IsAlive()) {
        Debug::LogError("Instantiate: the object to copy is missing or destroyed");
        return nullptr;
    }
    if (parent && !parent->IsAlive()) {
        Debug::LogError("Instantiate of '" + original->name() + "': the parent is destroyed");
        return nullptr;
    }
    // Under a parent the copy joins the parent's scene, which need not be the active one.
    int scene = parent ? parent->gameObject()->sceneHandle() : world().activeScene;
    GameObject* copy = nullptr;
    try {
        copy = CopyTree(*original, scene, parent, nullptr);
    } catch (const std::exception& e) {
        Debug::LogError("Instantiate of '" + original->name() + "' failed: " + e.what());
        return nullptr;
    }
    // The data carries the original's own name, so the suffix is added once the copy exists.
    copy->setName(original->name() + "(Clone)");
    if (position) copy->transform()->SetPosition(*position);
    if (rotation) copy->transform()->SetRotation(*rotation);
    // Comes last, so that lifecycle calls see the final name and place. A copy with a negative
    // scene handle, or one that is inactive in its hierarchy, is not activated.
    if (copy->sceneHandle() >= 0 && copy->activeInHierarchy()) ActivateTree(*copy);
    return copy;
}
}  // namespace

GameObject* Instantiate(const GameObject* original, Transform* parent) {
    return Copy(original, parent, nullptr, nullptr);
}

GameObject* Instantiate(const GameObject* original, const Vector3& position,
                        const Quaternion& rotation, Transform* parent) {
    return Copy(original, parent, &position, &rotation);
}
