/*
 * Loads materials from JSON and keeps their slots in separate maps keyed by a hash of the property
 * name. LoadMaterial checks the keys, then fills a new Material mostly through its public setters;
 * the getters look an id up and fall back to a zero value without creating the slot. PropertyToID
 * computes the ids and records the names in a shared table, from which PropertyName turns them
 * back into text.
 */
#include "platform/Presentation/Material.h"

#include <unordered_map>

#include "platform/Presentation/AssetData.h"
#include "platform/Presentation/StringHash.h"
#include "platform/Scene/Resources.h"

namespace {

// Names seen by PropertyToID, so that ids read back as text in logs and tools.
std::unordered_map<int, std::string>& PropertyNames() {
    // Built on first use, so PropertyToID also works from static initialisers in other files.
    static std::unordered_map<int, std::string> names;
    return names;
}

using platform::detail::AssetNameOf;
using platform::detail::AssetReadContext;
using platform::detail::ReadAssetJson;
using platform::detail::RejectUnknownKeys;

// Calls `read` for each entry under `key`, with scopes open for the key and the slot so that a
// failure inside `read` carries both. A missing key is accepted, but an explicit null is not an
// object and fails.
template <class Read>
void ForEachSlot(const nlohmann::json& data, const char* key, ReadContext& ctx, Read read) {
    if (!data.contains(key)) return;
    ReadContext::Scope scope(ctx, key);
    const nlohmann::json& slots = data[key];
    if (!slots.is_object())
        ctx.Fail(std::string("expected an object of named slots, got ") +
                 platform::detail::JsonTypeName(slots));
    for (auto& [slot, value] : slots.items()) {
        ReadContext::Scope slotScope(ctx, slot);
        read(slot, value);
    }
}

std::unique_ptr<Object> LoadMaterial(const std::filesystem::path& stem, const std::string& path) {
    nlohmann::json data = ReadAssetJson(stem, path);
    ReadContext ctx = AssetReadContext(path);
    RejectUnknownKeys(
        data, {"name", "colors", "floats", "ints", "textures", "keywords", "renderQueue", "shader"},
        ctx);
    // Starts with the file's name, which a "name" key then replaces.
    auto material = std::make_unique<Material>(AssetNameOf(path));
    if (data.contains("name")) {
        ReadContext::Scope scope(ctx, "name");
        Serializer<std::string>::Read(data["name"], material->name, ctx);
    }
    ForEachSlot(data, "colors", ctx, [&](const std::string& slot, const nlohmann::json& v) {
        Color c;
        Serializer<Color>::Read(v, c, ctx);
        material->SetColor(slot, c);
    });
    ForEachSlot(data, "floats", ctx, [&](const std::string& slot, const nlohmann::json& v) {
        float f = 0;
        Serializer<float>::Read(v, f, ctx);
        material->SetFloat(slot, f);
    });
    ForEachSlot(data, "ints", ctx, [&](const std::string& slot, const nlohmann::json& v) {
        int i = 0;
        Serializer<int>::Read(v, i, ctx);
        material->SetInt(slot, i);
    });
    if (data.contains("keywords")) {
        ReadContext::Scope scope(ctx, "keywords");
        std::vector<std::string> keywords;
        Serializer<std::vector<std::string>>::Read(data["keywords"], keywords, ctx);
        for (const std::string& k : keywords) material->EnableKeyword(k);
    }
    if (data.contains("shader")) {
        ReadContext::Scope scope(ctx, "shader");
        Ref<Shader> shader;
        Serializer<Ref<Shader>>::Read(data["shader"], shader, ctx);
        // A reference that comes out empty leaves the standard shader in place, since setShader
        // ignores null.
        material->setShader(shader.TryGet());
    }
    // Must come after the shader, because setShader overwrites the queue: with a shader queue of
    // 3000 and "renderQueue": 2450 the result is 2450, while the reverse order would end at 3000.
    if (data.contains("renderQueue")) {
        ReadContext::Scope scope(ctx, "renderQueue");
        Serializer<int>::Read(data["renderQueue"], material->renderQueue, ctx);
    }
    ForEachSlot(data, "textures", ctx, [&](const std::string& slot, const nlohmann::json& v) {
        Ref<Texture> t;
        Serializer<Ref<Texture>>::Read(v, t, ctx);
        // An empty reference is stored too, so HasProperty is true for the slot although
        // GetTexture returns null.
        material->SetTexture(slot, t.TryGet());
    });
    return material;
}

const bool registered = [] {
    Resources::RegisterLoader(typeid(Material), LoadMaterial);
    return true;
}();

}  // namespace

