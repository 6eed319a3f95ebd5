// Resources: assets loaded by path. A template (an object tree that Instantiate copies) lives in
// Assets/Resources/<path>.json; other asset kinds register a loader for their type.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>

#include "platform/Core/Object.h"

class GameObject;

struct Resources {
    // nullptr (and one log line) when the asset is missing or its data is bad. The result is
    // cached for the run: every call with one path gives the same object.
    template <class T>
    static T* Load(const std::string& path) {
        return dynamic_cast<T*>(Load(path, typeid(T)));
    }
    static Object* Load(const std::string& path, std::type_index type);
    // The same without logging: on failure returns nullptr and says why in *error.
    static Object* TryLoad(const std::string& path, std::type_index type, std::string* error);

    // Loader for one asset type: reads `file` (the resource path resolved under Assets/Resources,
    // without extension) and returns the asset, or throws DataError / std::runtime_error.
    using Loader = std::function<std::unique_ptr<Object>(const std::filesystem::path& fileStem,
                                                         const std::string& resourcePath)>;
    static void RegisterLoader(std::type_index type, Loader loader);

    // Keeps an asset made at run time (a per-renderer material copy) alive until the run ends, or
    // until someone takes it over with Disown.
    template <class T>
    static T* Adopt(std::unique_ptr<T> asset) {
        T* raw = asset.get();
        AdoptObject(std::move(asset));
        return raw;
    }
    static void AdoptObject(std::unique_ptr<Object> asset);
    // Hands an adopted asset over to the caller, who frees it from then on (a renderer frees its
    // material copies with itself). nullptr for anything not adopted: loaded assets, assets
    // already disowned, nullptr.
    static std::unique_ptr<Object> Disown(const Object* asset);

    // The resource path an asset was loaded from, or empty.
    static std::string PathOf(const Object* asset);
    static std::filesystem::path ResourcesDir();
};
