/*
 * Registers the entry's one field by name so that scene data can fill it; no behaviour runs here.
 */
#include "Views/UIViews/UICategoryView.h"

#include "platform/Core/Transform.h"
#include "platform/Presentation/Animation.h"
#include "platform/Scene/TypeRegistry.h"
#include "platform/UI/Graphic.h"

namespace {
const RegisterComponent<UICategoryView> registration("UICategoryView", 0, [](auto& t) {
    t.Field("objectToActive", &UICategoryView::objectToActive);
});
}  // namespace
