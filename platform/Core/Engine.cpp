/*
 * Owns the one World of scenes, objects and components and drives it: Init builds it, Step
 * advances it by a frame and Shutdown tears it down. Step settles the clock, runs the fixed steps,
 * then Start, Update, routines and LateUpdate with registered systems in between, and ends with
 * queued destroys and scene loads. Activation, destruction and the frame passes gather their
 * components into a sorted list before calling any of them, so callbacks may change the world
 * meanwhile. Destroyed objects and components are flagged and set aside until FreeDead releases
 * them, which keeps raw pointers to them valid until then.
 */
#include "platform/Core/Engine.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <unordered_set>

#include "platform/Core/Application.h"
#include "platform/Core/Clock.h"
#include "platform/Core/Hierarchy.h"
#include "platform/Core/Log.h"
#include "platform/Core/Random.h"
#include "platform/Core/RunState.h"
#include "platform/Core/Time.h"
#include "platform/Core/Transform.h"
#include "platform/Core/detail/World.h"
#include "platform/Prefs/PlayerPrefs.h"
#include "platform/Scene/Resources.h"
#include "platform/Scene/SceneManager.h"
#include "platform/Scene/TypeRegistry.h"

namespace platform::detail {
namespace {

// Created by the first call of world() and dropped by Shutdown. Init tests it to see whether an
// earlier run is still loaded.
std::unique_ptr<World> currentWorld;
// Scaled seconds not yet used up by fixed steps; the rest carries over to the next frame.
double fixedAccumulator = 0;
bool engineInitialised = false;

struct SystemEntry {
    FramePhase phase;
    std::function<void()> run;
};
// A static inside a function is built on first use, so other files can register from their static
// initialisers in whatever order those run. Neither Init nor Shutdown clears the list.
std::vector<SystemEntry>& Systems() {
    static std::vector<SystemEntry> systems;
    return systems;
}
std::vector<std::function<void()>>& Startups() {
    static std::vector<std::function<void()>> startups;
    return startups;
}

// The instance id breaks ties because std::sort does not keep equal elements in place. Orders 0,
// 0, -5 with ids 7, 4, 9 come out as ids 9, 4, 7.
bool ByOrder(const Component* a, const Component* b) {
    int oa = a->executionOrder(), ob = b->executionOrder();
    if (oa != ob) return oa < ob;
    return a->GetInstanceID() < b->GetInstanceID();
}

// Systems of one phase run in the order they were registered. A std::exception ends only the
// system that threw it.
void RunSystems(FramePhase phase) {
    for (auto& s : Systems()) {
        if (s.phase != phase) continue;
        try {
            s.run();
        } catch (const std::exception& e) {
            Debug::LogError(std::string("system failed: ") + e.what());
        }
    }
}

// Every object of the trees under `roots`, parents before children.
std::vector<GameObject*> CollectTrees(const std::vector<GameObject*>& roots, bool activeOnly) {
    std::vector<GameObject*> out;
    // Filled back to front so that the first root comes off first; children are pushed in reverse
    // for the same reason. Root A with children B and C, followed by root D, comes out as A, B, C,
    // D.
    std::vector<GameObject*> stack(roots.rbegin(), roots.rend());
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        // Drops the whole subtree too, as nothing below an inactive object can be active in the
        // hierarchy.
        if (activeOnly && !g->activeInHierarchy()) continue;
        out.push_back(g);
        Transform* t = g->transform();
        for (int i = t->childCount() - 1; i >= 0; --i)
            stack.push_back(t->GetChild(i)->gameObject());
    }
    return out;
}

// Sorts across all the objects together, so execution order wins over place in the tree: a child's
// component of order -1 comes before its parent's of order 0.
std::vector<Component*> ComponentsOf(const std::vector<GameObject*>& objects) {
    std::vector<Component*> out;
    for (GameObject* g : objects)
        for (auto& c : g->components()) out.push_back(c.get());
    std::sort(out.begin(), out.end(), ByOrder);
    return out;
}

}  // namespace

World& world() {
    if (!currentWorld) currentWorld = std::make_unique<World>();
    return *currentWorld;
}

// Null for an unknown handle, which AddRoot and RemoveRoot take as nothing to do. The pointer
// leads into the world's own list, so hold it only while that list stays unchanged.
SceneData* FindScene(int handle) {
    for (auto& s : world().scenes)
        if (s.handle == handle) return &s;
    return nullptr;
}

