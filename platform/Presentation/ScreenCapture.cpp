/*
 * Forwards frame requests and reads to one shared pair of callbacks, refusing pictures whose
 * dimensions and storage disagree.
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
    if (!source().read(frame) || frame.width <= 0 || frame.height <= 0) return false;
    const size_t row = static_cast<size_t>(frame.width) * 4;
    // Lent rows may carry padding, so a larger pitch passes; owned pixels must be packed: 2 x 2
    // needs exactly 16 bytes.
    if (frame.lent) return frame.pitch >= row;
    return frame.rgba.size() == row * static_cast<size_t>(frame.height);
}
