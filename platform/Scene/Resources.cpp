/*
 * Loads assets by path and type and keeps them in one static cache, so a later call with the same
 * path and type gets the same object while it is alive. TryLoad looks in the cache, checks the
 * path, then builds a template through an ObjectReader or calls the loader registered for the
 * type. Assets made at run time sit in the same cache under their own address until Disown moves
 * them out. Destroying an asset drops its path entries through a hook set at start-up, and
 * ResetResources empties the cache.
 */
#include "platform/Scene/Resources.h"

#include <map>
#include <unordered_map>

#include "platform/Core/AssetsDir.h"
#include "platform/Core/Log.h"
#include "platform/Core/detail/Lifecycle.h"
#include "platform/Core/detail/World.h"
#include "platform/Files/SafeFile.h"
#include "platform/Scene/ObjectData.h"
#include "platform/Scene/detail/SceneLoading.h"

namespace {

// Built on the first call, so a static initialiser in another source file can register a loader
// before this file's own globals are set up.
std::map<std::type_index, Resources::Loader>& Loaders() {
    static std::map<std::type_index, Resources::Loader> loaders;
    return loaders;
}

struct Cache {
    // Plain pointers that own nothing. The type is part of the key, so one path can hold a
    // separate asset for each type.
    std::map<std::pair<std::string, std::type_index>, Object*> byPath;
    std::map<const Object*, std::string> pathOf;
    std::vector<std::unique_ptr<Object>> owned;  // loaded assets other than templates
    // Keyed by the object's own address, which lets Disown find the owning pointer from a plain
    // one.
    std::unordered_map<const Object*, std::unique_ptr<Object>> adopted;  // made at run time
};
Cache& cache() {
    static Cache c;
    return c;
}

// Builds the tree with no parent in the template scene and returns its root without activating it.
// Every failure is thrown, and TryLoad turns it into error text.
GameObject* LoadTemplate(const std::filesystem::path& stem, const std::string& path) {
    std::filesystem::path file = stem;
    // Appends to the file name. Replacing the extension instead would turn "Pin.v2" into
    // "Pin.json".
    file += ".json";
    std::string text, error;
    switch (platform::SafeFile::Read(file, platform::SafeFile::kMaxDataFileBytes, text, error)) {
        case platform::SafeFile::ReadResult::Missing:
            throw std::runtime_error("no template file " + file.string());
        case platform::SafeFile::ReadResult::Failed:
            throw std::runtime_error("template " + error);
        case platform::SafeFile::ReadResult::Read:
            break;
    }
    std::string display = "Assets/Resources/" + path + ".json";
    nlohmann::json data;
    try {
        data = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        throw DataError(display, "", std::string("not valid JSON: ") + e.what());
    }
    auto& loading = platform::detail::TemplatesLoading();
    // The insert fails when an outer call is still reading the same path, as when A needs B and B
    // needs A again. This throw stays outside the try block, so the outer call's mark is not
    // erased.
    if (!loading.insert(path).second) throw DataError(display, "", "the template contains itself");
    platform::detail::ObjectReader reader(display, platform::detail::kTemplateScene);
    try {
        GameObject* root = reader.Read(data, nullptr);
        reader.Finish();
        loading.erase(path);
        return root;
    } catch (...) {
        // Without this, a later attempt at the same path would be taken for a template inside
        // itself.
        loading.erase(path);
        reader.Abandon();
        throw;
    }
}

}  // namespace

std::filesystem::path Resources::ResourcesDir() {
    return platform::AssetsDir() / "Resources";
}

void Resources::RegisterLoader(std::type_index type, Loader loader) {
    // A second loader for the same type replaces the first.
    Loaders()[type] = std::move(loader);
}

Object* Resources::Load(const std::string& path, std::type_index type) {
    std::string error;
    Object* result = TryLoad(path, type, &error);
    if (!result) Debug::LogError("Resources.Load('" + path + "') failed: " + error);
    return result;
}

// On failure the reason is written through error without a null check, so callers must pass a
// string.
Object* Resources::TryLoad(const std::string& path, std::type_index type, std::string* error) {
    Cache& c = cache();
    auto key = std::make_pair(path, type);
    // An entry whose object is no longer alive counts as a miss; the asset is loaded again and the
    // entry overwritten.
    if (auto it = c.byPath.find(key); it != c.byPath.end() && it->second->IsAlive())
        return it->second;

    // Resource paths are data: keep them inside the resources folder.
    std::filesystem::path relative(path);
    // Whole path parts are compared: "Props/../Pin" is refused although it would end up inside the
    // folder, while "Pin..old" passes.
    bool safe = !path.empty() && relative.is_relative();
    for (auto& part : relative)
        if (part == "..") safe = false;
    if (!safe) {
        *error = "refused path '" + path + "': resource paths stay inside Assets/Resources";
        return nullptr;
    }
    std::filesystem::path stem = ResourcesDir() / relative;
    Object* result = nullptr;
    try {
        if (type == std::type_index(typeid(GameObject))) {
            result = LoadTemplate(stem, path);
        } else {
            auto loader = Loaders().find(type);
            if (loader == Loaders().end()) {
                *error = "no loader for this asset type";
                return nullptr;
            }
            std::unique_ptr<Object> asset = loader->second(stem, path);
            if (!asset) {
                *error = "the loader returned nothing";
                return nullptr;
            }
            // Taken before the move empties the pointer. The asset itself stays in place when the
            // vector grows.
            result = asset.get();
            c.owned.push_back(std::move(asset));
        }
    } catch (const std::exception& e) {
        *error = e.what();
        return nullptr;
    }
    // Reached on success alone, so a failed load is not remembered and the next call tries again.
    c.byPath[key] = result;
    c.pathOf[result] = path;
    return result;
}

void Resources::AdoptObject(std::unique_ptr<Object> asset) {
    if (!asset) return;
    const Object* key = asset.get();
    cache().adopted.emplace(key, std::move(asset));
}

std::unique_ptr<Object> Resources::Disown(const Object* asset) {
    auto& adopted = cache().adopted;
    auto it = adopted.find(asset);
    if (it == adopted.end()) return nullptr;
    // Moved out before the erase, which would otherwise destroy the object along with its map
    // entry.
    std::unique_ptr<Object> taken = std::move(it->second);
    adopted.erase(it);
    return taken;
}

std::string Resources::PathOf(const Object* asset) {
    auto it = cache().pathOf.find(asset);
    return it == cache().pathOf.end() ? std::string() : it->second;
}

namespace platform::detail {

// The path maps are emptied before the owners, so no path lookup can return an asset that is being
// freed. Registered loaders stay in place.
void ResetResources() {
    Cache& c = cache();
    c.byPath.clear();
    c.pathOf.clear();
    c.owned.clear();
    c.adopted.clear();
    TemplatesLoading().clear();
}

}  // namespace platform::detail

namespace {
// Destroying an asset forgets it; the memory stays with the cache until the run ends and handles
// test false from now on.
void DestroyAsset(Object& asset) {
    Cache& c = cache();
    // The map is sorted by path and type, so finding an asset by address means walking all of it;
    // erase returns the next valid iterator.
    for (auto it = c.byPath.begin(); it != c.byPath.end();)
        it = it->second == &asset ? c.byPath.erase(it) : std::next(it);
    c.pathOf.erase(&asset);
    platform::detail::MarkObjectDead(asset);
}

const bool destroyHookSet = [] {
    platform::detail::SetAssetDestroyHook(DestroyAsset);
    return true;
}();
}  // namespace
