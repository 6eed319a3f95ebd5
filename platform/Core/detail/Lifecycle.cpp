/*
 * Takes objects and components from creation through activation, the frame passes and destruction
 * to the final freeing, all on the vectors of the shared world(). Tree operations flatten the
 * hierarchy into a list, sort its components with ByOrder and then call into them, so callbacks
 * follow execution order and not tree position. Destroying only marks and unlinks; the memory
 * stays until FreeDead, which keeps the raw pointers held by a running pass usable. A change to
 * the set of components just sets sortedDirty, and the next pass rebuilds its lists from that.
 */
#include "platform/Core/detail/Lifecycle.h"

#include <algorithm>
#include <iterator>
#include <unordered_set>

#include "platform/Core/Hierarchy.h"
#include "platform/Core/Log.h"
#include "platform/Core/Time.h"
#include "platform/Core/Transform.h"
#include "platform/Core/TypeInfo.h"
#include "platform/Core/detail/World.h"

namespace platform::detail {
namespace {

// A function-local static is built on first use, so a hook can be registered from another unit's
// static initialisation whatever order the units start in.
std::function<void(Object&)>& AssetDestroyHook() {
    static std::function<void(Object&)> hook;
    return hook;
}

// The instance ID breaks ties, so the unstable std::sort still gives a repeatable order.
// Components with (order, ID) of (0, 7), (-5, 9) and (0, 3) sort as 9, 3, 7.
bool ByOrder(const Component* a, const Component* b) {
    int oa = a->executionOrder(), ob = b->executionOrder();
    if (oa != ob) return oa < ob;
    return a->GetInstanceID() < b->GetInstanceID();
}

// Every object of the trees under `roots`, parents before children.
std::vector<GameObject*> CollectTrees(const std::vector<GameObject*>& roots, bool activeOnly) {
    std::vector<GameObject*> out;
    // Filled in reverse because the stack pops from the back; children are pushed last to first
    // for the same reason. Roots A and D, with B and C under A, come out as A, B, C, D.
    std::vector<GameObject*> stack(roots.rbegin(), roots.rend());
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        // Skipping an object here also skips everything below it, since its children are never
        // pushed.
        if (activeOnly && !g->activeInHierarchy()) continue;
        out.push_back(g);
        Transform* t = g->transform();
        for (int i = t->childCount() - 1; i >= 0; --i)
            stack.push_back(t->GetChild(i)->gameObject());
    }
    return out;
}

// The result is a snapshot of raw pointers, so callbacks may add or release components while a
// caller walks it.
std::vector<Component*> ComponentsOf(const std::vector<GameObject*>& objects) {
    std::vector<Component*> out;
    for (GameObject* g : objects)
        for (auto& c : g->components()) out.push_back(c.get());
    std::sort(out.begin(), out.end(), ByOrder);
    return out;
}

}  // namespace

// The one caller of the engine side of Component and GameObject.
struct Lifecycle {
    static void Activate(const std::vector<Component*>& components) {
        for (Component* c : components) c->Activate();
    }

    // Activity is read again after all the disable calls, so routines are aborted only on objects
    // that are inactive by then.
    static void Deactivate(const std::vector<GameObject*>& objects) {
        for (Component* c : ComponentsOf(objects)) c->DisableIfEnabled();
        for (GameObject* g : objects)
            if (!g->activeInHierarchy()) routines::AbortObject(*g);
    }

    // Each step finishes for the whole set before the next begins, so an OnDestroy runs when every
    // component of the set has already been through its disable step, and nothing is marked dead
    // until all callbacks are over.
    static void DestroyTrees(const std::vector<GameObject*>& roots) {
        World& w = world();
        std::vector<GameObject*> objects;
        for (GameObject* g : CollectTrees(roots, false))
            if (!g->destroying()) objects.push_back(g);
        // Must come before the callbacks: if one of them destroys part of the same trees again,
        // the destroying() filter above leaves those objects out and no step runs twice.
        for (GameObject* g : objects) g->MarkDestroying();
        std::vector<Component*> components = ComponentsOf(objects);
        for (Component* c : components) c->DisableIfEnabled();
        for (Component* c : components) c->RunOnDestroy();
        for (GameObject* g : objects) routines::AbortObject(*g);
        for (Component* c : components) c->MarkDestroyed();
        for (GameObject* g : objects) g->MarkDead();
        // Children go with their parents. Scene roots leave their lists in one pass per scene,
        // so unloading a scene stays linear.
        std::unordered_set<const GameObject*> leavingRoots;
        for (GameObject* g : objects) {
            if (g->transform()->parent())
                g->LeaveHierarchy();
            else
                leavingRoots.insert(g);
        }
        if (!leavingRoots.empty())
            for (auto& s : w.scenes)
                std::erase_if(s.roots, [&](GameObject* g) { return leavingRoots.contains(g); });
        // The objects stay in w.objects, dead, until FreeDead sweeps them out in one pass: a
        // search per destroyed object made large teardowns quadratic.
        if (!objects.empty()) w.objectsDied = true;
        w.sortedDirty = true;
        Hierarchy::Changed();
    }

