/*
 * Registers RoundedCorners by name and exposes its radius field.
 */
#include "platform/UI/RoundedCorners.h"

#include "platform/Scene/TypeRegistry.h"

static const RegisterComponent<RoundedCorners> registration("RoundedCorners", 0, [](auto& t) {
    t.Field("radius", &RoundedCorners::radius);
});
