// Texture2D: a picture made at run time, with pixels the game reads from the screen and encodes
// (the share screenshot). Rows are kept from the bottom, as screen reads count them.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Math/Color.h"
#include "platform/Math/Rect.h"
#include "platform/Presentation/Texture.h"

enum class TextureFormat { RGB24, RGBA32 };

class Texture2D : public Texture {
public:
    // Black (alpha 1 in RGBA32), width and height clamped to 1..16384. Mipmaps are never built;
    // mipChain is remembered only.
    Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32,
              bool mipChain = true);

    TextureFormat format() const { return format_; }
    bool mipChain() const { return mipChain_; }
    int bytesPerPixel() const { return format_ == TextureFormat::RGB24 ? 3 : 4; }

    // Copies `source` of the current frame's picture (screen pixels, origin at the bottom left;
    // its position and size are rounded to whole pixels) to (destX, destY) of this texture. What
    // falls outside the frame or the texture is skipped. Call it at the end of a frame whose
    // drawing was asked for (ScreenCapture::RequestFrame); when the frame was not drawn, logs a
    // warning and changes nothing.
    void ReadPixels(const Rect& source, int destX, int destY);
    // Nothing is uploaded anywhere; kept for the order a caller writes (read, then apply).
    void Apply(bool updateMipmaps = true);

    // Black outside the texture. y counts from the bottom.
    Color32 GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color32 color);
    // Rows from the bottom, bytesPerPixel() each pixel. Valid until the texture changes.
    const std::vector<uint8_t>& GetRawTextureData() const { return pixels_; }

    std::string TypeName() const override { return "Texture2D"; }

private:
    TextureFormat format_;
    bool mipChain_;
    std::vector<uint8_t> pixels_;
};
