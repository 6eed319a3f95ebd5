/*
 * Encodes rows of pixels into a PNG in memory with libpng. EncodePNG builds a table of pointers
 * into the caller's pixels and gives it to Encode, which makes the libpng calls; callbacks append
 * the bytes to the output and keep the error text, both reached through one Sink. Failure travels
 * up as false plus a message, which EncodeToPNG turns into a log line and an empty result.
 */
#include "platform/Presentation/ImageConversion.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>

#include "platform/Core/Log.h"
#include "platform/Presentation/Texture2D.h"

namespace {

// libpng reports errors by longjmp; the function that calls it holds only plain values and the
// output vector, which is reached through a pointer, so nothing is skipped that needs unwinding.
struct Sink {
    std::vector<uint8_t>* out;
    char message[256];
};

// libpng requires that this handler does not return, hence the jump. The text is copied first, cut
// to 255 characters and a terminator.
void OnError(png_structp png, png_const_charp message) {
    auto* sink = static_cast<Sink*>(png_get_error_ptr(png));
    std::snprintf(sink->message, sizeof sink->message, "%s", message);
    png_longjmp(png, 1);
}
// An empty handler keeps warnings quiet; libpng's default one prints them to stderr.
void OnWarning(png_structp, png_const_charp) {}

void OnWrite(png_structp png, png_bytep data, png_size_t length) {
    auto* sink = static_cast<Sink*>(png_get_io_ptr(png));
    sink->out->insert(sink->out->end(), data, data + length);
}
// Memory needs no flush, but a null pointer here would make libpng use its default, which treats
// the io pointer as a FILE.
void OnFlush(png_structp) {}

bool Encode(Sink* sink, png_uint_32 w, png_uint_32 h, int colorType, png_bytep* rows) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, sink, OnError, OnWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    // setjmp gives 0 on the direct call and 1 when OnError jumps back, so this one branch cleans
    // up after a failed info struct and after errors in the calls below.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, sink, OnWrite, OnFlush);
    png_set_IHDR(png, info, w, h, 8, colorType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_rows(png, rows, h);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool ImageConversion::EncodePNG(const uint8_t* pixels, int width, int height, int channels,
                                bool bottomRowFirst, std::vector<uint8_t>& out,
                                std::string& error) {
    out.clear();
    const size_t stride = static_cast<size_t>(width) * static_cast<size_t>(channels);
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    // Only the pointers are reordered, not the pixels: with 4 rows stored from the bottom, rows[0]
    // points at stored row 3.
    for (size_t y = 0; y < rows.size(); ++y)
        rows[y] =
            const_cast<png_bytep>(pixels) + (bottomRowFirst ? rows.size() - 1 - y : y) * stride;
    Sink sink{&out, {}};
    // Any count other than 3 is encoded as RGBA, so the pixels must then really hold 4 bytes each.
    const int colorType = channels == 3 ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA;
    if (!Encode(&sink, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), colorType,
                rows.data())) {
        error = sink.message;
        return false;
    }
    return true;
}

std::vector<uint8_t> ImageConversion::EncodeToPNG(const Texture2D& texture) {
    std::vector<uint8_t> out;
    std::string error;
    // The texture keeps its rows from the bottom.
    if (!EncodePNG(texture.GetRawTextureData().data(), texture.width, texture.height,
                   texture.bytesPerPixel(), true, out, error)) {
        Debug::LogError("EncodeToPNG failed: " + error);
        return {};
    }
    return out;
}
