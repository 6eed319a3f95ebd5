// The engine's state for one application run. Internal: only platform/ sources include this.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Core/Engine.h"
#include "platform/Core/GameObject.h"

namespace platform::detail {

struct SceneData {
    int handle = 0;
    std::string name;  // file name without folder and extension
    std::string path;  // as listed in the build list, e.g. "Assets/Scenes/Level 3.json"
    int buildIndex = -1;
    bool loaded = false;
    std::vector<GameObject*> roots;  // in sibling order
};

struct PendingLoad {
    int buildIndex = -1;
    bool additive = false;
};

struct PendingDestroy {
    Ref<Object> target;
    double atTime = 0;
};

inline constexpr int kTemplateScene = -1;
inline constexpr int kDontDestroyScene = 1;

struct World {
    Engine::Options options;
    std::vector<std::string> buildList;                // scene paths by build index
    std::vector<std::unique_ptr<GameObject>> objects;  // scene objects and templates
    std::vector<Component*> components;                // of scene objects, in creation order
    std::vector<Component*> sorted;                    // by (order, creation); rebuilt when dirty
    bool sortedDirty = true;
    std::vector<Component*> startQueue;
    std::vector<PendingDestroy> pendingDestroys;
    std::vector<PendingLoad> pendingLoads;
    std::vector<std::unique_ptr<GameObject>> deadObjects;  // freed at the end of the frame
    bool objectsDied = false;  // destroyed objects wait in `objects` for the end-of-frame sweep
    std::vector<std::unique_ptr<Component>> deadComponents;
    std::vector<SceneData> scenes;  // loaded scenes, in load order; [0] is the kept-across scene
    int nextSceneHandle = 2;
    int activeScene = 0;
    uint64_t nextSerial = 1;
    int building = 0;  // > 0 while data is being read: lifecycle calls wait
};

World& world();
SceneData* FindScene(int handle);

// Lifecycle plumbing shared by GameObject, Transform and the scene loader.
void TrackComponent(Component& component);
void ActivateTree(GameObject& root);    // Awake/OnEnable where due, by execution order
void DeactivateTree(GameObject& root);  // OnDisable where due, routines aborted
void DestroyNow(Object& object);
void MoveToScene(GameObject& root, int sceneHandle);
void AddRoot(GameObject& object, int sceneHandle, int index = -1);
void RemoveRoot(GameObject& object);
void SetSceneRecursive(GameObject& object, int sceneHandle);
// Logs an exception that escaped a lifecycle call or a system.
void LogCallError(const char* what, const Component* component, const std::exception& error);
GameObject* NewGameObject(const std::string& name, int sceneHandle);
void ActivateObjects(const std::vector<GameObject*>& roots);
// Destroys whole trees at once: every OnDisable, then every OnDestroy, by execution order.
void DestroyTrees(const std::vector<GameObject*>& roots);
void RunFixedUpdates();
void MarkObjectDead(Object& object);

// Provided by platform/Scene.
bool ReadBuildList();
bool LoadSceneNow(int buildIndex, bool additive);
void ProcessPendingLoads();
void ResetResources();
void DestroyAsset(Object& asset);

}  // namespace platform::detail
