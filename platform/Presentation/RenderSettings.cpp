/*
 * Registers a reset, at static initialization, that returns sky and fog to their header defaults.
 */
#include "platform/Presentation/RenderSettings.h"

#include "platform/Core/RunState.h"

namespace {
const bool resetRegistered = [] {
    platform::RegisterRunReset([] {
        RenderSettings::skybox = nullptr;
        RenderSettings::fogColor = Color(0.5f, 0.5f, 0.5f, 1.0f);
        RenderSettings::fog = false;
    });
    return true;
}();
}  // namespace
