// Scenes: data files under Assets/ listed in the build list (Assets/build.json) in build-index
// order. Loads requested during a frame happen at its end (see platform/Runtime/Engine.h), in
// request order.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/Core/Delegate.h"

class GameObject;

enum class LoadSceneMode { Single, Additive };

// A handle to a loaded scene; invalid once the scene is unloaded.
class Scene {
public:
    Scene() = default;
    explicit Scene(int handle) : handle_(handle) {}
    bool IsValid() const;
    // The file name without folder and extension, e.g. "Level 3".
    std::string name() const;
    std::string path() const;
    int buildIndex() const;
    bool isLoaded() const;
    int rootCount() const;
    std::vector<GameObject*> GetRootGameObjects() const;
    int handle() const { return handle_; }
    friend bool operator==(const Scene& a, const Scene& b) { return a.handle_ == b.handle_; }

private:
    int handle_ = 0;
};

struct SceneManager {
    // Single replaces every loaded scene except the kept-across one; Additive adds the scene.
    // A build index outside the build list logs an error and loads nothing. A scene that
    // cannot be read leaves the running scenes as they were; a Single load of a file whose text
    // was read cleanly before frees the running scenes before making the new one (a reload never
    // holds two copies of the main scene).
    static void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    // By scene name (file name without extension) or by path as listed in the build list.
    // A scene that is not in the build list logs an error and loads nothing.
    static void LoadScene(const std::string& nameOrPath,
                          LoadSceneMode mode = LoadSceneMode::Single);
    static Scene GetActiveScene();
    static bool SetActiveScene(Scene scene);
    // Loaded scenes, not counting the kept-across scene.
    static int sceneCount();
    static Scene GetSceneAt(int index);
    static Scene GetSceneByName(const std::string& name);
    static int sceneCountInBuildSettings();
    static bool loadPending();
    // A load is pending that replaces the loaded scenes (not one added to them).
    static bool singleLoadPending();

    // Raised after a loaded scene's objects have had Awake and OnEnable.
    static inline Delegate<Scene, LoadSceneMode> sceneLoaded;
};

namespace platform {
// Runs `reset` whenever a single load replaces the loaded scenes, before the new scene's objects
// wake: scene-wide settings (the sky, the fog) belong to the scene that set them. Safe at
// static-init time.
void RegisterSingleLoadReset(std::function<void()> reset);
}  // namespace platform

struct SceneUtility {
    // "" when the index is outside the build list.
    static std::string GetScenePathByBuildIndex(int buildIndex);
    static int GetBuildIndexByScenePath(const std::string& path);
};