    // Callbacks run while the component is still attached to its object; only then is it released.
    // A repeated call stops at destroyed().
    static void DestroyComponent(Component& c) {
        World& w = world();
        if (c.destroyed()) return;
        // Every object gets its Transform in NewObject, and CollectTrees uses g->transform()
        // without a null check, so an object must not lose it.
        if (dynamic_cast<Transform*>(&c)) {
            Debug::LogError("Destroying the Transform of '" + c.name() +
                            "' is not allowed; destroy the object instead");
            return;
        }
        c.DisableIfEnabled();
        c.RunOnDestroy();
        routines::StopAllOf(c);
        c.MarkDestroyed();
        // Ownership passes from the game object to deadComponents, so a component that destroys
        // itself inside its own Update still exists when that call returns.
        if (auto owned = c.gameObject()->Release(c)) w.deadComponents.push_back(std::move(owned));
        w.sortedDirty = true;
        Hierarchy::Changed();
    }

    // A component without type information counts as taking part in all phases, so it is listed
    // and called instead of being silently left out.
    static unsigned PhasesOf(const Component& c) {
        return c.typeInfo() ? c.typeInfo()->phases : kAllPhases;
    }

    // Only started components can be due in a pass, and nothing starts during one (Start has
    // its own phase), so the lists leave the others out.
    static void RebuildPassLists() {
        World& w = world();
        std::erase_if(w.components, [](Component* c) { return c->destroyed(); });
        std::vector<Component*> due;
        for (Component* c : w.components)
            if (c->started_ && PhasesOf(*c) != 0) due.push_back(c);
        // Sorting once is enough: the loop below copies from `due` in sequence, so each pass list
        // inherits the order.
        std::sort(due.begin(), due.end(), ByOrder);
        // The positions must match kFixedPass, kUpdatePass and kLatePass, because `pass` indexes
        // both this array and passLists. A component with only kUpdatePhase lands in passLists[1]
        // alone.
        constexpr unsigned bits[3] = {kFixedUpdatePhase, kUpdatePhase, kLateUpdatePhase};
        for (int pass = 0; pass < 3; ++pass) {
            std::vector<Component*>& list = w.passLists[pass];
            list.clear();
            for (Component* c : due)
                if (PhasesOf(*c) & bits[pass]) list.push_back(c);
        }
        w.sortedDirty = false;
    }

    // `call` on every component of the pass's list that is due when its turn comes. Components
    // added during the pass wait for the next one (they only mark the lists dirty); destroyed ones
    // stay listed, skipped, until the end of the frame frees them. By index, re-reading the size,
    // so the walk stays in bounds whatever a call does.
    static void ForEachUpdating(const char* what, int pass, void (Component::*call)()) {
        World& w = world();
        if (w.sortedDirty) RebuildPassLists();
        const std::vector<Component*>& list = w.passLists[pass];
        for (std::size_t i = 0; i < list.size(); ++i) {
            Component* c = list[i];
            // Updating() is asked at the last moment, so a component disabled by an earlier call
            // of this pass is skipped. Guarded confines an exception to this one call, and the
            // rest of the list still runs.
            if (c->Updating()) Guarded(what, c, [&] { (c->*call)(); });
        }
    }

    static void RunFixedUpdates() {
        ForEachUpdating("FixedUpdate", kFixedPass, &Component::FixedUpdate);
    }
    static void RunUpdates() { ForEachUpdating("Update", kUpdatePass, &Component::Update); }
    static void RunLateUpdates() {
        ForEachUpdating("LateUpdate", kLatePass, &Component::LateUpdate);
    }

    static void RunStarts() {
        World& w = world();
        if (w.startQueue.empty()) return;
        // The queue is swapped out before any call, so a component queued by a running Start goes
        // into the fresh w.startQueue and waits for the next round without disturbing this loop.
        std::vector<Component*> queue;
        queue.swap(w.startQueue);
        std::sort(queue.begin(), queue.end(), ByOrder);
        for (Component* c : queue) {
            // RunStart may leave the flag as it was; only a real change makes the pass lists out
            // of date.
            const bool wasStarted = c->started_;
            c->RunStart();
            if (c->started_ != wasStarted) w.sortedDirty = true;
        }
    }

    static GameObject* NewObject(const std::string& name, int sceneHandle) {
        World& w = world();
        w.objects.push_back(GameObject::Make(name, sceneHandle));
        // The pointer outlives later growth of w.objects, because the vector moves the unique_ptr
        // and not the object.
        GameObject* raw = w.objects.back().get();
        raw->Attach(std::make_unique<Transform>(), typeid(Transform));
        // A template has the handle kTemplateScene, -1, so it is owned by w.objects but appears in
        // no scene's roots.
        if (sceneHandle >= 0) AddRoot(*raw, sceneHandle);
        return raw;
    }

