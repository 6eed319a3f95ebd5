/*
 * Registers the empty component so scenes can place it by name.
 */
#include "Services/AdService/Ads.h"

#include "platform/Scene/TypeRegistry.h"

namespace {
const RegisterComponent<Service::Ads> registration("Service.Ads", -100);
}  // namespace