void LogCallError(const char* what, const Component* component, const std::exception& error) {
    std::string where = component ? component->TypeName() + " on '" + component->name() + "'" : "";
    Debug::LogError(std::string(what) + " of " + where + " failed: " + error.what());
}

// Keeps one failing callback from stopping the frame: a std::exception is logged and control
// returns as if the call had ended. Flags set beforehand stay set, so a component whose Awake
// threw counts as awoken and is not tried again.
template <class F>
void Guarded(const char* what, Component* c, F&& call) {
    try {
        call();
    } catch (const std::exception& e) {
        LogCallError(what, c, e);
    }
}

}  // namespace platform::detail

using namespace platform::detail;

// Calls into protected lifecycle members from the engine's free functions.
struct EngineAccess {
    static void Awake(Component& c) {
        Guarded("Awake", &c, [&] { c.Awake(); });
    }
    static void OnEnable(Component& c) {
        Guarded("OnEnable", &c, [&] { c.OnEnable(); });
    }
    static void OnDisable(Component& c) {
        Guarded("OnDisable", &c, [&] { c.OnDisable(); });
    }
    static void OnDestroy(Component& c) {
        Guarded("OnDestroy", &c, [&] { c.OnDestroy(); });
    }
    static void Start(Component& c) {
        Guarded("Start", &c, [&] { c.Start(); });
    }
    static void Update(Component& c) {
        Guarded("Update", &c, [&] { c.Update(); });
    }
    static void LateUpdate(Component& c) {
        Guarded("LateUpdate", &c, [&] { c.LateUpdate(); });
    }
    static void FixedUpdate(Component& c) {
        Guarded("FixedUpdate", &c, [&] { c.FixedUpdate(); });
    }

    static void Enable(Component& c) {
        // Set before OnEnable, so a disable from inside that callback finds an enabled component
        // and runs OnDisable.
        c.enabledState_ = true;
        OnEnable(c);
        // The flags are read again because OnEnable may have changed them. startQueued_ keeps a
        // component that is disabled and enabled again before the next Start phase from entering
        // the queue twice.
        if (!c.started_ && !c.startQueued_ && c.enabledState_ && !c.destroyed_) {
            c.startQueued_ = true;
            world().startQueue.push_back(&c);
        }
    }
    static void Disable(Component& c) {
        c.enabledState_ = false;
        OnDisable(c);
    }

    static void Activate(const std::vector<Component*>& components) {
        for (Component* c : components) {
            // The list was made before the first callback, so an earlier component's Awake may
            // since have destroyed this one or switched its object off. Awake and OnEnable run
            // together per component: A.Awake, A.OnEnable, B.Awake, B.OnEnable.
            if (c->destroyed_ || !c->gameObject_->activeInHierarchy()) continue;
            if (!c->awoken_) {
                c->awoken_ = true;
                Awake(*c);
            }
            if (c->enabled_ && !c->enabledState_ && !c->destroyed_ &&
                c->gameObject_->activeInHierarchy())
                Enable(*c);
        }
    }

    static void Deactivate(const std::vector<GameObject*>& objects) {
        // Components on a child that was already inactive have enabledState_ false and get no
        // second OnDisable.
        for (Component* c : ComponentsOf(objects))
            if (c->enabledState_ && !c->destroyed_) Disable(*c);
        // An OnDisable may have switched an object on again; the routines of one that is active
        // once more keep running.
        for (GameObject* g : objects)
            if (!g->activeInHierarchy()) routines::AbortObject(*g);
    }

