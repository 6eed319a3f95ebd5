/*
 * Sets two process-wide display values once, in Awake; `fps` is read only there, so a later change
 * to it does nothing until another Awake runs.
 */
#include "Components/Helper/FPSHandler.h"

#include "platform/Core/Application.h"
#include "platform/Core/RunState.h"
#include "platform/Scene/TypeRegistry.h"

float FPSHandler::currentFps = 0;

namespace {
const RegisterComponent<FPSHandler> registration("FPSHandler", 0,
                                                 [](auto& t) { t.Field("fps", &FPSHandler::fps); });
const RunStatics resets{FPSHandler::currentFps};
}  // namespace

void FPSHandler::Awake() {
    QualitySettings::vSyncCount = 0;
    Application::targetFrameRate = fps;
}
