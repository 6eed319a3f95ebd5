// ScreenCapture: the frame as the renderer draws it, for the screenshots the game takes itself
// (Texture2D::ReadPixels), below the renderer's module. The renderer module installs the source;
// without one (a run with no renderer) there is nothing to request or read.
//
//   ScreenCapture::RequestFrame();   // before the render phase: this frame gets drawn
//   co_await WaitForEndOfFrame{};    // drawn now
//   texture.ReadPixels(...);         // reads it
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
