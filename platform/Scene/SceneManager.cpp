/*
 * Keeps the build list of scene paths and turns its entries into live object trees. LoadScene only
 * queues a request; ProcessPendingLoads later hands each one to LoadSceneNow, which reads the
 * file, builds its objects under a new scene handle, removes the old scenes for a single load and
 * then activates the result. The build list, the queue and the digests share one SceneList that
 * ResetScenes empties, while the loaded scenes live in world(). A Scene is just a handle, looked
 * up again on each call, so one whose scene is gone answers with empty values.
 */
#include "platform/Scene/SceneManager.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/Core/AssetsDir.h"
#include "platform/Core/Log.h"
#include "platform/Core/RunState.h"
#include "platform/Core/TreeArena.h"
#include "platform/Core/detail/Lifecycle.h"
#include "platform/Core/detail/World.h"
#include "platform/Files/SafeFile.h"
#include "platform/Scene/ObjectData.h"
#include "platform/Scene/detail/SceneLoading.h"

using namespace platform::detail;

namespace {

// The initialiser exists for its side effect: it registers the reset during static initialisation,
// so handlers added in one run are dropped before the next.
const bool resetRegistered = [] {
    platform::RegisterRunReset([] { SceneManager::sceneLoaded.Clear(); });
    return true;
}();

// A function-local static, so another file's static initialiser can register before this file's
// own statics are set up. It is separate from SceneList, so registrations survive ResetScenes.
std::vector<std::function<void()>>& singleLoadResets() {
    static std::vector<std::function<void()>> resets;
    return resets;
}

struct PendingLoad {
    int buildIndex = -1;
    bool additive = false;
};

struct SceneList {
    std::vector<std::string> buildList;  // scene paths by build index
    std::vector<PendingLoad> pendingLoads;
    // Scene files by path: a digest of the text last read from them without a fault.
    std::map<std::string, size_t> readCleanly;
};
SceneList& scenes() {
    static SceneList list;
    return list;
}

// "Assets/Scenes/Main.json" gives "Main".
std::string StemOf(const std::string& path) {
    return std::filesystem::path(path).stem().string();
}

// Build-list paths are written from the project root ("Assets/Scenes/Main.json") and stay
// inside the assets folder; empty when a path would leave it.
std::filesystem::path FileOf(const std::string& path) {
    // AssetsDir() already stands for this folder, so "Assets/Scenes/Main.json" becomes
    // AssetsDir()/Scenes/Main.json. A path without the prefix is taken relative to the same
    // folder.
    const std::string prefix = "Assets/";
    std::filesystem::path relative(path.rfind(prefix, 0) == 0 ? path.substr(prefix.size()) : path);
    // Tested after the prefix is cut, since the cut can itself leave a leading slash. Joining an
    // absolute path with operator/ would drop AssetsDir() altogether.
    if (path.empty() || relative.is_absolute()) return {};
    // Compares whole path components, so a file name that merely contains two dots is accepted.
    for (auto& part : relative)
        if (part == "..") return {};
    return platform::AssetsDir() / relative;
}

// The first match in build order wins. When two folders hold a scene of the same file name, the
// bare name finds the earlier one and only the full path reaches the other.
int IndexByName(const std::string& nameOrPath) {
    const auto& list = scenes().buildList;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == nameOrPath || StemOf(list[i]) == nameOrPath) return static_cast<int>(i);
    return -1;
}

}  // namespace

