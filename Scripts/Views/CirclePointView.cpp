#include "Views/CirclePointView.h"

#include "platform/Scene/TypeRegistry.h"

namespace {
const RegisterComponent<CirclePointView> registration("CirclePointView", 0);
}  // namespace
