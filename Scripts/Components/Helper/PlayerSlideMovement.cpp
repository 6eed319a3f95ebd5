/*
 * Registers the component by name, with no fields or methods.
 */
#include "Components/Helper/PlayerSlideMovement.h"

#include "platform/Scene/TypeRegistry.h"

namespace {
const RegisterComponent<PlayerSlideMovement> registration("PlayerSlideMovement");
}
