#include "Controller/EventController.h"

#include "platform/Runtime/Engine.h"
#include "platform/Scene/TypeRegistry.h"

namespace {
const RegisterComponent<EventController> registration("EventController", 0);

const bool resetRegistered = [] {
    Engine::RegisterReset([] {
        EventController::OnGameStart.Clear();
        EventController::OnGameFinished.Clear();
        EventController::OnLevelLoaded.Clear();
        EventController::OnLapChanged.Clear();
        EventController::OnCheckRopeTanglement.Clear();
        EventController::OnHeartsUpdate.Clear();
    });
    return true;
}();
}  // namespace
