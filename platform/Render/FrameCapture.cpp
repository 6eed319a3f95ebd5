/*
 * Keeps one flag that asks the next render phase to draw, and hands out pixels only while the
 * attached renderer's last drawn frame is the current one. Requests do not add up: several made
 * before one TakeRequest lead to a single draw.
 */
#include "platform/Render/FrameCapture.h"

#include "platform/Core/RunState.h"
#include "platform/Core/Time.h"
#include "platform/Render/SceneRenderer.h"

namespace {
bool pendingRequest = false;
const RunStatics resets{pendingRequest};
}  // namespace

void FrameCapture::RequestFrame() {
    pendingRequest = true;
}

bool FrameCapture::requested() {
    return pendingRequest;
}

// Reads and clears in one step, so a request is served once.
bool FrameCapture::TakeRequest() {
    const bool was = pendingRequest;
    pendingRequest = false;
    return was;
}

bool FrameCapture::Lend(const uint8_t*& pixels, size_t& pitch, int& width, int& height) {
    const SceneRenderer* renderer = SceneRenderer::attached();
    return renderer && renderer->lastDrawnFrame() == Time::frameCount() &&
           renderer->LendGamePixels(pixels, pitch, width, height);
}

bool FrameCapture::Read(RgbaImage& image) {
    const SceneRenderer* renderer = SceneRenderer::attached();
    return renderer && renderer->lastDrawnFrame() == Time::frameCount() &&
           renderer->ReadGamePixels(image);
}
