// ObjectPool: inactive ready-made copies of a few templates, handed out by template name.
#pragma once

#include <vector>

#include "platform/Core/Component.h"

// Copies are children of the pool's object. A copy is free while its own active flag is off; the
// caller activates what it gets and the copy gives itself back by deactivating. Copies are matched
// by name, not by template, so templates with equal names share copies. The pool never shrinks
// on its own and has no cap.
class ObjectPool : public Component {
public:
    // The templates, by index (editor-set).
    std::vector<Ref<GameObject>> prefabs;
    // Copies made of each template when the pool fills itself; at most kMaxPreloadObjects, so a
    // huge count from data cannot exhaust memory.
    int noOfPreloadObjects = 20;
    static constexpr int kMaxPreloadObjects = 1000;
    // Every copy that belongs to the pool, in creation order; destroyed copies stay as dead
    // entries.
    std::vector<Ref<GameObject>> list;
    // Fill the pool when it is created.
    bool autoPreload = true;
    // Entries in `list`, stored after each change; the bound of the searches.
    int count = 0;

    // prefabs[0]; needs at least one template.
    GameObject* firstPrefab() const;

    // A free copy named like `prefab`, or a new one. Returned inactive; valid while the pool's
    // scene lives.
    GameObject* Pool(GameObject* prefab);
    GameObject* Pool(int prefabIndex);
    GameObject* PoolRandomly();
    GameObject* PoolFirstPrefab();
    // Drops the list (its copies are left alone) and makes noOfPreloadObjects copies (at most
    // kMaxPreloadObjects) of every template, in template order.
    void PreloadObjects();
    // noOfObjec more copies of prefabs[objectIndex], whatever is free.
    void Preload(int objectIndex, int noOfObjec);
    // Takes obj out of the pool, then destroys it.
    void DestroyObject(GameObject* obj);
    // Takes obj out of the pool; obj itself is untouched and never handed out again.
    void Remove(GameObject* obj);
    // Destroys every copy and empties the pool.
    void DestroyObjects();

protected:
    void Awake() override;

private:
    GameObject* Create(GameObject* prefab);
    void RemoveEntry(GameObject* obj);
};
