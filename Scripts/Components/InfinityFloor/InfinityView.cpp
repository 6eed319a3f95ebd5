/*
 * Each Update compares the tile's position with the last reported one. A difference sets check and
 * starts the wait counted in dt; when dt is full, the move is recorded and OnChange is invoked
 * with this tile. Check cancels a wait, and a move still unreported starts a new one at the next
 * Update.
 */
#include "Components/InfinityFloor/InfinityView.h"

#include "Global/Vect.h"
#include "platform/Core/RunState.h"
#include "platform/Core/Time.h"
#include "platform/Core/Transform.h"
#include "platform/Scene/TypeRegistry.h"

namespace {
const RegisterComponent<InfinityView> registration("InfinityView", 0, [](auto& t) {
    t.Field("attachedFloor", &InfinityView::attachedFloor);
    t.Field("check", &InfinityView::check);
    t.Field("firstTime", &InfinityView::firstTime);
    t.Field("dt", &InfinityView::dt);
    t.Field("currentVect", &InfinityView::currentVect);
    t.Field("lastVect", &InfinityView::lastVect);
    t.Field("lastPosition", &InfinityView::lastPosition);
});
const RunStatics resets{InfinityView::OnChange};

// Positions closer than this (squared distance) are the same place.
bool Same(Vector3 a, Vector3 b) {
    return (a - b).sqrMagnitude() < 1e-10f;
}
}  // namespace

void InfinityView::Check() {
    dt = 0;
    check = false;
}

void InfinityView::Update() {
    const Vector3 here = transform()->position();
    // A tile that starts at the origin has not "moved" there, yet still owes its first report.
    const bool unreported = firstTime && Same(lastPosition, Vect::zero);
    const bool moved = unreported || !Same(lastPosition, here);
    if (!check) {
        if (!moved) return;
        check = true;
        dt = 0;
    }
    if (dt < 1) {
        // A frame of 0.05 s adds 0.25, so four such frames fill the wait and the fifth reports.
        dt += Time::deltaTime() / kSettleSeconds;
        return;
    }
    // A tile back at its reported place when the wait ends has nothing to report.
    if (!unreported && Same(lastPosition, here)) return;
    lastVect = lastPosition;
    currentVect = here;
    lastPosition = here;
    check = false;
    firstTime = false;
    dt = 0;
    // Called last, so handlers read the finished fields.
    if (!OnChange.empty()) OnChange.Invoke(this);
}
