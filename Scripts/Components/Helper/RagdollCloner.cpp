/*
 * Registers the component by name, exposing no fields or methods.
 */
#include "Components/Helper/RagdollCloner.h"

#include "platform/Scene/TypeRegistry.h"

namespace {
const RegisterComponent<RagdollCloner> registration("RagdollCloner");
}
