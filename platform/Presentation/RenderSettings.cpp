#include "platform/Presentation/RenderSettings.h"

#include "platform/Core/RunState.h"
#include "platform/Scene/SceneManager.h"

namespace {
void Reset() {
    RenderSettings::skybox = nullptr;
    RenderSettings::fogColor = Color(0.5f, 0.5f, 0.5f, 1.0f);
    RenderSettings::fog = false;
}

// A scene's sky and fog go with it: each single load starts without them.
const bool resetRegistered = [] {
    platform::RegisterRunReset(Reset);
    platform::RegisterSingleLoadReset(Reset);
    return true;
}();
}  // namespace