    // Works in passes over all the trees: OnDisable, then OnDestroy, then the routines, and only
    // then MarkDead. An OnDestroy can therefore still reach its neighbours, since this method
    // marks nothing dead before the callbacks are over.
    static void DestroyTrees(const std::vector<GameObject*>& roots) {
        World& w = world();
        std::vector<GameObject*> objects;
        // Objects already being destroyed are left out, so an OnDestroy that destroys its own
        // object or a child of it starts no second round.
        for (GameObject* g : CollectTrees(roots, false))
            if (!g->destroyed_) objects.push_back(g);
        // Flagged before the callbacks: from here activeInHierarchy answers false, SetActive
        // returns at once and Attach sends a new component straight to deadComponents.
        for (GameObject* g : objects) g->destroyed_ = true;
        std::vector<Component*> components = ComponentsOf(objects);
        for (Component* c : components)
            if (c->enabledState_ && !c->destroyed_) Disable(*c);
        for (Component* c : components)
            if (c->awoken_ && !c->destroyed_) OnDestroy(*c);
        for (GameObject* g : objects) routines::AbortObject(*g);
        for (Component* c : components) {
            c->destroyed_ = true;
            c->MarkDead();
        }
        for (GameObject* g : objects) g->MarkDead();
        // Detach the roots of the destroyed trees; children go with their parents. Scene roots
        // leave their lists in one pass per scene, so unloading a scene stays linear.
        std::unordered_set<const GameObject*> leavingRoots;
        for (GameObject* g : objects) {
            Transform* t = g->transform();
            Transform* p = t->parent();
            // True just for the top of a tree whose parent survives. In a chain A, B, C with B
            // destroyed, B leaves A while C stays linked under B.
            if (p && !p->gameObject()->destroyed_) {
                t->Detach();
            } else if (!p) {
                leavingRoots.insert(g);
            }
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

    static void DestroyComponent(Component& c) {
        World& w = world();
        if (c.destroyed_) return;
        // The tree walks follow transform() without a null test, so an object has to keep its
        // Transform for as long as it exists.
        if (dynamic_cast<Transform*>(&c)) {
            Debug::LogError("Destroying the Transform of '" + c.name() +
                            "' is not allowed; destroy the object instead");
            return;
        }
        if (c.enabledState_) Disable(c);
        // OnDisable may have destroyed the component already, so destroyed_ is read again. In that
        // case the search further down finds nothing to move.
        if (c.awoken_ && !c.destroyed_) OnDestroy(c);
        routines::StopAllOf(c);
        c.destroyed_ = true;
        c.MarkDead();
        auto& list = c.gameObject_->components_;
        auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &c; });
        if (it != list.end()) {
            // Ownership moves instead of ending here, because the call may come from one of this
            // component's own methods. FreeDead releases it.
            w.deadComponents.push_back(std::move(*it));
            list.erase(it);
        }
        w.sortedDirty = true;
        Hierarchy::Changed();
    }

    static void ForEachSorted(void (*call)(Component&)) {
        World& w = world();
        // Sorting waits until a pass needs it, so a hundred components added between two passes
        // cost one sort.
        if (w.sortedDirty) {
            w.components.erase(std::remove_if(w.components.begin(), w.components.end(),
                                              [](Component* c) { return c->destroyed_; }),
                               w.components.end());
            w.sorted = w.components;
            std::sort(w.sorted.begin(), w.sorted.end(), ByOrder);
            w.sortedDirty = false;
        }
        // A copy, because a callback may start another pass that rebuilds w.sorted. Components
        // created now wait for a later pass; those destroyed or disabled on the way are caught by
        // the test below.
        std::vector<Component*> snapshot = w.sorted;
        for (Component* c : snapshot)
            if (!c->destroyed_ && c->started_ && c->enabledState_) call(*c);
    }

    static void RunStarts() {
        World& w = world();
        if (w.startQueue.empty()) return;
        std::vector<Component*> queue;
        // Swapped out first, so a component enabled from inside a Start lands in the emptied queue
        // and gets its own Start in the next phase.
        queue.swap(w.startQueue);
        std::sort(queue.begin(), queue.end(), ByOrder);
        for (Component* c : queue) {
            // Cleared even for a component that is then skipped, so its next Enable can queue it
            // again.
            c->startQueued_ = false;
            if (c->destroyed_ || !c->enabledState_ || c->started_) continue;
            c->started_ = true;
            Start(*c);
        }
    }

    static void MarkDead(Object& o) { o.MarkDead(); }

    // Changes the handle through the whole subtree but leaves the scenes' root lists alone;
    // MoveToScene updates those around this call.
    static void SetScene(GameObject& object, int sceneHandle) {
        object.sceneHandle_ = sceneHandle;
        Transform* t = object.transform();
        for (int i = 0; i < t->childCount(); ++i)
            SetScene(*t->GetChild(i)->gameObject(), sceneHandle);
    }

    static GameObject* NewObject(const std::string& name, int sceneHandle) {
        World& w = world();
        std::unique_ptr<GameObject> object(new GameObject());
        GameObject* raw = object.get();
        raw->name_ = name;
        raw->sceneHandle_ = sceneHandle;
        w.objects.push_back(std::move(object));
        // Attached first, so the Transform sits in components_[0]; Attach counts on that place
        // when a specialised one replaces it.
        raw->Attach(std::make_unique<Transform>(), typeid(Transform));
        // A negative handle puts the object in no scene's root list.
        if (sceneHandle >= 0) AddRoot(*raw, sceneHandle);
        return raw;
    }

