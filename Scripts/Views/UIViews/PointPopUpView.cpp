/*
 * Hides the pop-up by deactivating its own object; Disable is registered by name so that an event
 * in scene or animation data can call it.
 */
#include "Views/UIViews/PointPopUpView.h"

#include "platform/Core/Transform.h"
#include "platform/Presentation/Animation.h"
#include "platform/Scene/TypeRegistry.h"
#include "platform/UI/Graphic.h"

namespace {
const RegisterComponent<PointPopUpView> registration("PointPopUpView", 0, [](auto& t) {
    t.Field("text", &PointPopUpView::text);
    t.Field("anim", &PointPopUpView::anim);
    t.Field("image", &PointPopUpView::image);
    t.Method("Disable", &PointPopUpView::Disable);
});
}  // namespace

void PointPopUpView::Disable() {
    gameObject()->SetActive(false);
}
