/*
 * Registers the component and lists the static events to be reset for each application run; an
 * event added to the class needs an entry in that list too.
 */
#include "Controller/EventController.h"

#include "platform/Core/RunState.h"
#include "platform/Runtime/Engine.h"
#include "platform/Scene/TypeRegistry.h"

namespace {
const RegisterComponent<EventController> registration("EventController", 0);

const RunStatics resets{EventController::OnGameStart,           EventController::OnGameFinished,
                        EventController::OnLevelLoaded,         EventController::OnLapChanged,
                        EventController::OnCheckRopeTanglement, EventController::OnHeartsUpdate};
}  // namespace
