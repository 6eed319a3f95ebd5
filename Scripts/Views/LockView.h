// LockView: a lock that a key opens; also rebuilds, for level design, how its two ropes are held.
#pragma once

#include "platform/Core/Component.h"

class Animator;
class RopeView;

class LockView : public Component {
public:
    // Plays the opening (state "Unlock").
    Ref<Animator> anim;
    Ref<RopeView> ropeView1;
    Ref<RopeView> ropeView2;
    // Cleared when the lock opens; nothing reads it.
    bool locked = true;
    // Where the first and the second rope are held.
    Ref<Transform> t1;
    Ref<Transform> t2;

    // Plays the opening, then deactivates the lock 0.3 s later (whatever the animation's length).
    Routine Unlock();
    // Level design: holds both ropes by their pins and, in the middle, by this lock.
    void Initialise();
    // Replaces the rope view's attachments by three dynamic ones: pin 0 with group 0, `t` with
    // group 1, pin 1 with group 2.
    void Initialise(RopeView* ropeView, Transform* t);
};
