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
    for (auto& part : p)
        if (part == "..") return false;
    return true;
}

}  // namespace

TextureCache::~TextureCache() {
    for (auto& [file, texture] : textures_)
        if (texture) SDL_DestroyTexture(texture);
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

SDL_Texture* TextureCache::Get(const Texture* texture) {
    if (!texture || texture->file.empty()) return nullptr;
    auto it = textures_.find(texture->file);
    if (it != textures_.end()) return it->second;
    SDL_Texture* result = nullptr;
    RgbaImage image;
    if (Decode(texture->file, image)) {
        result = SDL_CreateTexture(target_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                   image.width, image.height);
        if (result) {
            SDL_UpdateTexture(result, nullptr, image.pixels.data(), image.width * 4);
            SDL_SetTextureBlendMode(result, SDL_BLENDMODE_BLEND);
            // Kept: the software path copies pictures from these pixels.
            auto kept = images_.try_emplace(texture->file, std::move(image)).first;
            sources_[result] = &kept->second;
        } else {
            Report(texture->file, SDL_GetError());
        }
    }
    textures_[texture->file] = result;
    return result;
}

const RgbaImage* TextureCache::PixelsOf(SDL_Texture* texture) const {
    auto it = sources_.find(texture);
    return it == sources_.end() ? nullptr : it->second;
}

const RgbaImage* TextureCache::Pixels(const Texture* texture) {
    if (!texture || texture->file.empty()) return nullptr;
    auto it = images_.find(texture->file);
    if (it == images_.end()) {
        RgbaImage image;
        if (!Decode(texture->file, image)) image = {};
        it = images_.emplace(texture->file, std::move(image)).first;
    }
    return it->second.width > 0 && it->second.height > 0 ? &it->second : nullptr;
}