    static void MoveToScene(GameObject& root, int sceneHandle) {
        if (root.transform()->parent()) {
            Debug::LogWarning("only a root object can move to another scene: '" + root.name() +
                              "'");
            return;
        }
        // RemoveRoot finds the list through the object's current scene handle, so it has to run
        // before SetSceneRecursive changes that handle. The root then goes to the end of the new
        // scene's list.
        RemoveRoot(root);
        root.SetSceneRecursive(sceneHandle);
        AddRoot(root, sceneHandle);
    }

    static void FreeDead() {
        World& w = world();
        if (w.deadObjects.empty() && w.deadComponents.empty() && !w.objectsDied) return;
        routines::DropEnded();
        if (w.objectsDied) {
            // Survivors keep their relative order: with B dead, [A, B, C] becomes [A, C] and B
            // moves to deadObjects.
            const auto dead = std::stable_partition(w.objects.begin(), w.objects.end(),
                                                    [](auto& o) { return !o->destroying(); });
            std::move(dead, w.objects.end(), std::back_inserter(w.deadObjects));
            w.objects.erase(dead, w.objects.end());
            w.objectsDied = false;
        }
        // The test reads the component itself, so every list of raw pointers must be purged before
        // the clear() calls below free the memory. Erasing in place keeps the pass lists sorted,
        // so no rebuild is needed.
        auto dead = [](Component* c) { return c->destroyed(); };
        w.components.erase(std::remove_if(w.components.begin(), w.components.end(), dead),
                           w.components.end());
        for (auto& list : w.passLists) std::erase_if(list, dead);
        w.startQueue.erase(std::remove_if(w.startQueue.begin(), w.startQueue.end(), dead),
                           w.startQueue.end());
        w.deadComponents.clear();
        w.deadObjects.clear();
    }
};

void LogCallError(const char* what, const Component* component, std::string_view reason) {
    std::string where = component ? component->TypeName() + " on '" + component->name() + "'" : "";
    Debug::LogError(std::string(what) + " of " + where + " failed: " + std::string(reason));
}

void ActivateTree(GameObject& root) {
    ActivateObjects({&root});
}

void ActivateObjects(const std::vector<GameObject*>& roots) {
    // Nothing is remembered here: the activation happens only if this is called again once the
    // count is back to 0.
    if (world().building > 0) return;
    Lifecycle::Activate(ComponentsOf(CollectTrees(roots, true)));
}

void DeactivateTree(GameObject& root) {
    if (world().building > 0) return;
    // Collects inactive objects too, because a root that has just been switched off would
    // otherwise yield an empty list.
    Lifecycle::Deactivate(CollectTrees({&root}, false));
}

void DestroyTrees(const std::vector<GameObject*>& roots) {
    Lifecycle::DestroyTrees(roots);
}

void DestroyNow(Object& object) {
    if (!object.IsAlive()) return;
    if (auto* g = dynamic_cast<GameObject*>(&object)) {
        if (g->isTemplate()) {
            // Templates are assets, cached by path; copies of them are what scenes destroy.
            Debug::LogError("template '" + g->name() + "' is an asset and is not destroyed");
            return;
        }
        Lifecycle::DestroyTrees({g});
    } else if (auto* c = dynamic_cast<Component*>(&object)) {
        Lifecycle::DestroyComponent(*c);
    } else if (AssetDestroyHook()) {
        AssetDestroyHook()(object);
    } else {
        MarkObjectDead(object);
    }
}

void SetAssetDestroyHook(std::function<void(Object&)> hook) {
    AssetDestroyHook() = std::move(hook);
}

void MoveToScene(GameObject& root, int sceneHandle) {
    Lifecycle::MoveToScene(root, sceneHandle);
}

GameObject* NewGameObject(const std::string& name, int sceneHandle) {
    return Lifecycle::NewObject(name, sceneHandle);
}

// Appending keeps creation order. The component enters a pass list only when a rebuild finds it
// started.
void TrackComponent(Component& component) {
    World& w = world();
    w.components.push_back(&component);
    w.sortedDirty = true;
}

void RunStarts() {
    Lifecycle::RunStarts();
}

void RunFixedUpdates() {
    Lifecycle::RunFixedUpdates();
}

void RunUpdates() {
    Lifecycle::RunUpdates();
}

void RunLateUpdates() {
    Lifecycle::RunLateUpdates();
}

void RunDueDestroys() {
    std::vector<PendingDestroy> due, later;
    auto& pending = world().pendingDestroys;
    // The small tolerance absorbs rounding in the time sum: at time 2.0 an entry for 2.0000000005
    // is due, while one for 2.1 is kept.
    for (auto& d : pending)
        (d.atTime <= Time::timeAsDouble() + 1e-9 ? due : later).push_back(std::move(d));
    // The list is replaced before anything is destroyed, so a Destroy() requested by a callback is
    // added to the new list and waits for the next call.
    pending.swap(later);
    for (auto& d : due)
        if (Object* o = d.target.TryGet()) DestroyNow(*o);
}

void FreeDead() {
    Lifecycle::FreeDead();
}

}  // namespace platform::detail
