/*
 * Registers the post component by name, with order value 0.
 */
#include "Views/StaticColliderView.h"

#include "platform/Scene/TypeRegistry.h"

namespace {
const RegisterComponent<StaticColliderView> registration("StaticColliderView", 0);
}  // namespace
