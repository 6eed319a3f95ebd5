// ImageConversion: encodings of a texture's pixels (libpng).
#pragma once

#include <cstdint>
#include <vector>

class Texture2D;

struct ImageConversion {
    // A PNG file in memory, 8 bits a channel (RGB for RGB24, RGBA for RGBA32), top row first.
    // Empty when the encoder fails (logged).
    static std::vector<uint8_t> EncodeToPNG(const Texture2D& texture);
};
