// PNG files: writing screenshots and reading sprite pictures (libpng).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// Pixels in rows from the top, 4 bytes each: red, green, blue, alpha.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;

    uint32_t At(int x, int y) const;  // 0xRRGGBBAA; 0 outside the image
};

// Writes the image; false (and *error says why) when the file cannot be written.
bool WritePng(const std::filesystem::path& file, const RgbaImage& image, std::string* error);
// Reads any PNG as RGBA; false (and *error says why) when it is missing or not a PNG.
bool ReadPng(const std::filesystem::path& file, RgbaImage& image, std::string* error);
