/*
 * Gives the scroll groups one position and one visibility test that work for UI items and plain
 * scene objects alike, choosing by the kind of transform or by whether a canvas holds the item.
 */
#include "Components/Helper/ScrollRectSnap/ScrollScreen.h"

#include "platform/Camera/Camera.h"
#include "platform/Camera/Screen.h"
#include "platform/Core/GameObject.h"
#include "platform/UI/Canvas.h"
#include "platform/UI/RectTransform.h"

namespace scroll {

Vector2 AnchoredPosition(const GameObject* item) {
    if (const auto* rt = dynamic_cast<const RectTransform*>(item->transform()))
        return rt->anchoredPosition();
    const Vector3 local = item->transform()->localPosition;
    return {local.x, local.y};
}

bool IsOutOfScreen(const GameObject* item, const Camera* cam, float margin) {
    const Vector3 world = item->transform()->position();
    float x = world.x;
    if (!item->GetComponentInParent<Canvas>()) {
        if (!cam) cam = Camera::main();
        if (!cam) return false;
        x = cam->WorldToScreenPoint(world).x;
    }
    // With a margin of 50 on a screen 800 pixels wide, x = 850 and x = -50 still count as on
    // screen; 851 does not.
    return x - margin > static_cast<float>(Screen::width()) || x + margin < 0;
}

}  // namespace scroll
