// ScreenCapture: the frame as the renderer draws it, for the screenshots the game takes itself
// (Texture2D::ReadPixels), below the renderer's module. The renderer module installs the source;
// without one (a run with no renderer) there is nothing to request or read.
//
//   ScreenCapture::RequestFrame();   // before the render phase: this frame gets drawn
//   co_await WaitForEndOfFrame{};    // drawn now
//   texture.ReadPixels(...);         // reads it
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

struct ScreenCapture {
    struct Frame {
        int width = 0;
        int height = 0;
        std::vector<uint8_t> rgba;  // rows from the top, 4 bytes a pixel
        // Or the drawn pixels themselves, lent until the next frame is drawn (`pitch` bytes from
        // one row to the next): a capture then copies only the part it reads.
        const uint8_t* lent = nullptr;
        size_t pitch = 0;
        // Row y (from the top), 4 bytes a pixel.
        const uint8_t* Row(int y) const {
            return lent ? lent + static_cast<size_t>(y) * pitch
                        : rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(width) * 4;
        }
    };
    struct Source {
        // Asks for the current frame (or, after the render phase, the next) to be drawn.
        std::function<void()> request;
        // Fills the frame with the current frame's picture; false when it was not drawn.
        std::function<bool(Frame&)> read;
    };

    static void SetSource(Source source);
    // A headless run draws only the frames asked for; a window draws them all anyway.
    static void RequestFrame();
    static bool ReadFrame(Frame& frame);
};
