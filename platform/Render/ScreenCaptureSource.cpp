// Hands the renderer's frame capture to ScreenCapture, so Texture2D::ReadPixels, a module
// below this one, can ask for the frame and read what was drawn.
#include "platform/Presentation/ScreenCapture.h"
#include "platform/Render/FrameCapture.h"

namespace {
const bool installed = [] {
    ScreenCapture::SetSource(
        {[] { FrameCapture::RequestFrame(); },
         [](ScreenCapture::Frame& frame) {
             if (FrameCapture::Lend(frame.lent, frame.pitch, frame.width, frame.height))
                 return true;
             frame.lent = nullptr;
             RgbaImage image;
             if (!FrameCapture::Read(image)) return false;
             frame.width = image.width;
             frame.height = image.height;
             frame.rgba = std::move(image.pixels);
             return true;
         }});
    return true;
}();
}  // namespace
