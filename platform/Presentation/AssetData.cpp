/*
 * Turns a resource path into parsed JSON plus a read context, so that a loader reports its
 * problems against one display name, "Assets/Resources/<path>.json". A loader takes the data from
 * ReadAssetJson and the context from AssetReadContext, then passes both to RejectUnknownKeys
 * before it reads single fields. A missing file, a failed read and bad JSON all leave as
 * DataError, so callers get no half-read value to test.
 */
#include "platform/Presentation/AssetData.h"

#include "platform/Files/SafeFile.h"
#include "platform/Scene/Resources.h"

namespace platform::detail {

nlohmann::json ReadAssetJson(const std::filesystem::path& fileStem,
                             const std::string& resourcePath) {
    std::filesystem::path file = fileStem;
    // Appending keeps a dot inside the name: "Rope.v2" becomes "Rope.v2.json", where
    // replace_extension would give "Rope.json".
    file += ".json";
    const std::string display = "Assets/Resources/" + resourcePath + ".json";
    std::string text, error;
    switch (platform::SafeFile::Read(file, platform::SafeFile::kMaxDataFileBytes, text, error)) {
        case platform::SafeFile::ReadResult::Missing:
            throw DataError(display, "", "no such file");
        case platform::SafeFile::ReadResult::Failed:
            throw DataError(display, "", error);
        case platform::SafeFile::ReadResult::Read:
            break;
    }
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        throw DataError(display, "", std::string("not valid JSON: ") + e.what());
    }
}

ReadContext AssetReadContext(const std::string& resourcePath) {
    ReadContext ctx;
    ctx.file = "Assets/Resources/" + resourcePath + ".json";
    ctx.loadAsset = [file = ctx.file](const std::string& path, std::type_index type) -> Object* {
        std::string error;
        Object* asset = Resources::TryLoad(path, type, &error);
        // A plain runtime_error on purpose of the catch order in AssetRefSerializer::Read: it
        // rethrows a DataError unchanged but hands other exceptions to the Fail of the context
        // that holds the reference.
        if (!asset) throw std::runtime_error("asset '" + path + "' could not be loaded: " + error);
        return asset;
    };
    return ctx;
}

void RejectUnknownKeys(const nlohmann::json& object, std::initializer_list<std::string_view> known,
                       ReadContext& ctx) {
    if (!object.is_object())
        ctx.Fail(std::string("expected an object, got ") + JsonTypeName(object));
    for (auto& [key, value] : object.items()) {
        bool found = false;
        for (std::string_view k : known) found = found || k == key;
        if (!found) {
            // The scope is open while Fail runs because the message itself does not say which key
            // was unknown.
            ReadContext::Scope scope(ctx, key);
            ctx.Fail("unknown key");
        }
    }
}

std::string AssetNameOf(const std::string& resourcePath) {
    const auto slash = resourcePath.find_last_of('/');
    return slash == std::string::npos ? resourcePath : resourcePath.substr(slash + 1);
}

}  // namespace platform::detail