    static void FreeDead() {
        World& w = world();
        if (w.deadObjects.empty() && w.deadComponents.empty() && !w.objectsDied) return;
        routines::DropEnded();
        if (w.objectsDied) {
            // Stable, so live objects keep their order, which decides which of several objects
            // with one name FindGameObject returns.
            const auto dead = std::stable_partition(w.objects.begin(), w.objects.end(),
                                                    [](auto& o) { return !o->destroyed_; });
            std::move(dead, w.objects.end(), std::back_inserter(w.deadObjects));
            w.objects.erase(dead, w.objects.end());
            w.objectsDied = false;
        }
        // The raw pointers leave these three lists before the owners are cleared below; otherwise
        // the next pass would follow pointers to freed components.
        auto dead = [](Component* c) { return c->destroyed_; };
        w.components.erase(std::remove_if(w.components.begin(), w.components.end(), dead),
                           w.components.end());
        w.sorted.erase(std::remove_if(w.sorted.begin(), w.sorted.end(), dead), w.sorted.end());
        w.startQueue.erase(std::remove_if(w.startQueue.begin(), w.startQueue.end(), dead),
                           w.startQueue.end());
        w.deadComponents.clear();
        w.deadObjects.clear();
    }
};

namespace platform::detail {

void TrackComponent(Component& component) {
    World& w = world();
    w.components.push_back(&component);
    w.sortedDirty = true;
}

void ActivateTree(GameObject& root) {
    ActivateObjects({&root});
}

void ActivateObjects(const std::vector<GameObject*>& roots) {
    // Callbacks must not run in a half-built tree. Nothing is remembered here, so the roots wake
    // only through a later call.
    if (world().building > 0) return;
    std::vector<GameObject*> objects = CollectTrees(roots, true);
    EngineAccess::Activate(ComponentsOf(objects));
}

void DeactivateTree(GameObject& root) {
    if (world().building > 0) return;
    // Inactive objects are collected too: SetActive has already switched the root off, and an
    // active-only walk would return nothing.
    EngineAccess::Deactivate(CollectTrees({&root}, false));
}

void DestroyTrees(const std::vector<GameObject*>& roots) {
    EngineAccess::DestroyTrees(roots);
}

// A GameObject takes its whole tree with it, a component goes alone, and any other object is
// handed to DestroyAsset. Destroying something a second time does nothing.
void DestroyNow(Object& object) {
    if (!object.IsAlive()) return;
    if (auto* g = dynamic_cast<GameObject*>(&object)) {
        if (g->isTemplate()) {
            // Templates are assets, cached by path; copies of them are what scenes destroy.
            Debug::LogError("template '" + g->name() + "' is an asset and is not destroyed");
            return;
        }
        EngineAccess::DestroyTrees({g});
    } else if (auto* c = dynamic_cast<Component*>(&object)) {
        EngineAccess::DestroyComponent(*c);
    } else {
        DestroyAsset(object);
    }
}

void AddRoot(GameObject& object, int sceneHandle, int index) {
    SceneData* scene = FindScene(sceneHandle);
    if (!scene) return;
    auto& roots = scene->roots;
    // An index outside the list appends: with three roots, -1 and 7 both become 3, while 1 inserts
    // before the second root.
    if (index < 0 || index > static_cast<int>(roots.size())) index = static_cast<int>(roots.size());
    roots.insert(roots.begin() + index, &object);
}

void RemoveRoot(GameObject& object) {
    SceneData* scene = FindScene(object.sceneHandle());
    if (!scene) return;
    auto& roots = scene->roots;
    roots.erase(std::remove(roots.begin(), roots.end(), &object), roots.end());
}

void SetSceneRecursive(GameObject& object, int sceneHandle) {
    EngineAccess::SetScene(object, sceneHandle);
}

void MoveToScene(GameObject& root, int sceneHandle) {
    if (root.transform()->parent()) {
        Debug::LogWarning("only a root object can move to another scene: '" + root.name() + "'");
        return;
    }
    // RemoveRoot finds the old scene through the object's handle, so it has to run before
    // SetSceneRecursive overwrites that handle.
    RemoveRoot(root);
    SetSceneRecursive(root, sceneHandle);
    AddRoot(root, sceneHandle);
}

GameObject* NewGameObject(const std::string& name, int sceneHandle) {
    return EngineAccess::NewObject(name, sceneHandle);
}

void RunFixedUpdates() {
    EngineAccess::ForEachSorted(EngineAccess::FixedUpdate);
}

void MarkObjectDead(Object& object) {
    EngineAccess::MarkDead(object);
}

}  // namespace platform::detail

