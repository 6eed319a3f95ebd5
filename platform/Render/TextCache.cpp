#include "platform/Render/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

#include "platform/Core/Log.h"

namespace {

// Fonts open at once: a face at a size holds its tables and glyphs (about 70 KiB), and a title
// zooming in passes through dozens of sizes while the screen's own texts keep theirs open.
constexpr size_t kMaxOpenFonts = 24;
// A line's picture, or a font, is dropped after this many drawn frames without use, and every
// unused picture when there are more than kMaxLines.
constexpr uint64_t kKeepFrames = 120;
constexpr size_t kMaxLines = 512;
// Box placeholders without a font: advance and box width as fractions of the size.
constexpr float kBoxAdvance = 0.55f;

int Snapped(int pixelSize) {
    pixelSize = std::clamp(pixelSize, 4, 400);
    return pixelSize <= 32   ? pixelSize
           : pixelSize <= 96 ? (pixelSize + 2) / 4 * 4
                             : (pixelSize + 8) / 16 * 16;
}

// The alpha of a rendered line, row by row; empty when the surface has no alpha to read.
void CopyCoverage(SDL_Surface* surface, std::vector<uint8_t>& out) {
    const SDL_PixelFormat* f = surface->format;
    if (f->BytesPerPixel != 4 || f->Amask == 0 || SDL_LockSurface(surface) != 0) return;
    out.resize(static_cast<size_t>(surface->w) * static_cast<size_t>(surface->h));
    for (int y = 0; y < surface->h; ++y) {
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
    if (TTF_WasInit() == 0 && TTF_Init() != 0)
        Debug::LogError(std::string("text drawing is off: ") + TTF_GetError());
    ready_ = TTF_WasInit() != 0;
}

TextCache::~TextCache() {
    for (auto& [key, entry] : lines_)
        if (entry.texture) SDL_DestroyTexture(entry.texture);
    for (auto& [key, open] : fonts_)
        if (open.font) TTF_CloseFont(open.font);
}

void TextCache::CloseLeastRecentFont() {
    while (true) {
        size_t open = 0;
        auto oldest = fonts_.end();
        for (auto it = fonts_.begin(); it != fonts_.end(); ++it) {
            if (!it->second.font) continue;
            ++open;
            // A font drawn with in this frame may still be in a caller's hands.
            if (it->second.lastUsed < frame_ &&
                (oldest == fonts_.end() || it->second.lastUsed < oldest->second.lastUsed))
                oldest = it;
        }
        if (open < kMaxOpenFonts || oldest == fonts_.end()) return;
        // The pictures were made with these fonts, but do not refer to them.
        TTF_CloseFont(oldest->second.font);
        fonts_.erase(oldest);
    }
}

TTF_Font* TextCache::Font(bool bold, int pixelSize) {
    pixelSize = Snapped(pixelSize);
    auto key = std::make_pair(bold, pixelSize);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) {
        it->second.lastUsed = frame_;
        return it->second.regularInstead ? Font(false, pixelSize) : it->second.font;
    }
    CloseLeastRecentFont();
    TTF_Font* font = nullptr;
    const std::string& path = bold ? boldFont_ : regularFont_;
    if (ready_) font = TTF_OpenFont(path.c_str(), pixelSize);
    if (!font && bold) {
        // The regular face stays under its own key only, so no font is closed twice.
        fonts_[key] = {nullptr, frame_, true};
        font = Font(false, pixelSize);
    } else {
        fonts_[key] = {font, frame_};
    }
    if (!font && reported_.insert(path).second)
        Debug::LogError("font '" + path +
                        "' cannot be opened, texts draw as boxes: " + TTF_GetError());
    return font;
}

int TextCache::LineHeight(bool bold, int pixelSize) {
    TTF_Font* font = Font(bold, pixelSize);
    return font ? TTF_FontLineSkip(font) : pixelSize;
}

int TextCache::Measure(bool bold, int pixelSize, std::string_view line) {
    TTF_Font* font = Font(bold, pixelSize);
    if (!font)
        return static_cast<int>(kBoxAdvance * static_cast<float>(pixelSize) *
                                static_cast<float>(line.size()));
    int w = 0, h = 0;
    const std::string text(line);
    if (TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0;
    return w;
}

void TextCache::Key(bool bold, int pixelSize, std::string_view line) {
    key_.clear();
    key_.push_back(bold ? 'b' : 'r');
    key_.append(std::to_string(pixelSize));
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
    Entry& kept = lines_.emplace(key_, std::move(entry)).first->second;
    kept.line.coverage = kept.coverage.empty() ? nullptr : kept.coverage.data();
    return kept.line;
}

SDL_Texture* TextCache::Texture(bool bold, int pixelSize, std::string_view line) {
    Get(bold, pixelSize, line);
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

void TextCache::EndFrame() {
    ++frame_;
    for (auto it = fonts_.begin(); it != fonts_.end();) {
        // A face that cannot be opened stays noted, so it is not tried again every frame.
        if (it->second.font && frame_ - it->second.lastUsed > kKeepFrames) {
            TTF_CloseFont(it->second.font);
            it = fonts_.erase(it);
        } else {
            ++it;
        }
    }
    const bool crowded = lines_.size() > kMaxLines;
    for (auto it = lines_.begin(); it != lines_.end();) {
        const uint64_t idle = frame_ - it->second.lastUsed;
        if (idle > kKeepFrames || (crowded && idle > 0)) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = lines_.erase(it);
        } else {
            ++it;
        }
    }
}
