// TextCache: the renderer's fonts and the pictures of the text lines it has drawn with them as
// blended glyphs. Each face is open once and set to the size asked for (a face open at a size
// holds its tables, about 180 KiB, and a screen draws a dozen sizes or more); widths and line
// heights are kept, so layout does not switch sizes every frame. A line's picture is white and
// tinted when drawn, and is kept while it stays in use, so a screen whose texts do not change
// renders no glyphs. A picture is kept as its coverage; SDL's texture of it is made only when SDL
// draws it.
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

    // The face, set to a size from a short ladder (exact to 32 px, then in steps of 4 and 16),
    // so a growing text makes a few pictures, not one per pixel; valid until the next call.
    // nullptr when the file cannot be opened (logged once per file; texts then draw as boxes).
    // A bold face falls back to the regular.
    TTF_Font* Font(bool bold, int pixelSize);
    // Whether texts in this face draw as glyphs (not as boxes), without setting a size.
    bool HasFont(bool bold);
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
    // Ends a drawn frame: pictures, widths and faces unused for a while are released.
    void EndFrame();
    // Closes every face and lets every line's picture and width go, as before the first frame.
    void Release();
    // Faces open now: at most two, whatever the sizes drawn.
    size_t fontCount() const;

private:
    struct Entry {
        Line line;
        std::vector<uint8_t> coverage;
        SDL_Texture* texture = nullptr;  // owned
        uint64_t lastUsed = 0;
    };
    struct Face {
        TTF_Font* font = nullptr;  // owned
        int size = 0;              // the size it is set to
        uint64_t lastUsed = 0;
        bool failed = false;  // the file cannot be opened: not tried again until released
    };
    struct Width {
        int pixels = 0;
        uint64_t lastUsed = 0;
    };
    void Key(bool bold, int pixelSize, std::string_view line);
    // The open face (nullptr when its file cannot be opened), not yet set to a size.
    TTF_Font* Open(bool bold);
    // Logs once that texts draw as boxes.
    void ReportMissing();

    SDL_Renderer* target_;
    std::string regularFont_, boldFont_;
    bool ready_ = false;
    Face faces_[2];  // regular, bold
    std::set<std::string> reported_;
    std::unordered_map<std::string, Entry> lines_;
    std::unordered_map<std::string, Width> widths_;
    std::map<std::pair<bool, int>, int> lineSkips_;
    std::string key_;  // reused lookup key
    uint64_t frame_ = 0;
};