// ---- Engine ---------------------------------------------------------------------------------

void Engine::RegisterSystem(FramePhase phase, std::function<void()> run) {
    Systems().push_back({phase, std::move(run)});
}

void Engine::RegisterReset(std::function<void()> reset) {
    platform::RegisterRunReset(std::move(reset));
}

// Init runs these in order of registration, and again each time it is called.
void Engine::RegisterStartup(std::function<void()> startup) {
    Startups().push_back(std::move(startup));
}

bool Engine::initialised() {
    return engineInitialised;
}

// Returns what ReadBuildList reports; the engine counts as initialised either way.
bool Engine::Init(const Options& options) {
    if (currentWorld) {
        // Unload quietly: a test that failed half-way must not leak into the next one.
        routines::Reset();
        currentWorld.reset();
    }
    LogCapture::Clear();
    LogCapture::SetEcho(options.echoLog);
    Time::ResetForTests();
    Random::ResetForTests();
    Clock::ResetForTests();
    Clock::UseSystemClock();  // the fixture fixes it for tests
    Application::ResetForTests();
    PlayerPrefs::ResetForTests();
    ResetResources();
    // Time left over from an earlier run would otherwise set off fixed steps in the first frame.
    fixedAccumulator = 0;
    platform::ResetRunState();

    World& w = world();
    w.options = options;
    SceneData kept;
    kept.handle = kDontDestroyScene;
    kept.name = "DontDestroyOnLoad";
    kept.loaded = true;
    w.scenes.push_back(kept);
    SceneData untitled;
    untitled.handle = w.nextSceneHandle++;
    untitled.name = "Untitled";
    untitled.loaded = true;
    w.scenes.push_back(untitled);
    w.activeScene = untitled.handle;

    // The folder has to be known before PlayerPrefs opens its file there. Without the option, the
    // path Application gives by itself is used.
    if (!options.dataDir.empty()) Application::SetPersistentDataPath(options.dataDir);
    if (const std::filesystem::path data = Application::persistentDataPath(); !data.empty())
        PlayerPrefs::Open(data / "prefs.json");
    else
        Debug::LogError(
            "no data folder (neither XDG_DATA_HOME nor HOME is set): progress is kept "
            "in memory only");
    engineInitialised = true;
    bool buildList = ReadBuildList();
    // Runs last, so a startup function finds the scenes set up and the build list already read.
    for (auto& startup : Startups()) startup();
    return buildList;
}

// Destroys the scenes while PlayerPrefs is still open, so values written from OnDisable or
// OnDestroy are there for the flush. Without a world it returns true and leaves `unsaved` as it
// was.
bool Engine::Shutdown(std::string* unsaved) {
    if (!currentWorld) return true;
    std::vector<GameObject*> roots;
    for (auto& s : world().scenes) roots.insert(roots.end(), s.roots.begin(), s.roots.end());
    EngineAccess::DestroyTrees(roots);
    EngineAccess::FreeDead();
    routines::Reset();
    PlayerPrefs::FlushIfChanged();  // an unchanged store never overwrites the file
    const std::string lost = PlayerPrefs::Close();
    ResetResources();
    currentWorld.reset();
    engineInitialised = false;
    if (unsaved) *unsaved = lost;
    return lost.empty();
}

const std::filesystem::path& Engine::assetsDir() {
    return world().options.assetsDir;
}

int Engine::loadedObjectCount() {
    int n = 0;
    // Dead objects stay in the list until FreeDead, hence the IsAlive test.
    for (auto& o : world().objects)
        if (!o->isTemplate() && o->IsAlive()) ++n;
    return n;
}

bool Engine::LoadFirstScene() {
    return LoadSceneNow(0, false);
}

