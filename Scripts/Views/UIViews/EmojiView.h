// EmojiView: an emoji bubble that follows a world object on the screen.
#pragma once

#include "platform/Core/Component.h"
#include "platform/Math/Vector3.h"

class Animation;
class Image;
class Sprite;

class EmojiView : public Component {
public:
    Ref<Transform> target;
    // Added to the target's world position before it is projected.
    Vector3 offset;
    Ref<Image> image;
    Ref<Animation> anim;

    // Shows itself with `sprite` and plays the default clip.
    void Show(Ref<Sprite> sprite);
    void Disable();

protected:
    // Stands at the screen point of the target (plus offset) as the main camera sees it.
    void Update() override;
};