namespace platform::detail {

// Leaves either the complete list or an empty one, never a part. An empty but well-formed "scenes"
// array counts as success.
bool ReadBuildList() {
    SceneList& list = scenes();
    list.buildList.clear();
    const std::filesystem::path file = platform::AssetsDir() / "build.json";
    std::string text, error;
    switch (platform::SafeFile::Read(file, platform::SafeFile::kMaxDataFileBytes, text, error)) {
        case platform::SafeFile::ReadResult::Missing:
            Debug::LogError("build list " + file.string() + " is missing; no scene can be loaded");
            return false;
        case platform::SafeFile::ReadResult::Failed:
            Debug::LogError("build list " + error + "; no scene can be loaded");
            return false;
        case platform::SafeFile::ReadResult::Read:
            break;
    }
    try {
        nlohmann::json data = nlohmann::json::parse(text);
        if (!data.is_object() || !data.contains("scenes") || !data["scenes"].is_array())
            throw std::runtime_error("expected {\"scenes\": [\"Assets/Scenes/....json\", ...]}");
        for (auto& entry : data["scenes"]) {
            if (!entry.is_string()) throw std::runtime_error("every scene entry must be a path");
            list.buildList.push_back(entry.get<std::string>());
        }
    } catch (const std::exception& e) {
        // Drops the entries added before the bad one as well, so build indices never refer to half
        // a list.
        list.buildList.clear();
        Debug::LogError("build list " + file.string() + " is unreadable: " + e.what());
        return false;
    }
    return true;
}

// Hands the pages the old scenes freed back to the system: the allocator keeps freed pages
// inside its heap resident, and what the new scene's first frames make at once (a navigation
// mesh's voxel grid, say) would come on top of them.
static void ReturnFreedPages() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

// Destroys every scene but `keep` and the one of the objects kept across loads, frees their
// objects at once and hands their pages back.
static void ReplaceScenes(int keep) {
    World& w = world();
    std::vector<GameObject*> old;
    std::vector<int> handles;
    for (auto& s : w.scenes)
        if (s.handle != kDontDestroyScene && s.handle != keep) {
            old.insert(old.end(), s.roots.begin(), s.roots.end());
            handles.push_back(s.handle);
        }
    // With nothing to replace, the heap trim is skipped too. This is the usual exit of the second
    // call in a single load whose old scenes already went before parsing.
    if (handles.empty()) return;
    DestroyTrees(old);
    // The entries go only after their trees are destroyed, so FindScene still resolves these
    // scenes while that happens. Matching by handle does not depend on positions in the list.
    std::erase_if(w.scenes, [&](const SceneData& s) {
        return std::find(handles.begin(), handles.end(), s.handle) != handles.end();
    });
    FreeDead();
    ReturnFreedPages();
}

// Loads within the call, without the queue. Returns false after logging one error when the scene
// could not be made; a sceneLoaded handler that throws is logged but the load still counts as
// done.
bool LoadSceneNow(int buildIndex, bool additive) {
    World& w = world();
    const auto& buildList = scenes().buildList;
    // Checked here as well as in LoadScene because Engine::LoadFirstScene comes straight here with
    // index 0, which is out of range when the build list is empty.
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList.size())) {
        Debug::LogError("Scene with build index " + std::to_string(buildIndex) +
                        " couldn't be loaded: the build list has " +
                        std::to_string(buildList.size()) + " scenes");
        return false;
    }
    const std::string path = buildList[static_cast<size_t>(buildIndex)];
    const std::filesystem::path file = FileOf(path);
    if (file.empty()) {
        Debug::LogError("Scene '" + path +
                        "' couldn't be loaded: refused path (scenes stay inside Assets/)");
        return false;
    }

    // The file's tree is made in memory of its own (declared first: it outlives the tree).
    platform::TreeArena treeMemory;
    nlohmann::json data;
    size_t digest = 0;
    {
        // Local to this block, so the file's raw text is freed before the objects are built.
        std::string text, error;
        switch (
            platform::SafeFile::Read(file, platform::SafeFile::kMaxDataFileBytes, text, error)) {
            case platform::SafeFile::ReadResult::Missing:
                Debug::LogError("Scene '" + path + "' couldn't be loaded: file not found");
                return false;
            case platform::SafeFile::ReadResult::Failed:
                Debug::LogError("Scene '" + path + "' couldn't be loaded: " + error);
                return false;
            case platform::SafeFile::ReadResult::Read:
                break;
        }
        // A file edited since its last clean read normally gets another digest, and so takes the
        // order that keeps the old scenes until the new one is made.
        digest = std::hash<std::string>{}(text);
        // A failed single load leaves the running scenes as they were, so they go only once
        // the new one is made. Text that was read cleanly before reads cleanly again: then they
        // go first, and the file's tree and the new scene are made in the room they held.
        const auto before = scenes().readCleanly.find(path);
        // The -1 means that no ordinary scene is kept. Additive loads skip this, since they
        // replace nothing.
        if (!additive && before != scenes().readCleanly.end() && before->second == digest)
            ReplaceScenes(-1);
        try {
            platform::TreeArena::Fill fill(treeMemory);
            data = nlohmann::json::parse(text);
        } catch (const nlohmann::json::exception& e) {  // syntax errors, numbers beyond a double
            Debug::LogError("Scene '" + path + "' couldn't be loaded: " + path +
                            ": not valid JSON: " + e.what());
            return false;
        } catch (const std::exception& e) {
            // Its message lies in the tree's memory: it is read here, before that goes.
            Debug::LogError("Scene '" + path + "' couldn't be loaded: " + path + ": " + e.what());
            return false;
        }
    }

    SceneData scene;
    // A failed load uses up its handle too, so a handle is not given to a second scene.
    scene.handle = w.nextSceneHandle++;
    scene.name = StemOf(path);
    scene.path = path;
    scene.buildIndex = buildIndex;
    scene.loaded = true;
    // Added before reading starts, because the reader knows the scene only by its handle. The list
    // holds a copy: the local `scene` does not see the roots added to that entry.
    w.scenes.push_back(scene);

    ObjectReader reader(path, scene.handle);
    try {
        if (!data.is_object() || !data.contains("objects") || !data["objects"].is_array())
            reader.ctx.Fail("expected {\"objects\": [...]}");
        // A misspelt or extra top-level key fails the load instead of being ignored.
        for (auto& [key, value] : data.items())
            if (key != "objects") {
                ReadContext::Scope scope(reader.ctx, key);
                reader.ctx.Fail("unknown key of a scene");
            }
        ReadContext::Scope scope(reader.ctx, "objects");
        const nlohmann::json& objects = data["objects"];
        for (size_t i = 0; i < objects.size(); ++i) {
            ReadContext::Scope item(reader.ctx, i);
            reader.Read(objects[i], nullptr);
        }
        // Runs once all entries are read, so an object may refer to one that stands later in the
        // file.
        reader.Finish();
    } catch (const std::exception& e) {
        // The half-built objects go before their scene entry does, and no lifecycle call has run
        // on them.
        reader.Abandon();
        std::erase_if(w.scenes, [&](const SceneData& s) { return s.handle == scene.handle; });
        Debug::LogError("Scene '" + path + "' couldn't be loaded: " + e.what());
        return false;
    }
    // Recorded only after the objects and their references were read, so the digest vouches for
    // the whole file and not just for its JSON syntax.
    scenes().readCleanly[path] = digest;
    // The order matters: the tree must be destroyed while the memory it lies in still exists, and
    // only then may that memory be released.
    data = nullptr;  // the objects are made: the file's tree goes before they wake
    treeMemory.Release();

    if (!additive) {
        ReplaceScenes(scene.handle);
        w.activeScene = scene.handle;
        // Runs between the end of the old scenes and the waking of the new one, so it cannot wipe
        // state that the new objects set as they wake.
        for (const auto& reset : singleLoadResets()) reset();
    } else if (!FindScene(w.activeScene)) {
        // An additive load normally leaves the active scene alone; it takes over only when the
        // recorded one no longer exists.
        w.activeScene = scene.handle;
    }

    // Looked up again by handle, since removing the old scenes can move the entries of w.scenes.
    SceneData* loaded = FindScene(scene.handle);
    // A copy, because objects that wake may add or remove roots while the activation goes through
    // them.
    std::vector<GameObject*> roots = loaded->roots;
    ActivateObjects(roots);
    try {
        SceneManager::sceneLoaded.Invoke(
            Scene(scene.handle), additive ? LoadSceneMode::Additive : LoadSceneMode::Single);
    } catch (const std::exception& e) {
        Debug::LogError(std::string("a scene-loaded handler failed: ") + e.what());
    } catch (...) {
        Debug::LogError("a scene-loaded handler failed: unknown exception");
    }
    return true;
}

