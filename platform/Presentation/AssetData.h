// AssetData: reading presentation assets (materials, textures, sprites, clips) from their JSON
// files, and references to them in scene data. Internal to platform/.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <typeindex>

#include "platform/Scene/Serialization.h"

namespace platform::detail {

// Parses Assets/Resources/<resourcePath>.json. Throws DataError naming that file.
nlohmann::json ReadAssetJson(const std::filesystem::path& fileStem,
                             const std::string& resourcePath);

// A read context for an asset file: errors name the file, and {"asset": path} loads through
// Resources with the wanted type.
ReadContext AssetReadContext(const std::string& resourcePath);

// Fails on any key of `object` that is not in `known`, naming it.
void RejectUnknownKeys(const nlohmann::json& object, std::initializer_list<std::string_view> known,
                       ReadContext& ctx);

// The last segment of a resource path ("Materials/Rope Red" -> "Rope Red").
std::string AssetNameOf(const std::string& resourcePath);

// Reads a reference to an asset of type T. {"asset": path} loads T itself (not a template);
// the other reference forms (copies made by Instantiate) go through the generic reader.
template <class T>
struct AssetRefSerializer {
    static void Read(const nlohmann::json& j, Ref<T>& out, ReadContext& ctx) {
        if (j.is_object() && j.contains("asset")) {
            out.Reset();
            if (j.size() != 1 || !j["asset"].is_string())
                ctx.Fail("expected {\"asset\": \"path\"}");
            if (!ctx.loadAsset) ctx.Fail("asset references are not allowed here");
            const std::string path = j["asset"].get<std::string>();
            Object* asset = nullptr;
            try {
                asset = ctx.loadAsset(path, typeid(T));
            } catch (const DataError&) {
                throw;
            } catch (const std::exception& e) {
                ctx.Fail(e.what());
            }
            T* typed = dynamic_cast<T*>(asset);
            if (!typed) ctx.Fail("asset '" + path + "' is not a " + Demangle(typeid(T).name()));
            out = Ref<T>(typed);
            return;
        }
        if (j.is_string()) ctx.Fail("an asset is named as {\"asset\": \"path\"}, not by object id");
        out.Reset();
        Ref<T>* target = &out;
        ReadReference(
            j, ctx, typeid(T), [](GameObject*) -> Object* { return nullptr; },
            [target](Object* o) { *target = Ref<T>(dynamic_cast<T*>(o)); }, typeid(T).name());
    }
    static nlohmann::json Write(const Ref<T>& ref, WriteContext& ctx) {
        if (!ref || !ctx.refToken) return nullptr;
        return ctx.refToken(ref.TryGet());
    }
};

}  // namespace platform::detail
