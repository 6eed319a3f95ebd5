/*
 * Turns RGBA images into PNG files and back. Writing checks the image's size, has ImageConversion
 * encode it in memory and then writes the bytes in one go; reading checks the signature and lets
 * libpng decode straight into a temporary image, which replaces the caller's only on success. Both
 * functions return false with a message in *error, and a null error pointer is swapped for a local
 * string so the code below can write to it freely.
 */
#include "platform/Render/Png.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <memory>

#include "platform/Presentation/ImageConversion.h"

uint32_t RgbaImage::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    // Rows follow one another without padding: with width 10, pixel (1, 2) starts at byte (2 * 10
    // + 1) * 4 = 84.
    const uint8_t* p =
        &pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const {
        if (f) std::fclose(f);
    }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// libpng reports errors by longjmp. The reader below holds only plain values, so nothing with a
// destructor is skipped; the message goes to this buffer.
struct PngError {
    char message[256] = {};
};

// libpng requires that an error handler never returns, so this one copies the message, cut to 255
// characters, and jumps to the setjmp in ReadRows.
void OnPngError(png_structp png, png_const_charp message) {
    auto* error = static_cast<PngError*>(png_get_error_ptr(png));
    std::snprintf(error->message, sizeof error->message, "%s", message);
    png_longjmp(png, 1);
}
void OnPngWarning(png_structp, png_const_charp) {}

// Reads the header, then asks `allocate` for row pointers of RGBA memory and fills them.
bool ReadRows(std::FILE* in, png_bytep* (*allocate)(void*, png_uint_32, png_uint_32), void* target,
              PngError* error) {
    png_structp png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, error, OnPngError, OnPngWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    // An error raised by any later libpng call lands here a second time with a nonzero value, so
    // this one branch frees both structs for all of them.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_init_io(png, in);
    // ReadPng has already consumed the eight signature bytes; without this libpng would look for
    // them at the current file position.
    png_set_sig_bytes(png, 8);
    png_read_info(png, info);
    png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    // png_error does not return; it goes through OnPngError. The largest size let through needs
    // 16384 * 16384 * 4 bytes, 1 GiB.
    if (w == 0 || h == 0 || w > 16384 || h > 16384) png_error(png, "unsupported image size");
    // Whatever the stored form, read 8-bit RGBA.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    // Applies the conversions requested above to the row layout; it has to come before
    // png_read_image, whose rows are then 4 bytes per pixel.
    png_read_update_info(png, info);
    png_bytep* rows = allocate(target, w, h);
    png_read_image(png, rows);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

struct ReadTarget {
    RgbaImage image;
    std::vector<png_bytep> rows;
};

png_bytep* AllocateRows(void* target, png_uint_32 w, png_uint_32 h) {
    auto* t = static_cast<ReadTarget*>(target);
    t->image.width = static_cast<int>(w);
    t->image.height = static_cast<int>(h);
    // The buffer gets its full size before row pointers are taken into it, as a later resize could
    // move it.
    t->image.pixels.assign(static_cast<size_t>(w) * h * 4, 0);
    t->rows.resize(h);
    for (png_uint_32 y = 0; y < h; ++y)
        t->rows[y] = t->image.pixels.data() + static_cast<size_t>(y) * w * 4;
    return t->rows.data();
}

}  // namespace

bool WritePng(const std::filesystem::path& file, const RgbaImage& image, std::string* error) {
    std::string sink;
    if (!error) error = &sink;
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() !=
            static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
        *error = "the image is empty or its size does not match its pixels";
        return false;
    }
    File out(std::fopen(file.c_str(), "wb"));
    if (!out) {
        *error = "cannot open " + file.string() + " for writing";
        return false;
    }
    std::vector<uint8_t> png;
    std::string pngError;
    if (!ImageConversion::EncodePNG(image.pixels.data(), image.width, image.height, 4, false, png,
                                    pngError)) {
        *error = file.string() + ": " + pngError;
        return false;
    }
    if (std::fwrite(png.data(), 1, png.size(), out.get()) != png.size()) {
        *error = file.string() + ": write failed";
        return false;
    }
    // fwrite may only have filled the stream's buffer, so a full disk can first show here; the
    // result of the closing fclose is not looked at.
    if (std::fflush(out.get()) != 0) {
        *error = file.string() + ": write failed";
        return false;
    }
    return true;
}

bool ReadPng(const std::filesystem::path& file, RgbaImage& image, std::string* error) {
    std::string sink;
    if (!error) error = &sink;
    File in(std::fopen(file.c_str(), "rb"));
    if (!in) {
        *error = "cannot open " + file.string();
        return false;
    }
    unsigned char signature[8] = {};
    if (std::fread(signature, 1, 8, in.get()) != 8 || png_sig_cmp(signature, 0, 8) != 0) {
        *error = file.string() + " is not a PNG file";
        return false;
    }
    ReadTarget target;
    PngError pngError;
    if (!ReadRows(in.get(), AllocateRows, &target, &pngError)) {
        *error = file.string() + ": " + pngError.message;
        return false;
    }
    image = std::move(target.image);
    return true;
}
