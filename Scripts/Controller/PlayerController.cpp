#include "Controller/PlayerController.h"

#include "platform/Scene/TypeRegistry.h"

namespace {
const RegisterComponent<PlayerController> registration("PlayerController", 0);
}  // namespace