void Engine::Step(float frameTime) {
    World& w = world();
    // A NaN, infinite or negative time counts as zero: the phases still run but the clocks stand
    // still. A single NaN added to the running totals would stay in them.
    if (!std::isfinite(frameTime) || frameTime < 0) frameTime = 0;

    // 1. time
    Time::frameCount_++;
    Time::unscaledDeltaTime_ = frameTime;
    Time::unscaledTime_ += static_cast<double>(frameTime);
    // The cap applies before the scale. With a maximum of 0.1 and a time scale of 2, a frame of
    // 0.5 s gives 0.1 * 2 = 0.2. A negative scale counts as zero, so time does not run backwards.
    float dt = std::min(frameTime, Time::maximumDeltaTime) * std::max(0.0f, Time::timeScale);
    Time::deltaTime_ = dt;
    Time::time_ += static_cast<double>(dt);

    // 2. fixed steps
    fixedAccumulator += static_cast<double>(dt);
    const double step = static_cast<double>(Time::fixedDeltaTime);
    // A step of zero would not reduce the accumulator, and the loop would not end.
    if (step > 0) {
        // A frame of 0.05 with a step of 0.02 runs twice and keeps 0.01. The small tolerance lets
        // a sum that rounding left just short of a step still count as one.
        while (fixedAccumulator + 1e-7 >= step) {
            fixedAccumulator -= step;
            Time::fixedTime_ += step;
            Time::inFixedStep_ = true;
            // During a fixed step deltaTime_ holds the fixed length; the frame's own value is put
            // back after each step.
            Time::deltaTime_ = Time::fixedDeltaTime;
            EngineAccess::ForEachSorted(EngineAccess::FixedUpdate);
            RunSystems(FramePhase::FixedStep);
            routines::ResumeFixedStep();
            Time::inFixedStep_ = false;
            Time::deltaTime_ = dt;
        }
    }
    // The tolerance can leave a tiny debt: 0.01999995 passes for a step of 0.02 and leaves
    // -0.00000005, which is dropped here.
    if (fixedAccumulator < 0) fixedAccumulator = 0;

    RunSystems(FramePhase::BeforeUpdate);                   // 3
    // Comes before Update, so a component enabled by now gets Start first. One enabled during
    // Update waits for the next frame, and gets no LateUpdate in this one because ForEachSorted
    // asks for started_.
    EngineAccess::RunStarts();                              // 4
    EngineAccess::ForEachSorted(EngineAccess::Update);      // 5
    // Routines resume between the two passes, so LateUpdate sees what they, Update and the tween
    // systems have done.
    routines::ResumeFrame();                                // 6
    RunSystems(FramePhase::Tweens);                         // 7
    EngineAccess::ForEachSorted(EngineAccess::LateUpdate);  // 8
    RunSystems(FramePhase::Render);                         // 9
    routines::ResumeEndOfFrame();                           // 10
    RunSystems(FramePhase::EndOfFrame);

    // 11. clean-up
    std::vector<PendingDestroy> due, later;
    // The due entries are taken out before anything is destroyed, because an OnDestroy may call
    // Destroy and add to pendingDestroys. At a time scale of 0 time_ stands still, so entries
    // still ahead of it wait.
    for (auto& d : w.pendingDestroys)
        (d.atTime <= Time::time_ + 1e-9 ? due : later).push_back(std::move(d));
    w.pendingDestroys.swap(later);
    for (auto& d : due)
        if (Object* o = d.target.TryGet()) DestroyNow(*o);
    ProcessPendingLoads();
    PlayerPrefs::FlushIfChanged();
    // Last in the frame, so pointers held in earlier snapshots stay valid even when what they
    // point to was destroyed on the way.
    EngineAccess::FreeDead();
}

// ---- GameObject -----------------------------------------------------------------------------

GameObject* GameObject::Create(const std::string& name) {
    return NewGameObject(name, world().activeScene);
}

GameObject::~GameObject() = default;

std::vector<const GameObject*> GameObject::Tree(bool includeInactive) const {
    std::vector<const GameObject*> out;
    if (!includeInactive && !activeInHierarchy()) return out;
    std::vector<const GameObject*> stack{this};
    while (!stack.empty()) {
        const GameObject* g = stack.back();
        stack.pop_back();
        out.push_back(g);
        for (int i = g->transform_->childCount() - 1; i >= 0; --i) {
            const GameObject* child = g->transform_->GetChild(i)->gameObject();
            // The child's own flag is enough here: the start was checked against its ancestors,
            // and each parent on the way down has passed.
            if (includeInactive || child->activeSelf_) stack.push_back(child);
        }
    }
    return out;
}

std::vector<const GameObject*> GameObject::Ancestry() const {
    std::vector<const GameObject*> out;
    for (const Transform* t = transform_; t; t = t->parent()) out.push_back(t->gameObject());
    return out;
}

