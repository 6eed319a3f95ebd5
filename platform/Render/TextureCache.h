// TextureCache: the renderer's copies of picture assets, decoded once from their PNG files under
// Assets/ and kept until the renderer lets them go (before a scene loads). A renderer that draws
// in software copies pictures from the decoded pixels alone; SDL's own copy of a picture is made
// only when SDL draws it.
#pragma once

#include <cstddef>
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

    // A picture asset's pixels, decoded on first use and kept; nullptr when it has no file or
    // the file cannot be read (logged once per file; the painters then draw a placeholder).
    // Only paths inside Assets/ are read.
    const RgbaImage* Pixels(const Texture* texture);
    // SDL's texture of pixels this cache decoded, made on first use and kept with them; nullptr
    // when SDL cannot make it (logged once per picture).
    SDL_Texture* TextureOf(const RgbaImage& pixels);
    // Lets go of every decoded picture and SDL texture (pointers to them go with them); a
    // picture asked for again is decoded again.
    void Release();
    // Pictures decoded now (those that cannot be read included).
    size_t pictureCount() const { return images_.size(); }

private:
    bool Decode(const std::string& file, RgbaImage& image);
    void Report(const std::string& file, const std::string& error);

    SDL_Renderer* target_;
    std::map<std::string, RgbaImage> images_;  // by file, empty for a failed one
    std::set<std::string> reported_;           // files whose failure has been logged
    // By the pixels they were made from (entries of images_), nullptr for a failed one.
    std::unordered_map<const RgbaImage*, SDL_Texture*> textures_;
};
