/*
 * Turns lines of text into white glyph pictures through SDL_ttf and keeps them and their widths by
 * face, size and text, and line heights by face and size. A request looks in its map first; on a
 * miss it goes through Font, which opens the face if needed and sets its size. Texture builds on
 * Get, uploading the coverage Get stored. Uses are stamped with the current frame number, which
 * EndFrame advances before it drops what has been idle too long, so it has to run once per drawn
 * frame.
 */
#include "platform/Render/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

#include "platform/Core/Log.h"

namespace {

// A line's picture, a width or a face is dropped after this many drawn frames without use, and
// every unused picture (width) when there are more than kMaxLines (kMaxWidths).
constexpr uint64_t kKeepFrames = 120;
constexpr size_t kMaxLines = 512;
constexpr size_t kMaxWidths = 4096;
// Box placeholders without a font: advance and box width as fractions of the size.
constexpr float kBoxAdvance = 0.55f;

// 33 gives 32, 35 gives 36 and 104 gives 112. A snapped size snaps to itself, so it may be passed
// through again.
int Snapped(int pixelSize) {
    pixelSize = std::clamp(pixelSize, 4, 400);
    return pixelSize <= 32   ? pixelSize
           : pixelSize <= 96 ? (pixelSize + 2) / 4 * 4
                             : (pixelSize + 8) / 16 * 16;
}

// The alpha of a rendered line, row by row; empty when the surface has no alpha to read.
void CopyCoverage(SDL_Surface* surface, std::vector<uint8_t>& out) {
    const SDL_PixelFormat* f = surface->format;
    // A failed lock also leaves the vector empty, which Get takes as a line that cannot be drawn.
    if (f->BytesPerPixel != 4 || f->Amask == 0 || SDL_LockSurface(surface) != 0) return;
    out.resize(static_cast<size_t>(surface->w) * static_cast<size_t>(surface->h));
    for (int y = 0; y < surface->h; ++y) {
        // Rows are stepped by pitch, which may exceed w * 4 bytes, while the copy is packed. With
        // Amask 0xFF000000 and Ashift 24, the pixel 0x80FFFFFF gives 0x80.
        const auto* row =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) +
                                              static_cast<ptrdiff_t>(y) * surface->pitch);
        uint8_t* to = out.data() + static_cast<size_t>(y) * static_cast<size_t>(surface->w);
        for (int x = 0; x < surface->w; ++x)
            to[x] = static_cast<uint8_t>((row[x] & f->Amask) >> f->Ashift);
    }
    SDL_UnlockSurface(surface);
}

}  // namespace

TextCache::TextCache(SDL_Renderer* target, std::string regularFont, std::string boldFont)
    : target_(target), regularFont_(std::move(regularFont)), boldFont_(std::move(boldFont)) {
    // SDL_ttf may already be running, so it is started only when it is not. If that fails, ready_
    // stays false and Open marks a face as failed without trying its file.
    if (TTF_WasInit() == 0 && TTF_Init() != 0)
        Debug::LogError(std::string("text drawing is off: ") + TTF_GetError());
    ready_ = TTF_WasInit() != 0;
}

// The SDL renderer must still exist here: destroying it frees its textures, and these pointers
// would dangle.
TextCache::~TextCache() {
    for (auto& [key, entry] : lines_)
        if (entry.texture) SDL_DestroyTexture(entry.texture);
    for (Face& face : faces_)
        if (face.font) TTF_CloseFont(face.font);
}

size_t TextCache::fontCount() const {
    return (faces_[0].font ? 1 : 0) + (faces_[1].font ? 1 : 0);
}

TTF_Font* TextCache::Open(bool bold) {
    Face& face = faces_[bold ? 1 : 0];
    face.lastUsed = frame_;
    if (face.font || face.failed) return face.font;
    const std::string& path = bold ? boldFont_ : regularFont_;
    if (ready_) face.font = TTF_OpenFont(path.c_str(), 16);
    face.failed = !face.font;
    // Must match the size given to TTF_OpenFont, or Font would skip a size change that is needed.
    face.size = 16;
    return face.font;
}

bool TextCache::HasFont(bool bold) {
    if (Open(bold) || (bold && Open(false))) return true;
    ReportMissing();
    return false;
}

void TextCache::ReportMissing() {
    // The set outlives Release, so the path is logged once even when the file is tried again.
    if (reported_.insert(regularFont_).second)
        Debug::LogError("font '" + regularFont_ +
                        "' cannot be opened, texts draw as boxes: " + TTF_GetError());
}

TTF_Font* TextCache::Font(bool bold, int pixelSize) {
    pixelSize = Snapped(pixelSize);
    TTF_Font* font = Open(bold);
    if (!font && bold) {
        font = Open(false);
        // The regular face is now the one in use, so its size is the one to compare and update
        // below.
        bold = false;
    }
    if (!font) {
        ReportMissing();
        return nullptr;
    }
    Face& face = faces_[bold ? 1 : 0];
    // A new size drops the glyphs the face kept; the pictures and widths made stay.
    if (face.size != pixelSize) {
        if (TTF_SetFontSize(font, pixelSize) != 0) return nullptr;
        face.size = pixelSize;
    }
    return font;
}

