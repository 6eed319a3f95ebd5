// TextCache: the renderer's fonts (by face and pixel size) and the pictures of the text lines it
// has drawn with them as blended glyphs. A line's picture is white and tinted when drawn, and is
// kept while it stays in use, so a screen whose texts do not change renders no glyphs. A picture
// is kept as its coverage; SDL's texture of it is made only when SDL draws it.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

class TextCache {
public:
    TextCache(SDL_Renderer* target, std::string regularFont, std::string boldFont);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // The face at a size from a short ladder (exact to 32 px, then in steps of 4 and 16), so a
    // growing text opens a few fonts, not one per pixel. nullptr when the file cannot be opened
    // (logged once per file; texts then draw as boxes). A bold face falls back to the regular.
    TTF_Font* Font(bool bold, int pixelSize);
    // Distance between the baselines of two lines, in pixels (pixelSize without a font).
    int LineHeight(bool bold, int pixelSize);
    // Width of one line in pixels as it is drawn (a placeholder box width without a font).
    int Measure(bool bold, int pixelSize, std::string_view line);

    struct Line {
        int width = 0, height = 0;
        // The picture's alpha, width x height bytes in rows from the top (its colour is white);
        // nullptr when nothing can be drawn.
        const uint8_t* coverage = nullptr;
    };
    // The picture of one line; valid until EndFrame.
    Line Get(bool bold, int pixelSize, std::string_view line);
    // SDL's texture of that picture, made on first use and kept with it; nullptr when nothing
    // can be drawn.
    SDL_Texture* Texture(bool bold, int pixelSize, std::string_view line);
    // Ends a drawn frame: pictures and fonts unused for a while are released (a font holds the
    // glyphs it has drawn, so one kept for every size a zoom passed through would grow without
    // end).
    void EndFrame();
    // Fonts noted now (those that failed to open included). At most 24 are open at once unless
    // one frame draws with more.
    size_t fontCount() const { return fonts_.size(); }

private:
    struct Entry {
        Line line;
        std::vector<uint8_t> coverage;
        SDL_Texture* texture = nullptr;  // owned
        uint64_t lastUsed = 0;
    };
    struct OpenFont {
        TTF_Font* font = nullptr;  // owned; nullptr: the file cannot be opened at this size
        uint64_t lastUsed = 0;
        bool regularInstead = false;  // a bold face that cannot be opened: use the regular one
    };
    void Key(bool bold, int pixelSize, std::string_view line);
    // Makes room for one more font: those drawn with longest ago go while too many are open.
    void CloseLeastRecentFont();

    SDL_Renderer* target_;
    std::string regularFont_, boldFont_;
    bool ready_ = false;
    std::map<std::pair<bool, int>, OpenFont> fonts_;
    std::set<std::string> reported_;
    std::unordered_map<std::string, Entry> lines_;
    std::string key_;  // reused lookup key
    uint64_t frame_ = 0;
};
