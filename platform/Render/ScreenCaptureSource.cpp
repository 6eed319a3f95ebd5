// Hands the attached renderer's last frame to ScreenCapture, so Texture2D::ReadPixels reads what
// was drawn. Every frame is drawn while a renderer is attached, so at the end of a frame this is
// that frame.
#include "platform/Presentation/ScreenCapture.h"
#include "platform/Render/SceneRenderer.h"

namespace {
const bool installed = [] {
    ScreenCapture::SetSource([](ScreenCapture::Frame& frame) {
        SceneRenderer* renderer = SceneRenderer::attached();
        RgbaImage image;
        if (!renderer || !renderer->ReadPixels(image)) return false;
        frame.width = image.width;
        frame.height = image.height;
        frame.rgba = std::move(image.pixels);
        return true;
    });
    return true;
}();
}  // namespace