int TextCache::LineHeight(bool bold, int pixelSize) {
    const auto key = std::make_pair(bold, Snapped(pixelSize));
    if (auto it = lineSkips_.find(key); it != lineSkips_.end()) return it->second;
    TTF_Font* font = Font(bold, pixelSize);
    // Not stored, so the font's own spacing is used once a face can be opened.
    if (!font) return pixelSize;
    return lineSkips_[key] = TTF_FontLineSkip(font);
}

int TextCache::Measure(bool bold, int pixelSize, std::string_view line) {
    Key(bold, Snapped(pixelSize), line);
    if (auto it = widths_.find(key_); it != widths_.end()) {
        it->second.lastUsed = frame_;
        return it->second.pixels;
    }
    TTF_Font* font = Font(bold, pixelSize);
    // Box widths are not kept. A line of 4 bytes at 20 pixels gives 0.55 * 20 * 4 = 44.
    if (!font)
        return static_cast<int>(kBoxAdvance * static_cast<float>(pixelSize) *
                                static_cast<float>(line.size()));
    int w = 0, h = 0;
    const std::string text(line);
    if (TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) w = 0;
    widths_[key_] = {w, frame_};
    return w;
}

void TextCache::Key(bool bold, int pixelSize, std::string_view line) {
    key_.clear();
    key_.push_back(bold ? 'b' : 'r');
    key_.append(std::to_string(pixelSize));
    // The bar ends the digits: size 1 with text "2a" and size 12 with text "a" would otherwise
    // share a key.
    key_.push_back('|');
    key_.append(line);
}

TextCache::Line TextCache::Get(bool bold, int pixelSize, std::string_view line) {
    Key(bold, pixelSize, line);
    auto it = lines_.find(key_);
    if (it != lines_.end()) {
        it->second.lastUsed = frame_;
        return it->second.line;
    }
    Entry entry;
    entry.lastUsed = frame_;
    if (TTF_Font* font = Font(bold, pixelSize)) {
        const std::string text(line);
        if (SDL_Surface* surface =
                TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255})) {
            CopyCoverage(surface, entry.coverage);
            if (!entry.coverage.empty()) {
                entry.line.width = surface->w;
                entry.line.height = surface->h;
            }
            SDL_FreeSurface(surface);
        }
    }
    // A line that could not be rendered is kept too, with null coverage. The pointer is taken from
    // the stored entry, which does not move when the map rehashes, so it holds until the entry is
    // erased.
    Entry& kept = lines_.emplace(key_, std::move(entry)).first->second;
    kept.line.coverage = kept.coverage.empty() ? nullptr : kept.coverage.data();
    return kept.line;
}

SDL_Texture* TextCache::Texture(bool bold, int pixelSize, std::string_view line) {
    Get(bold, pixelSize, line);
    // Get has left key_ set to this line and its entry in the map, so the lookup finds it.
    Entry& entry = lines_.find(key_)->second;
    if (entry.texture || !entry.line.coverage) return entry.texture;
    const int w = entry.line.width, h = entry.line.height;
    std::vector<uint8_t> white(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 255);
    for (size_t i = 0; i < entry.coverage.size(); ++i) white[i * 4 + 3] = entry.coverage[i];
    entry.texture =
        SDL_CreateTexture(target_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
    if (entry.texture) {
        SDL_UpdateTexture(entry.texture, nullptr, white.data(), w * 4);
        SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    }
    return entry.texture;
}

void TextCache::Release() {
    for (auto& [key, entry] : lines_)
        if (entry.texture) SDL_DestroyTexture(entry.texture);
    lines_ = {};
    widths_ = {};
    for (Face& face : faces_) {
        if (face.font) TTF_CloseFont(face.font);
        // A fresh Face also clears the failed mark, so the file is tried again.
        face = Face();
    }
}

void TextCache::EndFrame() {
    ++frame_;
    // A face last used in frame 10 is closed when frame_ reaches 131, the first time the
    // difference exceeds 120.
    for (Face& face : faces_)
        if (face.font && frame_ - face.lastUsed > kKeepFrames) {
            TTF_CloseFont(face.font);
            face = Face();
        }
    auto trim = [&](auto& cache, size_t most, auto free) {
        const bool crowded = cache.size() > most;
        for (auto it = cache.begin(); it != cache.end();) {
            const uint64_t idle = frame_ - it->second.lastUsed;
            if (idle > kKeepFrames || (crowded && idle > 0)) {
                free(it->second);
                it = cache.erase(it);
            } else {
                ++it;
            }
        }
    };
    trim(lines_, kMaxLines, [](Entry& entry) {
        if (entry.texture) SDL_DestroyTexture(entry.texture);
    });
    trim(widths_, kMaxWidths, [](Width&) {});
}