bool GameObject::activeInHierarchy() const {
    // Walks up to the root on each call, with nothing cached. destroyed_ is read for this object
    // alone, not for its parents.
    for (const Transform* t = transform_; t; t = t->parent())
        if (!t->gameObject()->activeSelf_) return false;
    return !destroyed_;
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value || destroyed_) return;
    // The state is compared before and after because the object's own flag does not decide alone:
    // switching on a child of an inactive parent leaves both answers false, and no callback runs.
    bool was = activeInHierarchy();
    activeSelf_ = value;
    if (isTemplate()) return;
    bool now = activeInHierarchy();
    if (!was && now)
        ActivateTree(*this);
    else if (was && !now)
        DeactivateTree(*this);
}

void GameObject::Attach(std::unique_ptr<Component> component, std::type_index type) {
    Component* c = component.get();
    c->gameObject_ = this;
    c->typeInfo_ = TypeRegistry::Find(type);
    c->serial_ = world().nextSerial++;
    if (destroyed_) {
        // Added to an object that is going away (from its OnDestroy): it goes with it.
        c->destroyed_ = true;
        c->MarkDead();
        world().deadComponents.push_back(std::move(component));
        return;
    }
    auto* newTransform = dynamic_cast<Transform*>(c);
    if (newTransform && transform_) {
        // A specialised transform (a UI rect) takes the place of the plain one, keeping the
        // hierarchy and the local values; handles to the old one test false from now on.
        Transform* old = transform_;
        newTransform->localPosition = old->localPosition;
        newTransform->localRotation = old->localRotation;
        newTransform->localScale = old->localScale;
        newTransform->parent_ = old->parent_;
        newTransform->children_ = std::move(old->children_);
        // Parent and children both point at the old transform, so both ends are linked anew.
        // Replacing it in its slot keeps the order among siblings.
        if (old->parent_)
            std::replace(old->parent_->children_.begin(), old->parent_->children_.end(), old,
                         newTransform);
        for (Transform* child : newTransform->children_) child->parent_ = newTransform;
        old->parent_ = nullptr;
        old->destroyed_ = true;
        old->MarkDead();
        world().deadComponents.push_back(std::move(components_[0]));
        components_[0] = std::move(component);
        transform_ = newTransform;
        world().sortedDirty = true;
    } else {
        components_.push_back(std::move(component));
        if (!transform_) transform_ = newTransform;
    }
    Hierarchy::Changed();
    if (isTemplate()) return;
    TrackComponent(*c);
    // Comes last because Awake may look up or add components; by then this one is in the object's
    // list and tracked.
    if (world().building == 0 && activeInHierarchy()) EngineAccess::Activate({c});
}

Component* GameObject::AddComponent(const std::string& typeName) {
    const TypeInfo* info = TypeRegistry::Find(typeName);
    // Null for an unregistered name or a type without a create function. Otherwise Awake and
    // OnEnable may already have run by the time the caller gets the pointer.
    if (!info || !info->create) return nullptr;
    auto component = info->create();
    Component* raw = component.get();
    Attach(std::move(component), info->type);
    return raw;
}

Component* GameObject::GetComponentByTypeName(std::string_view typeName) const {
    const TypeInfo* wanted = TypeRegistry::Find(typeName);
    if (!wanted) return nullptr;
    for (auto& c : components_)
        if (!c->destroyed_ && c->typeInfo() && c->typeInfo()->IsA(*wanted)) return c.get();
    return nullptr;
}

namespace {
// Calls `method` on every live component of `target` that registers it; whether one did.
bool Dispatch(const std::vector<std::unique_ptr<Component>>& components, const std::string& method,
              const std::string& objectName, const EventArgument& argument) {
    // std::monostate stands for no argument, so an empty string still counts as one.
    const bool withArgument = !std::holds_alternative<std::monostate>(argument);
    bool received = false;
    // Copied out because a handler may add or destroy components and so change the list. Destroyed
    // ones stay in memory until FreeDead and fail the IsAlive test.
    std::vector<Component*> targets;
    for (auto& c : components) targets.push_back(c.get());
    for (Component* c : targets) {
        if (!c->IsAlive() || !c->typeInfo()) continue;
        const MethodInfo* m = c->typeInfo()->FindMethod(method);
        if (!m) continue;
        // Set before the argument check, so a mismatch is logged once and not reported as a
        // missing receiver too.
        received = true;
        if (withArgument && !m->takesArgument) {
            Debug::LogError("SendMessage " + method + " on '" + objectName +
                            "': " + c->typeInfo()->name + "." + method + " takes no argument");
            continue;
        }
        Guarded("SendMessage", c, [&] { m->invoke(*c, argument); });
    }
    return received;
}
}  // namespace

