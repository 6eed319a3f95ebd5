/*
 * Copies enter the pool through Create, which names, parents, deactivates and lists them; Pool
 * then searches that list by name and active flag before creating another. The list holds
 * references that may have died, so readers go through TryGet and skip the empty ones. `count`
 * bounds the loops and must be refreshed after each change to the list.
 */
#include "Components/Helper/ObjectPool.h"

#include <algorithm>

#include "platform/Core/Random.h"
#include "platform/Core/SceneObjects.h"
#include "platform/Core/Transform.h"
#include "platform/Scene/Instantiate.h"
#include "platform/Scene/TypeRegistry.h"

namespace {
const RegisterComponent<ObjectPool> registration("ObjectPool", 0, [](auto& t) {
    t.Field("prefabs", &ObjectPool::prefabs);
    t.Field("noOfPreloadObjects", &ObjectPool::noOfPreloadObjects);
    t.Field("autoPreload", &ObjectPool::autoPreload);
    t.Method("PreloadObjects", &ObjectPool::PreloadObjects);
    t.Method("DestroyObjects", &ObjectPool::DestroyObjects);
});
}  // namespace

void ObjectPool::Awake() {
    if (autoPreload) PreloadObjects();
}

GameObject* ObjectPool::firstPrefab() const {
    return prefabs.at(0).get();
}

GameObject* ObjectPool::Pool(GameObject* prefab) {
    const std::string& wanted = prefab->name();
    for (int i = 0; i < count; ++i) {
        GameObject* entry = list[static_cast<std::size_t>(i)].TryGet();
        // The copy stays free until the caller activates it, so two calls before that return the
        // same object.
        if (entry && !entry->activeSelf() && entry->name() == wanted) return entry;
    }
    return Create(prefab);
}

GameObject* ObjectPool::Pool(int prefabIndex) {
    // A negative index becomes a huge unsigned one, so at() throws std::out_of_range for it as
    // well.
    return Pool(prefabs.at(static_cast<std::size_t>(prefabIndex)).get());
}

GameObject* ObjectPool::PoolRandomly() {
    return Pool(Random::Range(0, static_cast<int>(prefabs.size())));
}

GameObject* ObjectPool::PoolFirstPrefab() {
    return Pool(firstPrefab());
}

void ObjectPool::PreloadObjects() {
    list.clear();
    count = 0;
    // A negative setting passes through min unchanged and makes no copies.
    const int copies = std::min(noOfPreloadObjects, kMaxPreloadObjects);
    for (const Ref<GameObject>& prefab : prefabs)
        for (int i = 0; i < copies; ++i) Create(prefab.get());
}

void ObjectPool::Preload(int objectIndex, int noOfObjec) {
    GameObject* prefab = prefabs.at(static_cast<std::size_t>(objectIndex)).get();
    for (int i = 0; i < noOfObjec; ++i) Create(prefab);
}

GameObject* ObjectPool::Create(GameObject* prefab) {
    GameObject* copy = Instantiate(prefab);
    if (!copy) return nullptr;  // Instantiate has logged why
    // Pool compares names exactly, so a copy must carry its template's name to be found again.
    copy->setName(prefab->name());
    copy->transform()->SetParent(transform());
    copy->SetActive(false);
    list.emplace_back(copy);
    count = static_cast<int>(list.size());
    return copy;
}

void ObjectPool::RemoveEntry(GameObject* obj) {
    if (!obj) return;  // dead entries also read as null: never take one of them by mistake
    auto it = std::find_if(list.begin(), list.end(),
                           [obj](const Ref<GameObject>& e) { return e.TryGet() == obj; });
    if (it != list.end()) list.erase(it);
    count = static_cast<int>(list.size());
}

void ObjectPool::DestroyObject(GameObject* obj) {
    // Taken out first, while the pointer can still be matched against live entries; afterwards it
    // would remain as a dead one.
    RemoveEntry(obj);
    Destroy(obj);
}

void ObjectPool::Remove(GameObject* obj) {
    RemoveEntry(obj);
}

void ObjectPool::DestroyObjects() {
    for (int i = 0; i < count; ++i)
        if (GameObject* entry = list[static_cast<std::size_t>(i)].TryGet()) Destroy(entry);
    list.clear();
    count = 0;
}
