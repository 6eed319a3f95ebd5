/*
 * Registers the pin's visual part so that scene data can fill its two references.
 */
#include "Views/PinItem.h"

#include "platform/Presentation/Renderer.h"
#include "platform/Scene/TypeRegistry.h"

namespace {
const RegisterComponent<PinItem> registration("PinItem", 0, [](auto& t) {
    t.Field("selected", &PinItem::selected);
    t.Field("meshRenderer", &PinItem::meshRenderer);
});
}  // namespace
