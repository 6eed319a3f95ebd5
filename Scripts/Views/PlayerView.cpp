/*
 * Registers the component by name, with 101 as its place in the call order.
 */
#include "Views/PlayerView.h"

#include "platform/Scene/TypeRegistry.h"

namespace {
const RegisterComponent<PlayerView> registration("PlayerView", 101);
}  // namespace
