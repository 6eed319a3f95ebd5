/*
 * Decodes PNG pictures by file name and makes SDL textures from the decoded pixels on demand.
 * Pixels fills images_, and TextureOf keys textures_ by the address of the image it is given, so
 * Release empties both maps together. Failures are stored as well, as an empty image or a null
 * texture, and are not tried again until then.
 */
#include "platform/Render/TextureCache.h"

#include <SDL.h>

#include <filesystem>

#include "platform/Core/AssetsDir.h"
#include "platform/Core/Log.h"
#include "platform/Presentation/Texture.h"
#include "platform/Render/Png.h"

namespace {

bool SafeAssetPath(const std::string& file) {
    std::filesystem::path p(file);
    if (file.empty() || p.is_absolute()) return false;
    // A ".." part is refused even where the path would stay inside, as in "a/../b.png".
    for (auto& part : p)
        if (part == "..") return false;
    return true;
}

}  // namespace

TextureCache::~TextureCache() {
    Release();
}

void TextureCache::Release() {
    for (auto& [pixels, texture] : textures_)
        if (texture) SDL_DestroyTexture(texture);
    textures_ = {};
    images_ = {};
}

bool TextureCache::Decode(const std::string& file, RgbaImage& image) {
    std::string error;
    if (!SafeAssetPath(file))
        error = "refused path (pictures stay inside Assets/)";
    else if (ReadPng(platform::AssetsDir() / file, image, &error))
        return true;
    Report(file, error);
    return false;
}

void TextureCache::Report(const std::string& file, const std::string& error) {
    if (!reported_.insert(file).second) return;
    Debug::LogError("picture '" + file + "' cannot be drawn, using a placeholder: " + error);
}

SDL_Texture* TextureCache::TextureOf(const RgbaImage& pixels) {
    auto it = textures_.find(&pixels);
    if (it != textures_.end()) return it->second;
    SDL_Texture* texture = SDL_CreateTexture(target_, SDL_PIXELFORMAT_RGBA32,
                                             SDL_TEXTUREACCESS_STATIC, pixels.width, pixels.height);
    if (texture) {
        SDL_UpdateTexture(texture, nullptr, pixels.pixels.data(), pixels.width * 4);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    } else {
        // Only the address is known here, so the file name for the log is found by searching
        // images_.
        for (const auto& [file, image] : images_)
            if (&image == &pixels) Report(file, SDL_GetError());
    }
    textures_[&pixels] = texture;
    return texture;
}

const RgbaImage* TextureCache::Pixels(const Texture* texture) {
    if (!texture || texture->file.empty()) return nullptr;
    auto it = images_.find(texture->file);
    if (it == images_.end()) {
        RgbaImage image;
        if (!Decode(texture->file, image)) image = {};
        // Entries of a std::map keep their address as others are added; the returned pointers and
        // the keys of textures_ rely on it.
        it = images_.emplace(texture->file, std::move(image)).first;
    }
    return it->second.width > 0 && it->second.height > 0 ? &it->second : nullptr;
}
