// TextureCache: the renderer's copies of picture assets, loaded once from their PNG files under
// Assets/ and kept for the renderer's life.
#pragma once

#include <map>
#include <set>
#include <string>
#include <unordered_map>

#include "platform/Render/Png.h"

struct SDL_Renderer;
struct SDL_Texture;
class Texture;

class TextureCache {
public:
    explicit TextureCache(SDL_Renderer* target) : target_(target) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The texture of a picture asset; nullptr when it has no file or the file cannot be read
    // (logged once per file; the painters then draw a placeholder). Only paths inside Assets/
    // are read.
    SDL_Texture* Get(const Texture* texture);
    // The picture's pixels, for drawing it in software (sprites among the solids, a rope
    // skin's bands); decoded on first use and kept. nullptr when the file cannot be read
    // (logged once per file, whichever of the two asked first).
    const RgbaImage* Pixels(const Texture* texture);
    // The pixels a texture of this cache was made from (nullptr for any other texture), for
    // copying it in software.
    const RgbaImage* PixelsOf(SDL_Texture* texture) const;

private:
    bool Decode(const std::string& file, RgbaImage& image);
    void Report(const std::string& file, const std::string& error);

    SDL_Renderer* target_;
    std::map<std::string, SDL_Texture*> textures_;  // by file, nullptr for a failed one
    std::map<std::string, RgbaImage> images_;       // by file, empty for a failed one
    std::set<std::string> reported_;                // files whose failure has been logged
    std::unordered_map<SDL_Texture*, const RgbaImage*> sources_;  // into images_
};
