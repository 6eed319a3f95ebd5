// ScreenCapture: the frame the renderer drew last, for the screenshots the game takes itself
// (Texture2D::ReadPixels). The renderer module installs the source; without one (a run with no
// renderer) nothing can be read.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

struct ScreenCapture {
    struct Frame {
        int width = 0;
        int height = 0;
        std::vector<uint8_t> rgba;  // rows from the top, 4 bytes a pixel
    };
    // Fills the frame; false when there is none to read.
    using Source = std::function<bool(Frame&)>;

    static void SetSource(Source source);
    static bool ReadFrame(Frame& frame);
};
