/*
 * Forwards frame requests and reads to one process-wide pair of callbacks, and reports success
 * only for a frame whose sizes and byte count agree.
 */
#include "platform/Presentation/ScreenCapture.h"

namespace {
ScreenCapture::Source& source() {
    static ScreenCapture::Source s;
    return s;
}
}  // namespace

void ScreenCapture::SetSource(Source s) {
    source() = std::move(s);
}

void ScreenCapture::RequestFrame() {
    if (source().request) source().request();
}

bool ScreenCapture::ReadFrame(Frame& frame) {
    if (!source().read) return false;
    // A 2 x 3 frame must hold 24 bytes; Texture2D::ReadPixels indexes the bytes by width and
    // height and relies on this.
    return source().read(frame) && frame.width > 0 && frame.height > 0 &&
           frame.rgba.size() ==
               static_cast<size_t>(frame.width) * static_cast<size_t>(frame.height) * 4;
}
