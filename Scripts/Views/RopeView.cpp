#include "Views/RopeView.h"

#include "platform/Scene/TypeRegistry.h"

namespace {
const RegisterComponent<RopeView> registration("RopeView", 101);
}  // namespace
