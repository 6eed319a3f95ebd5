// FrameCapture: asks for the current frame to be drawn, and reads it back once it is. A window
// draws every frame; a headless run draws only the frames that something reads back (its final
// screenshot, the share capture), so nothing the game does may depend on whether a frame was
// drawn: the renderer only reads the scenes.
//
//   FrameCapture::RequestFrame();   // in Update, a routine or LateUpdate: before rendering
//   co_await WaitForEndOfFrame();   // the render phase has drawn it
//   RgbaImage shot;
//   if (FrameCapture::Read(shot)) ...
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/Render/Png.h"

class FrameCapture {
public:
    // The next render phase draws: this frame's when called before it, else the next frame's.
    // The render phase takes the request whether or not a renderer is attached. Cleared by
    // Engine::Init.
    static void RequestFrame();
    // A request waits for the next render phase.
    static bool requested();
    // The game's own picture of the current frame (RGBA rows from the top), without the native
    // views above it (SceneRenderer::ReadGamePixels); false when no renderer is attached or it
    // has not drawn this frame (or drew native views in it without a request).
    static bool Read(RgbaImage& image);
    // The same picture without a copy where the renderer has it whole (its surface, or the
    // game's picture it kept under native views): RGBA rows from the top, `pitch` bytes apart,
    // valid until the next frame is drawn. False where only Read can give it.
    static bool Lend(const uint8_t*& pixels, size_t& pitch, int& width, int& height);

    // The render phase's side: whether a request was waiting (it is taken).
    static bool TakeRequest();
};
