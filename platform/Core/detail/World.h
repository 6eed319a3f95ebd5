// The object model's state for one application run: every object, the component lists the frame
// phases run over, the loaded scenes' roots and the deferred destroys. Internal: only platform/
// sources include this.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/Core/Component.h"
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

struct PendingDestroy {
    Ref<Object> target;
    double atTime = 0;
};

inline constexpr int kFixedPass = 0, kUpdatePass = 1, kLatePass = 2;

inline constexpr int kTemplateScene = -1;
inline constexpr int kDontDestroyScene = 1;

struct World {
    std::filesystem::path assetsDir = QUORVANE_ASSETS_DIR;
    std::vector<std::unique_ptr<GameObject>> objects;  // scene objects and templates
    std::vector<Component*> components;                // of scene objects, in creation order
    // What each frame pass visits (kFixedPass, kUpdatePass, kLatePass): the started components
    // whose type overrides that call, by (order, creation). Rebuilt at the start of a pass when
    // dirty; set dirty by every component added, destroyed, replaced or started.
    std::vector<Component*> passLists[3];
    bool sortedDirty = true;
    std::vector<Component*> startQueue;
    std::vector<PendingDestroy> pendingDestroys;
    std::vector<std::unique_ptr<GameObject>> deadObjects;  // freed at the end of the frame
    bool objectsDied = false;  // destroyed objects wait in `objects` for the end-of-frame sweep
    std::vector<std::unique_ptr<Component>> deadComponents;
    std::vector<SceneData> scenes;  // loaded scenes, in load order; [0] is the kept-across scene
    int nextSceneHandle = 2;
    int activeScene = 0;
    uint64_t nextSerial = 1;
    int building = 0;  // > 0 while data is being read: lifecycle calls wait
};

// Made on first use.
World& world();
bool HasWorld();
// Fills a fresh world with the kept-across scene and an empty active scene, "Untitled".
void StartWorld();
// Frees the world and every object in it without a lifecycle call.
void DiscardWorld();
// Objects of loaded scenes (templates not counted).
int LoadedObjectCount();

SceneData* FindScene(int handle);
void AddRoot(GameObject& object, int sceneHandle, int index = -1);
void RemoveRoot(GameObject& object);

}  // namespace platform::detail
