/*
 * Registers GDPRService under its name, with no fields or methods.
 */
#include "GDPRService.h"

#include "platform/Scene/TypeRegistry.h"

namespace {
const RegisterComponent<GDPRService> registration("GDPRService", 0);
}  // namespace
