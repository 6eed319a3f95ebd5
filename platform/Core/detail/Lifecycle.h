// The object model's lifecycle plumbing: activation, deactivation, destruction and the calls of
// each frame phase, always by execution order, then creation order. Internal to platform/: the
// object model's own units, the scene loader and the frame loop call it.
#pragma once

#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Core/Component.h"

namespace platform::detail {

// Logs a failed lifecycle call, system or message: "<what> of <Type> on '<object>' failed:
// <reason>".
void LogCallError(const char* what, const Component* component, std::string_view reason);

// Runs `call`; an exception of any type that escapes it is logged and ends only that call.
template <class F>
void Guarded(const char* what, const Component* component, F&& call) {
    try {
        call();
    } catch (const std::exception& e) {
        LogCallError(what, component, e.what());
    } catch (...) {
        LogCallError(what, component, "unknown exception");
    }
}

// Awake and OnEnable where due, in the active parts of the trees under `roots`. Waits (does
// nothing) while data is being read.
void ActivateObjects(const std::vector<GameObject*>& roots);
void ActivateTree(GameObject& root);
// OnDisable where due; routines of objects now inactive are aborted. Waits while data is read.
void DeactivateTree(GameObject& root);
// Destroys whole trees at once: every OnDisable, then every OnDestroy, by execution order; the
// objects are freed at the end of the frame.
void DestroyTrees(const std::vector<GameObject*>& roots);
// DestroyImmediate: a tree, a component or an asset. Templates are refused (logged).
void DestroyNow(Object& object);
// What destroying an asset (an object that is neither a game object nor a component) does; the
// resource cache registers one that forgets the asset and then calls MarkObjectDead. Until one
// is set, the asset is only marked dead. Set once, at static-init time.
void SetAssetDestroyHook(std::function<void(Object&)> hook);
// Moves a root object (and its tree) to another scene; a child logs a warning and stays.
void MoveToScene(GameObject& root, int sceneHandle);

// A new active object with its Transform, as a root of the scene (a template when the handle is
// kTemplateScene). Lifecycle calls run unless data is being read.
GameObject* NewGameObject(const std::string& name, int sceneHandle);
// Lists a scene object's new component for the frame phases.
void TrackComponent(Component& component);

// The frame phases' calls, each over the components that are due, by execution order, then
// creation order.
void RunStarts();
void RunFixedUpdates();
void RunUpdates();
void RunLateUpdates();
// Destroys what Destroy() scheduled for now or earlier, in request order.
void RunDueDestroys();
// Frees the objects and components destroyed so far (the end of the frame).
void FreeDead();

}  // namespace platform::detail
