/*
 * Keeps a UI image over a world object. Show activates the object, swaps the sprite and starts the
 * clip; Update then moves it to the target's projected position until Disable deactivates it.
 */
#include "Views/UIViews/EmojiView.h"

#include "Controller/CameraController.h"
#include "Controller/Controller.h"
#include "platform/Camera/Camera.h"
#include "platform/Core/Transform.h"
#include "platform/Presentation/Animation.h"
#include "platform/Scene/TypeRegistry.h"
#include "platform/UI/Graphic.h"

namespace {
const RegisterComponent<EmojiView> registration("EmojiView", 0, [](auto& t) {
    t.Field("target", &EmojiView::target);
    t.Field("offset", &EmojiView::offset);
    t.Field("image", &EmojiView::image);
    t.Field("anim", &EmojiView::anim);
    t.Method("Disable", &EmojiView::Disable);
});
}  // namespace

void EmojiView::Show(Ref<Sprite> sprite) {
    gameObject()->SetActive(true);
    if (image) image->sprite = std::move(sprite);
    if (anim) anim->Play();
}

void EmojiView::Disable() {
    gameObject()->SetActive(false);
}

void EmojiView::Update() {
    // While the target, the controller or the camera is missing, the bubble keeps its last
    // position instead of jumping elsewhere.
    if (!target || !Controller::self || !Controller::self->cameraController) return;
    Camera* camera = Controller::self->cameraController->mainCamera.TryGet();
    if (!camera) return;
    transform()->SetPosition(camera->WorldToScreenPoint(target->position() + offset));
}
