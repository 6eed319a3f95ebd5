/*
 * Registers TouchFinger and its two picture fields by name with the type registry.
 */
#include "Components/Helper/TouchFinger.h"

#include "platform/Scene/TypeRegistry.h"

namespace {
const RegisterComponent<TouchFinger> registration("TouchFinger", 0, [](auto& t) {
    t.Field("fingerUp", &TouchFinger::fingerUp);
    t.Field("fingerDown", &TouchFinger::fingerDown);
});
}
