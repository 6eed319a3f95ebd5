// InfinityView: one tile of the endless floor. When the tile has stood 0.2 s of game time at a
// new place it reports the move through OnChange (the first report comes 0.2 s after it starts).
#pragma once

#include "platform/Core/Component.h"
#include "platform/Core/Delegate.h"
#include "platform/Math/Vector3.h"

class InfinityView : public Component {
public:
    static constexpr float kSettleSeconds = 0.2f;

    using Change = Delegate<InfinityView*>;
    static inline Change OnChange;

    Ref<GameObject> attachedFloor;  // kept for scenes that name it; nothing reads it
    bool check = true;              // a move is pending
    bool firstTime = true;          // no report made yet
    float dt = 0;                   // progress of the settle wait, 1 = done
    Vector3 currentVect;            // position at the last report
    Vector3 lastVect;               // position recorded before the last report
    Vector3 lastPosition;           // position recorded at the last report

    // Clears the pending move (the floor calls it after placing the tile).
    void Check();

protected:
    void Update() override;
};
