/*
 * Stores the picture as one tightly packed byte array, filled from the drawn frame or pixel by
 * pixel. The constructor fixes the size; after that ReadPixels, GetPixel and SetPixel all find a
 * pixel at (y * width + x) * bytesPerPixel() and check their coordinates first. Nothing resizes
 * the array later, so width and height have to keep the values set at construction.
 */
#include "platform/Presentation/Texture2D.h"

#include <algorithm>
#include <cmath>

#include "platform/Core/Log.h"
#include "platform/Presentation/ScreenCapture.h"

namespace {
constexpr int kMaxSide = 16384;
}  // namespace

Texture2D::Texture2D(int w, int h, TextureFormat format, bool mipChain)
    : format_(format), mipChain_(mipChain) {
    // A size of 0 or -5 becomes 1, so the array always holds at least one pixel.
    width = std::clamp(w, 1, kMaxSide);
    height = std::clamp(h, 1, kMaxSide);
    pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height) *
                       static_cast<size_t>(bytesPerPixel()),
                   0);
    // The zero fill leaves alpha at 0 too; each fourth byte is raised to make the black opaque.
    if (format_ == TextureFormat::RGBA32)
        for (size_t i = 3; i < pixels_.size(); i += 4) pixels_[i] = 255;
}

void Texture2D::ReadPixels(const Rect& source, int destX, int destY) {
    ScreenCapture::Frame frame;
    if (!ScreenCapture::ReadFrame(frame)) {
        Debug::LogWarning("Texture2D.ReadPixels: this frame was not drawn");
        return;
    }
    // lround takes halves away from zero: 10.5 becomes 11.
    const int x0 = static_cast<int>(std::lround(source.x));
    const int y0 = static_cast<int>(std::lround(source.y));
    const int w = static_cast<int>(std::lround(source.width));
    const int h = static_cast<int>(std::lround(source.height));
    const int bpp = bytesPerPixel();
    for (int row = 0; row < h; ++row) {
        const int sy = y0 + row, dy = destY + row;  // both from the bottom
        if (sy < 0 || sy >= frame.height || dy < 0 || dy >= height) continue;
        // In a frame 1080 rows high, sy 0 is frame row 1079.
        const size_t frameRow =
            static_cast<size_t>(frame.height - 1 - sy);  // frame rows from the top
        for (int col = 0; col < w; ++col) {
            const int sx = x0 + col, dx = destX + col;
            if (sx < 0 || sx >= frame.width || dx < 0 || dx >= width) continue;
            const uint8_t* from =
                frame.Row(static_cast<int>(frameRow)) + static_cast<size_t>(sx) * 4;
            uint8_t* to = &pixels_[(static_cast<size_t>(dy) * static_cast<size_t>(width) +
                                    static_cast<size_t>(dx)) *
                                   static_cast<size_t>(bpp)];
            // Frame pixels take four bytes; RGB24 copies the first three and leaves the fourth
            // behind.
            std::copy(from, from + bpp, to);
        }
    }
}

void Texture2D::Apply(bool /*updateMipmaps*/) {}

Color32 Texture2D::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Color32(0, 0, 0, 255);
    const uint8_t* p =
        &pixels_[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) *
                 static_cast<size_t>(bytesPerPixel())];
    // RGB24 stores no alpha and reads back as opaque.
    return Color32(p[0], p[1], p[2], format_ == TextureFormat::RGBA32 ? p[3] : 255);
}

void Texture2D::SetPixel(int x, int y, Color32 color) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    uint8_t* p =
        &pixels_[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) *
                 static_cast<size_t>(bytesPerPixel())];
    p[0] = color.r;
    p[1] = color.g;
    p[2] = color.b;
    if (format_ == TextureFormat::RGBA32) p[3] = color.a;
}
