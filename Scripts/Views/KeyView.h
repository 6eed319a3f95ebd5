// KeyView: a key riding its rope, in the rope's colour; when the rope is freed it flies to its
// lock.
#pragma once

#include "platform/Core/Component.h"

class LockView;
class RopeView;
class SpriteRenderer;

class KeyView : public Component {
public:
    Ref<RopeView> ropeView;
    Ref<LockView> lockView;
    // Still riding the rope.
    bool locked = true;
    // Where along the rope it rides: 0 the first end, 1 the last, 0.5 the middle particle.
    // Levels place it clear of the other ropes' pins, so it reads as this rope's.
    float along = 0.5f;
    // Takes the rope's own colour while the key rides it.
    Ref<SpriteRenderer> badge;

    // Called when the rope is freed: flies to where the lock is now (0.3 s), then shrinks away
    // (0.2 s) while the lock opens.
    void Unlock();

protected:
    void Update() override;
};