int Material::PropertyToID(std::string_view property) {
    const int id = platform::detail::StableStringHash(property);
    // Keeps the first name recorded for an id. The getters that take a name come through here as
    // well, so even a const lookup by name can add an entry to the shared table.
    PropertyNames().try_emplace(id, property);
    return id;
}

std::string Material::PropertyName(int id) {
    auto it = PropertyNames().find(id);
    // An id that no name has produced yet reads as its number, such as "#123".
    return it == PropertyNames().end() ? "#" + std::to_string(id) : it->second;
}

Material* Material::Instantiate(const Material& source) {
    // The maps are copied, so changing a slot of the copy leaves the source alone; textures and
    // the shader are references, so both materials still use the same objects. Copying a copy adds
    // the suffix again.
    auto copy = std::make_unique<Material>(source.name + " (Instance)");
    copy->colors_ = source.colors_;
    copy->floats_ = source.floats_;
    copy->ints_ = source.ints_;
    copy->textures_ = source.textures_;
    copy->keywords_ = source.keywords_;
    copy->renderQueue = source.renderQueue;
    // Assigned directly because setShader would replace the queue copied just above with the
    // shader's own.
    copy->shader_ = source.shader_;
    return Resources::Adopt(std::move(copy));
}

void Material::setShader(Shader* shader) {
    if (!shader) return;
    shader_ = shader;
    renderQueue = shader->renderQueue;
}

bool Material::transparent() const {
    const Shader* s = shader();
    // The limit is exclusive: a queue of 2500 is still opaque and 2501 is see-through, unless the
    // shader is transparent by itself.
    return (s && s->transparent) || renderQueue > 2500;
}

bool Material::HasProperty(int id) const {
    // The four maps are independent, so one id can hold a colour and a float at once; any of them
    // is enough here.
    return colors_.contains(id) || floats_.contains(id) || ints_.contains(id) ||
           textures_.contains(id);
}

Color Material::GetColor(int id) const {
    auto it = colors_.find(id);
    return it == colors_.end() ? Color() : it->second;
}

float Material::GetFloat(int id) const {
    auto it = floats_.find(id);
    return it == floats_.end() ? 0.0f : it->second;
}

int Material::GetInt(int id) const {
    auto it = ints_.find(id);
    return it == ints_.end() ? 0 : it->second;
}

void Material::DisableKeyword(std::string_view keyword) {
    // The set's std::less<> lets find take the string_view without building a string, and erasing
    // through the iterator makes an absent keyword a no-op.
    auto it = keywords_.find(keyword);
    if (it != keywords_.end()) keywords_.erase(it);
}

bool Material::IsKeywordEnabled(std::string_view keyword) const {
    return keywords_.contains(keyword);
}

Texture* Material::GetTexture(int id) const {
    auto it = textures_.find(id);
    // Null means either no slot or a slot holding nothing; HasProperty tells the two apart.
    return it == textures_.end() ? nullptr : it->second.TryGet();
}

void Serializer<Ref<Material>>::Read(const nlohmann::json& j, Ref<Material>& out,
                                     ReadContext& ctx) {
    platform::detail::AssetRefSerializer<Material>::Read(j, out, ctx);
}
nlohmann::json Serializer<Ref<Material>>::Write(const Ref<Material>& ref, WriteContext& ctx) {
    return platform::detail::AssetRefSerializer<Material>::Write(ref, ctx);
}
