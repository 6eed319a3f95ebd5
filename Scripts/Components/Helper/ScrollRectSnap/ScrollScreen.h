// Helpers the scroll groups share: an item's anchored position and the on-screen test.
#pragma once

#include "platform/Math/Vector2.h"

class Camera;
class GameObject;

namespace scroll {

// The anchored position of a UI item; the local x, y of any other object.
Vector2 AnchoredPosition(const GameObject* item);

// Whether the item's screen x lies more than `margin` pixels left of the screen or right of it.
// Canvases here are screen overlays, so a UI item's world x already is its screen x; an object
// outside any canvas goes through `cam` (the main camera when null; on screen without any).
bool IsOutOfScreen(const GameObject* item, const Camera* cam, float margin);

}  // namespace scroll
