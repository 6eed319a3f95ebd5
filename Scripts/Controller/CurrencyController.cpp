#include "Controller/CurrencyController.h"

#include "platform/Scene/TypeRegistry.h"

namespace {
const RegisterComponent<CurrencyController> registration("CurrencyController", 104);
}  // namespace
