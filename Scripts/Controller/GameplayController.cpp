/*
 * Registers the empty GameplayController component type under its scene name.
 */
#include "Controller/GameplayController.h"

#include "platform/Scene/TypeRegistry.h"

namespace {
const RegisterComponent<GameplayController> registration("GameplayController", 0);
}  // namespace
