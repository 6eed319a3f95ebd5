#include "platform/Presentation/RenderSettings.h"

#include "platform/Core/Engine.h"

namespace {
const bool resetRegistered = [] {
    Engine::RegisterReset([] {
        RenderSettings::skybox = nullptr;
        RenderSettings::fogColor = Color(0.5f, 0.5f, 0.5f, 1.0f);
        RenderSettings::fog = false;
    });
    return true;
}();
}  // namespace
