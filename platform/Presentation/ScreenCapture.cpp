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

bool ScreenCapture::ReadFrame(Frame& frame) {
    if (!source()) return false;
    return source()(frame) && frame.width > 0 && frame.height > 0 &&
           frame.rgba.size() ==
               static_cast<size_t>(frame.width) * static_cast<size_t>(frame.height) * 4;
}
