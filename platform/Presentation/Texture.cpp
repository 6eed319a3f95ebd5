/*
 * Loads texture and sprite descriptions from JSON assets, and reads and writes references to them.
 * Static initialization registers both loaders with Resources under their types. Each loader
 * rejects unknown keys, starts from a newly made object's defaults and overwrites only what the
 * data contains. For a texture, only the image's file name is kept and no pixels are read. The
 * reference serializers pass their work to AssetRefSerializer.
 */
#include "platform/Presentation/Texture.h"

#include "platform/Presentation/AssetData.h"
#include "platform/Scene/Resources.h"

namespace {

using platform::detail::AssetNameOf;
using platform::detail::AssetReadContext;
using platform::detail::ReadAssetJson;
using platform::detail::RejectUnknownKeys;

int ReadPixels(const nlohmann::json& j, const char* key, ReadContext& ctx) {
    ReadContext::Scope scope(ctx, key);
    int value = 0;
    Serializer<int>::Read(j, value, ctx);
    // Both ends are allowed: 1 and 16384 pass, 0 and 16385 fail.
    if (value < 1 || value > 16384) ctx.Fail("expected 1..16384 pixels");
    return value;
}

std::unique_ptr<Object> LoadTexture(const std::filesystem::path& stem, const std::string& path) {
    nlohmann::json data = ReadAssetJson(stem, path);
    ReadContext ctx = AssetReadContext(path);
    RejectUnknownKeys(data, {"width", "height", "file"}, ctx);
    auto texture = std::make_unique<Texture>();
    texture->name = AssetNameOf(path);
    if (data.contains("width")) texture->width = ReadPixels(data["width"], "width", ctx);
    if (data.contains("height")) texture->height = ReadPixels(data["height"], "height", ctx);
    if (data.contains("file")) {
        ReadContext::Scope scope(ctx, "file");
        Serializer<std::string>::Read(data["file"], texture->file, ctx);
    }
    return texture;
}

std::unique_ptr<Object> LoadSprite(const std::filesystem::path& stem, const std::string& path) {
    nlohmann::json data = ReadAssetJson(stem, path);
    ReadContext ctx = AssetReadContext(path);
    RejectUnknownKeys(data, {"texture", "rect", "pivot", "pixelsPerUnit", "border"}, ctx);
    auto sprite = std::make_unique<Sprite>();
    sprite->name = AssetNameOf(path);
    if (data.contains("texture")) {
        ReadContext::Scope scope(ctx, "texture");
        Serializer<Ref<Texture>>::Read(data["texture"], sprite->texture, ctx);
    }
    // The texture has to be read before this point, since its size supplies the default rectangle:
    // a 256 x 128 texture gives 0, 0, 256, 128. An explicit "rect" below replaces it. With
    // neither, the rectangle stays 0 x 0.
    if (sprite->texture) {
        sprite->rect.width = static_cast<float>(sprite->texture->width);
        sprite->rect.height = static_cast<float>(sprite->texture->height);
    }
    if (data.contains("rect")) {
        ReadContext::Scope scope(ctx, "rect");
        Vector4 r;
        Serializer<Vector4>::Read(data["rect"], r, ctx);
        // The four numbers arrive as x, y, width, height, so z and w are the sizes: [8, 16, 64,
        // 32] is 64 wide and 32 high.
        if (r.z < 0 || r.w < 0) ctx.Fail("the rectangle's width and height must not be negative");
        sprite->rect = {r.x, r.y, r.z, r.w};
    }
    if (data.contains("pivot")) {
        ReadContext::Scope scope(ctx, "pivot");
        Serializer<Vector2>::Read(data["pivot"], sprite->pivot, ctx);
    }
    if (data.contains("pixelsPerUnit")) {
        ReadContext::Scope scope(ctx, "pixelsPerUnit");
        Serializer<float>::Read(data["pixelsPerUnit"], sprite->pixelsPerUnit, ctx);
        // Sprite::size() divides by this value, so zero must not get through.
        if (sprite->pixelsPerUnit <= 0) ctx.Fail("expected a number above 0");
    }
    if (data.contains("border")) {
        ReadContext::Scope scope(ctx, "border");
        // A reference, so Read fills the sprite's own border and the checks below look at the
        // stored values.
        Vector4& b = sprite->border;
        Serializer<Vector4>::Read(data["border"], b, ctx);
        if (b.x < 0 || b.y < 0 || b.z < 0 || b.w < 0) ctx.Fail("borders must not be negative");
        // Compares with the final rectangle, so this must come after the texture default and
        // "rect". For a width of 64, left 20 and right 20 fit, while 40 and 30 add up to 70 and
        // fail. Borders that exactly fill the rectangle are accepted.
        if (b.x + b.z > sprite->rect.width || b.y + b.w > sprite->rect.height)
            ctx.Fail("the borders are wider than the rectangle");
    }
    return sprite;
}

// The value itself carries nothing; initializing it runs the lambda, which makes the loaders known
// before they can be looked up by type.
const bool registered = [] {
    Resources::RegisterLoader(typeid(Texture), LoadTexture);
    Resources::RegisterLoader(typeid(Sprite), LoadSprite);
    return true;
}();

}  // namespace

void Serializer<Ref<Texture>>::Read(const nlohmann::json& j, Ref<Texture>& out, ReadContext& ctx) {
    platform::detail::AssetRefSerializer<Texture>::Read(j, out, ctx);
}
nlohmann::json Serializer<Ref<Texture>>::Write(const Ref<Texture>& ref, WriteContext& ctx) {
    return platform::detail::AssetRefSerializer<Texture>::Write(ref, ctx);
}

void Serializer<Ref<Sprite>>::Read(const nlohmann::json& j, Ref<Sprite>& out, ReadContext& ctx) {
    platform::detail::AssetRefSerializer<Sprite>::Read(j, out, ctx);
}
nlohmann::json Serializer<Ref<Sprite>>::Write(const Ref<Sprite>& ref, WriteContext& ctx) {
    return platform::detail::AssetRefSerializer<Sprite>::Write(ref, ctx);
}
