// ImageConversion: encodings of a texture's pixels (libpng).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Texture2D;

struct ImageConversion {
    // A PNG file in memory, 8 bits a channel (RGB for RGB24, RGBA for RGBA32), top row first.
    // Empty when the encoder fails (logged).
    static std::vector<uint8_t> EncodeToPNG(const Texture2D& texture);

    // The one PNG encoder: `width` x `height` pixels of `channels` bytes (3: RGB, 4: RGBA), rows
    // stored from the top, or from the bottom when `bottomRowFirst`; the file starts with the top
    // row either way. False, with libpng's reason in `error`, when encoding fails.
    static bool EncodePNG(const uint8_t* pixels, int width, int height, int channels,
                          bool bottomRowFirst, std::vector<uint8_t>& out, std::string& error);
};
