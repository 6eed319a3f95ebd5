/*
 * Moves an icon left as the text beside it gets longer, doing work only when the length changes.
 */
#include "Views/UIViews/UIScore.h"

#include "platform/Core/Transform.h"
#include "platform/Presentation/Animation.h"
#include "platform/Scene/TypeRegistry.h"
#include "platform/UI/Graphic.h"

namespace {
const RegisterComponent<UIScore> registration("UIScore", 0, [](auto& t) {
    t.Field("icon", &UIScore::icon);
    t.Field("text", &UIScore::text);
    t.Field("textSize", &UIScore::textSize);
    t.Field("xOffset", &UIScore::xOffset);
    t.Field("x", &UIScore::x);
    t.Field("length", &UIScore::length);
});
}  // namespace

void UIScore::Update() {
    if (!text) return;
    const int n = static_cast<int>(text->text.size());
    if (n == length) return;
    length = n;
    // With 3 characters, textSize 10 and xOffset 5, x is -40 and the icon goes to -45.
    x = -static_cast<float>(n + 1) * textSize;
    if (icon) icon->localPosition = Vector3(x - xOffset, icon->localPosition.y, 0);
}
