/*
 * Holds the one World the object model works on, made by the first world() call and dropped by
 * DiscardWorld, and maintains the root list of each scene, where an unknown scene handle makes
 * AddRoot and RemoveRoot do nothing.
 */
#include "platform/Core/detail/World.h"

#include <algorithm>

namespace platform::detail {
namespace {
std::unique_ptr<World> currentWorld;
}

World& world() {
    if (!currentWorld) currentWorld = std::make_unique<World>();
    return *currentWorld;
}

// Asks without creating a world, which calling world() would do.
bool HasWorld() {
    return currentWorld != nullptr;
}

void StartWorld() {
    World& w = world();
    SceneData kept;
    kept.handle = kDontDestroyScene;
    kept.name = "DontDestroyOnLoad";
    kept.loaded = true;
    w.scenes.push_back(kept);
    SceneData untitled;
    // Handles count up from 2 in a fresh world, so this one cannot collide with kDontDestroyScene,
    // 1.
    untitled.handle = w.nextSceneHandle++;
    untitled.name = "Untitled";
    untitled.loaded = true;
    w.scenes.push_back(untitled);
    w.activeScene = untitled.handle;
}

void DiscardWorld() {
    currentWorld.reset();
}

int LoadedObjectCount() {
    int n = 0;
    for (auto& o : world().objects)
        if (!o->isTemplate() && o->IsAlive()) ++n;
    return n;
}

SceneData* FindScene(int handle) {
    for (auto& s : world().scenes)
        if (s.handle == handle) return &s;
    return nullptr;
}

void AddRoot(GameObject& object, int sceneHandle, int index) {
    SceneData* scene = FindScene(sceneHandle);
    if (!scene) return;
    auto& roots = scene->roots;
    // With three roots, both -1 and 9 become 3, which appends.
    if (index < 0 || index > static_cast<int>(roots.size())) index = static_cast<int>(roots.size());
    roots.insert(roots.begin() + index, &object);
}

void RemoveRoot(GameObject& object) {
    SceneData* scene = FindScene(object.sceneHandle());
    if (!scene) return;
    auto& roots = scene->roots;
    roots.erase(std::remove(roots.begin(), roots.end(), &object), roots.end());
}

}  // namespace platform::detail
