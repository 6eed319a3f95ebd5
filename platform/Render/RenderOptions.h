// RenderOptions: the renderer's options as the project sets them in Settings/render.json of the
// assets folder, over the defaults of SceneRenderer::Options:
//
//   {"overlaySortingOrder": 11}
//
// A missing file gives the defaults. A file that cannot be read as a JSON object, or a member of
// the wrong kind, logs one warning naming it and leaves that default.
#pragma once

#include "platform/Render/SceneRenderer.h"

struct RenderOptions {
    static constexpr const char* kFile = "Settings/render.json";

    // Read from the assets folder of the current run (after Engine::Init).
    static SceneRenderer::Options Read();
};
