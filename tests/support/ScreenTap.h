// Presses UI elements of a screen-space canvas with the pointer, the way a player's finger does:
// down and up over the element's centre, a frame apart.
#pragma once

#include <functional>

#include "platform/Core/GameObject.h"
#include "platform/Input/Input.h"
#include "platform/UI/RectTransform.h"

namespace test_support {

// The element's centre in screen pixels (origin bottom-left), as drawn this frame.
inline Vector2 ScreenCentre(GameObject* element) {
    auto* rect = dynamic_cast<RectTransform*>(element->transform());
    if (!rect) return {};
    rect->SyncChain();
    return rect->screenRect().center();
}

// Down, one frame, up, one frame at a screen point. `step` advances the engine by a number of
// frames.
inline void TapAt(Vector2 at, const std::function<void(int)>& step) {
    InputQueue::PointerDown(0, at);
    step(1);
    InputQueue::PointerUp(0, at);
    step(1);
}

// The same over the element's centre.
inline void Tap(GameObject* element, const std::function<void(int)>& step) {
    TapAt(ScreenCentre(element), step);
}

}  // namespace test_support
