// The properties that animation clips write on UI elements: a UI element's position is its
// anchored position (so keys mean the same on every screen shape), and alpha is a canvas
// group's, or else a graphic's colour alpha.
#include "platform/Core/GameObject.h"
#include "platform/Presentation/Animation.h"
#include "platform/UI/Canvas.h"
#include "platform/UI/Graphic.h"
#include "platform/UI/RectTransform.h"

namespace {

bool WriteAnchoredPosition(GameObject& target, const float* v) {
    auto* rect = dynamic_cast<RectTransform*>(target.transform());
    if (!rect) return false;
    rect->SetAnchoredPosition(Vector2(v[0], v[1]));
    rect->localPosition.z = v[2];
    return true;
}

bool WriteAlpha(GameObject& target, const float* v) {
    if (auto* group = target.GetComponent<CanvasGroup>()) {
        group->alpha = v[0];
        return true;
    }
    if (auto* graphic = target.GetComponent<Graphic>()) {
        graphic->color.a = v[0];
        return true;
    }
    return false;
}

const bool registered = [] {
    Animation::RegisterProperty("position", 3, WriteAnchoredPosition);
    Animation::RegisterProperty("alpha", 1, WriteAlpha);
    return true;
}();

}  // namespace
