// RopeCursor: changes the length of a rope at run time.
#pragma once

#include "platform/Core/Component.h"

class Rope;

class RopeCursor : public Component {
public:
    // The rope to change; when empty, the rope on this object, an ancestor or a descendant.
    Ref<Rope> rope;

    // Sets the rope's rest length (m), clamped to [0, full length]; particles are switched off
    // from the end backwards and back on when growing. False (with one warning per cursor) while
    // the rope is not created.
    bool ChangeLength(float length);
    Rope* ResolvedRope() const;

private:
    bool warned_ = false;
};
