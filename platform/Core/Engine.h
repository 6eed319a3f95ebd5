// Engine: the frame loop, object creation and destruction, and the reset that tests use.
//
// One call of Engine::Step(frameTime) runs, in this order:
//   1. time advance     frame count + 1; real time += frameTime; game time += min(frameTime,
//                       Time::maximumDeltaTime) × Time::timeScale
//   2. fixed steps      while a whole Time::fixedDeltaTime of game time is pending: FixedUpdate,
//                       the FixedStep systems (the rope solver), routines waiting for the fixed
//                       step
//   3. BeforeUpdate     systems (input state for this frame, the UI event system)
//   4. Start            pending Starts, by execution order then creation order
//   5. Update
//   6. routines         those waiting for the next frame, for seconds (game or real time) or for a
//                       predicate, in start order; a routine that ends resumes its waiters at once
//   7. Tweens           systems (the tweening library)
//   8. LateUpdate
//   9. Render           systems (only when a renderer is attached)
//  10. end of frame     routines waiting for the end of the frame
//  11. clean-up         deferred destroys, then pending scene loads, then the preference store is
//                       written if a value changed during the frame
// An exception that escapes a lifecycle call or a system is logged and ends only that call.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "platform/Math/Quaternion.h"
#include "platform/Math/Vector3.h"

class Object;
class GameObject;
class Component;
class Transform;

enum class FramePhase { FixedStep, BeforeUpdate, Tweens, Render, EndOfFrame };

class Engine {
public:
    struct Options {
        std::filesystem::path assetsDir = QUORVANE_ASSETS_DIR;
        // Empty: Application::persistentDataPath(); when that is empty too (no HOME and no
        // XDG_DATA_HOME), the preference store stays in memory and an error is logged.
        std::filesystem::path dataDir;
        bool echoLog = true;
    };

    // Starts a fresh application: every engine module and every registered static is reset,
    // the build list is read from assetsDir and the preference store is opened in dataDir.
    // Returns false (and logs why) when the build list cannot be read; the engine still runs.
    static bool Init(const Options& options);
    // Unloads every scene (OnDisable/OnDestroy run) and writes the preference store. Returns
    // false, with the reason in *unsaved, when changes of the run did not reach the disk (another
    // instance holds the data folder, the last write failed, there is no data folder).
    static bool Shutdown(std::string* unsaved = nullptr);
    static bool initialised();

    // Loads build index 0 at once (no frame needs to pass).
    static bool LoadFirstScene();
    static void Step(float frameTime);

    // Systems run in their phase, in registration order. Register once, at static-init time.
    static void RegisterSystem(FramePhase phase, std::function<void()> run);
    // Called by Init, so that statics that outlive scene loads start fresh for every test.
    static void RegisterReset(std::function<void()> reset);
    // Called at the end of Init, once the assets folder is known (project settings files).
    static void RegisterStartup(std::function<void()> startup);

    static const std::filesystem::path& assetsDir();
    static int loadedObjectCount();

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;
    friend struct EngineAccess;
};

// Static helpers that game code writes as plain calls, as in `Destroy(gameObject)`.
// Destroys the object (with its children) or the component at the end of the frame, or after
// `delay` seconds of game time.
void Destroy(Object* object, float delay = 0);
// Destroys at once: OnDisable and OnDestroy run inside this call and handles test false after it.
void DestroyImmediate(Object* object);
// Copies an object tree: the copy is named after the original plus "(Clone)", references inside
// the tree point into the copy, references outside keep pointing where they did. The copy goes
// under `parent` (world position kept) or to the root of the active scene.
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject* original, const Vector3& position,
                        const Quaternion& rotation, Transform* parent = nullptr);
template <class T>
T* Instantiate(const T* originalComponent, Transform* parent = nullptr);
// Moves a root object into the scene that survives single loads.
void DontDestroyOnLoad(GameObject* object);
// Objects of loaded scenes (templates never), in creation order.
std::vector<GameObject*> AllSceneObjects(bool includeInactive = false);
template <class T>
T* FindObjectOfType(bool includeInactive = false);
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false);
// The first active object of a loaded scene with this name.
GameObject* FindGameObject(const std::string& name);

#include "platform/Core/GameObject.h"

template <class T>
T* Instantiate(const T* originalComponent, Transform* parent) {
    const GameObject* source = originalComponent->gameObject();
    int index = 0;
    for (auto* c : source->template GetComponents<T>()) {
        if (c == originalComponent) break;
        ++index;
    }
    GameObject* copy = Instantiate(source, parent);
    if (!copy) return nullptr;
    auto all = copy->template GetComponents<T>();
    return index < static_cast<int>(all.size()) ? all[index] : nullptr;
}

template <class T>
T* FindObjectOfType(bool includeInactive) {
    for (GameObject* g : AllSceneObjects(includeInactive))
        if (T* t = g->GetComponent<T>()) return t;
    return nullptr;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    for (GameObject* g : AllSceneObjects(includeInactive))
        for (T* t : g->GetComponents<T>()) out.push_back(t);
    return out;
}
