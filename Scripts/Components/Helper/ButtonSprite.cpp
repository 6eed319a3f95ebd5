/*
 * Each Update casts one ray for the pointer and compares the collider it reports with the button's
 * own. The result sets the hover flag, fires the click and picks the colour for one tint step.
 * Without a camera from Start no ray is cast, and the button counts as not pointed at.
 */
#include "Components/Helper/ButtonSprite.h"

#include "Components/Helper/WarnOnce.h"
#include "platform/Camera/Camera.h"
#include "platform/Core/Time.h"
#include "platform/Core/Transform.h"
#include "platform/Input/Input.h"
#include "platform/Math/Mathf.h"
#include "platform/Physics/Collider.h"
#include "platform/Physics/Physics.h"
#include "platform/Presentation/Renderer.h"
#include "platform/Scene/TypeRegistry.h"

namespace {
const RegisterComponent<ButtonSprite> registration("ButtonSprite", 0, [](auto& t) {
    t.Field("targetGraphic", &ButtonSprite::targetGraphic);
    t.Field("boxCollider", &ButtonSprite::boxCollider);
    t.Field("normalColor", &ButtonSprite::normalColor);
    t.Field("hoverColor", &ButtonSprite::hoverColor);
    t.Field("fadeDuration", &ButtonSprite::fadeDuration);
    t.Field("onClick", &ButtonSprite::onClick);
    t.Field("cam", &ButtonSprite::cam);
    t.Field("isHovered", &ButtonSprite::isHovered);
});
}  // namespace

void ButtonSprite::Start() {
    cam = Camera::main();
}

Collider* ButtonSprite::HitCollider() const {
    const Camera* c = cam.TryGet();
    if (!c) return nullptr;
    Vector3 screen = Input::mousePosition();
    screen.z = 0;
    if (!c->orthographic) screen.z = c->WorldToScreenPoint(transform()->position()).z;
    const Vector3 origin = c->ScreenToWorldPoint(screen);
    RaycastHit hit;
    if (!Physics::Raycast(origin, transform()->forward(), hit, kRayLength)) return nullptr;
    return hit.collider;
}

void ButtonSprite::Update() {
    const Collider* hit = HitCollider();
    const Collider* own = boxCollider.TryGet();
    // A miss and an unset boxCollider both give null; without the test of own they would compare
    // equal and a release anywhere would click.
    const bool onButton = own && hit == own;
    if (Input::GetMouseButtonDown(0) && onButton) isHovered = true;
    if (Input::GetMouseButtonUp(0) && onButton) {
        isHovered = false;
        onClick.Invoke();
    }
    if (isHovered) {
        // Leaving clears the flag, yet this frame still blends towards hoverColor; coming back
        // does not set it again without a new press.
        if (!onButton) isHovered = false;
        TintTowards(hoverColor);
    } else {
        TintTowards(normalColor);
    }
}

void ButtonSprite::TintTowards(Color goal) {
    SpriteRenderer* sprite = targetGraphic.TryGet();
    if (!sprite) return;
    if (fadeDuration == 0) {
        WarnOnce(warned_,
                 [&] { return "ButtonSprite on " + name() + ": fadeDuration is 0, no tint"; });
        return;
    }
    // Blends from the present colour, so the steps shrink: at 0.1 s and frames of 0.02 s each
    // covers a fifth of what is left, leaving 0.8 and then 0.64 of the difference.
    sprite->color =
        Color::Lerp(sprite->color, goal, Mathf::Clamp01(Time::deltaTime() / fadeDuration));
}
