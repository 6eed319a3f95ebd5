// KeyView: a key riding the middle of a rope; when the rope is freed it flies to its lock.
#pragma once

#include "platform/Core/Component.h"

class LockView;
class RopeView;

class KeyView : public Component {
public:
    Ref<RopeView> ropeView;
    Ref<LockView> lockView;
    // Still riding the rope.
    bool locked = true;

    // Called when the rope is freed: flies to where the lock is now (0.3 s), then shrinks away
    // (0.2 s) while the lock opens.
    void Unlock();

protected:
    void Update() override;
};