// Each request is copied and taken off the queue before it runs, because code run by the load may
// call LoadScene and grow the same vector. Such requests are served in this same pass. If single
// loads of 1 and then 2 are queued, both are carried out and 2 remains.
void ProcessPendingLoads() {
    auto& pending = scenes().pendingLoads;
    while (!pending.empty()) {
        PendingLoad load = pending.front();
        pending.erase(pending.begin());
        LoadSceneNow(load.buildIndex, load.additive);
    }
}

// Forgets the digests as well, so the first single load afterwards makes the new scene before it
// removes the old ones.
void ResetScenes() {
    scenes() = SceneList();
}

}  // namespace platform::detail

void platform::RegisterSingleLoadReset(std::function<void()> reset) {
    singleLoadResets().push_back(std::move(reset));
}

// A bad index is reported here, at the call; a missing or faulty file shows up only when the
// queued load runs.
void SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    SceneList& list = scenes();
    if (buildIndex < 0 || buildIndex >= static_cast<int>(list.buildList.size())) {
        Debug::LogError("Scene with build index " + std::to_string(buildIndex) +
                        " couldn't be loaded: the build list has " +
                        std::to_string(list.buildList.size()) + " scenes");
        return;
    }
    list.pendingLoads.push_back({buildIndex, mode == LoadSceneMode::Additive});
}