void GameObject::SendMessage(const std::string& method, SendMessageOptions options) {
    if (!Dispatch(components_, method, name_, EventArgument{}) &&
        options == SendMessageOptions::RequireReceiver)
        Debug::LogError("SendMessage " + method + " has no receiver on '" + name_ + "'");
}

void GameObject::SendMessage(const std::string& method, const std::string& value,
                             SendMessageOptions options) {
    if (!Dispatch(components_, method, name_, EventArgument{value}) &&
        options == SendMessageOptions::RequireReceiver)
        Debug::LogError("SendMessage " + method + " has no receiver on '" + name_ + "'");
}

// ---- Component ------------------------------------------------------------------------------

Component::~Component() = default;

Transform* Component::transform() const {
    return gameObject_->transform();
}
const std::string& Component::name() const {
    return gameObject_->name();
}
std::string Component::TypeName() const {
    return typeInfo_ ? typeInfo_->name : Object::TypeName();
}
int Component::executionOrder() const {
    return typeInfo_ ? typeInfo_->executionOrder : 0;
}
bool Component::CompareTag(const std::string& tag) const {
    return gameObject_->tag == tag;
}
bool Component::isActiveAndEnabled() const {
    return !destroyed_ && enabled_ && gameObject_->activeInHierarchy();
}

void Component::setEnabled(bool value) {
    if (enabled_ == value || destroyed_) return;
    enabled_ = value;
    if (gameObject_->isTemplate() || world().building > 0) return;
    if (!gameObject_->activeInHierarchy()) return;
    if (value) {
        if (!awoken_) {
            awoken_ = true;
            EngineAccess::Awake(*this);
        }
        // If Awake turned the component off and on again, the inner call has already enabled it,
        // and enabledState_ stops a second OnEnable.
        if (!enabledState_ && enabled_) EngineAccess::Enable(*this);
    } else if (enabledState_) {
        EngineAccess::Disable(*this);
    }
}

Coroutine Component::StartCoroutine(Routine routine) {
    return routines::Start(*this, std::move(routine));
}

void Component::StopCoroutine(const Coroutine& routine) {
    // An empty handle is ignored, such as the one a start on an inactive object returns.
    if (routine) routines::Stop(routine.state());
}

void Component::StopAllCoroutines() {
    routines::StopAllOf(*this);
}

// ---- Destroy / Instantiate ------------------------------------------------------------------

void Destroy(Object* object, float delay) {
    if (!object || !object->IsAlive()) return;
    // Only queued, so the object stays usable until the clean-up in Step. Called at time 10 with a
    // delay of 0.5, it is due in the first frame whose time reaches 10.5; a negative delay counts
    // as zero.
    world().pendingDestroys.push_back(
        {Ref<Object>(object), Time::timeAsDouble() + static_cast<double>(std::max(0.0f, delay))});
}

void DestroyImmediate(Object* object) {
    // For a GameObject or component the callbacks run inside this call, though the memory stays
    // until FreeDead.
    if (object) DestroyNow(*object);
}

void DontDestroyOnLoad(GameObject* object) {
    if (!object || !object->IsAlive() || object->isTemplate()) return;
    // MoveToScene accepts only roots, so the whole tree is kept, including the object's parents
    // and siblings.
    Transform* root = object->transform()->root();
    MoveToScene(*root->gameObject(), kDontDestroyScene);
}

// Returns a separate list, so the caller may create or destroy objects while going through it.
std::vector<GameObject*> AllSceneObjects(bool includeInactive) {
    std::vector<GameObject*> out;
    for (auto& o : world().objects) {
        if (o->isTemplate() || !o->IsAlive()) continue;
        if (!includeInactive && !o->activeInHierarchy()) continue;
        out.push_back(o.get());
    }
    return out;
}

GameObject* FindGameObject(const std::string& name) {
    // Inactive objects are not found. Each call goes through the whole world, so keep the result
    // rather than asking every frame.
    for (GameObject* g : AllSceneObjects(false))
        if (g->name() == name) return g;
    return nullptr;
}
