/*
 * Registers the empty component by name, so scene data can place it.
 */
#include "AnimationEvents.h"

#include "platform/Scene/TypeRegistry.h"

namespace {
const RegisterComponent<AnimationEvents> registration("AnimationEvents");
}