// The name is turned into an index now, so both overloads queue the same kind of request.
void SceneManager::LoadScene(const std::string& nameOrPath, LoadSceneMode mode) {
    int index = IndexByName(nameOrPath);
    if (index < 0) {
        Debug::LogError("Scene '" + nameOrPath +
                        "' couldn't be loaded because it is not in the build list");
        return;
    }
    scenes().pendingLoads.push_back({index, mode == LoadSceneMode::Additive});
}

bool SceneManager::loadPending() {
    return !scenes().pendingLoads.empty();
}

// True means the present scenes are due to be replaced; queued additive loads do not count.
bool SceneManager::singleLoadPending() {
    const auto& pending = scenes().pendingLoads;
    return std::any_of(pending.begin(), pending.end(),
                       [](const PendingLoad& load) { return !load.additive; });
}

Scene SceneManager::GetActiveScene() {
    return Scene(world().activeScene);
}

// Refuses the scene of the objects kept across loads, as well as handles whose scene is gone.
bool SceneManager::SetActiveScene(Scene scene) {
    if (!scene.IsValid() || scene.handle() == kDontDestroyScene) return false;
    world().activeScene = scene.handle();
    return true;
}

// Leaves out the scene of the objects kept across loads: three entries in the world count as 2.
int SceneManager::sceneCount() {
    return static_cast<int>(world().scenes.size()) - 1;
}

// Relies on the kept objects' scene being the first entry: index 0 is entry 1. Loads add at the
// back and ReplaceScenes never removes that first scene, which keeps the offset right.
Scene SceneManager::GetSceneAt(int index) {
    auto& scenes = world().scenes;
    if (index < 0 || index + 1 >= static_cast<int>(scenes.size())) return Scene();
    return Scene(scenes[static_cast<size_t>(index) + 1].handle);
}

// Takes the file stem or the full path. If one scene is loaded twice, the copy loaded first is
// returned.
Scene SceneManager::GetSceneByName(const std::string& name) {
    for (auto& s : world().scenes)
        if (s.handle != kDontDestroyScene && (s.name == name || s.path == name))
            return Scene(s.handle);
    return Scene();
}

int SceneManager::sceneCountInBuildSettings() {
    return static_cast<int>(scenes().buildList.size());
}

// Handle 0 stands for no scene.
bool Scene::IsValid() const {
    return handle_ != 0 && FindScene(handle_) != nullptr;
}
std::string Scene::name() const {
    auto* s = FindScene(handle_);
    return s ? s->name : std::string();
}
std::string Scene::path() const {
    auto* s = FindScene(handle_);
    return s ? s->path : std::string();
}
int Scene::buildIndex() const {
    auto* s = FindScene(handle_);
    return s ? s->buildIndex : -1;
}
bool Scene::isLoaded() const {
    auto* s = FindScene(handle_);
    return s && s->loaded;
}
int Scene::rootCount() const {
    auto* s = FindScene(handle_);
    return s ? static_cast<int>(s->roots.size()) : 0;
}
// Returns a copy, so the caller may destroy or move objects while looping over it.
std::vector<GameObject*> Scene::GetRootGameObjects() const {
    auto* s = FindScene(handle_);
    return s ? s->roots : std::vector<GameObject*>();
}

std::string SceneUtility::GetScenePathByBuildIndex(int buildIndex) {
    auto& list = scenes().buildList;
    if (buildIndex < 0 || buildIndex >= static_cast<int>(list.size())) return {};
    return list[static_cast<size_t>(buildIndex)];
}

// Wants the exact path from the build list: "Main" gives -1 here, although LoadScene accepts it.
int SceneUtility::GetBuildIndexByScenePath(const std::string& path) {
    auto& list = scenes().buildList;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == path) return static_cast<int>(i);
    return -1;
}
