// CirclePointView: one circular slot of the main scene's slot sets, with the pin standing in it
// and its markers.
#pragma once

#include <functional>

#include "platform/Core/Component.h"

class PinView;

// Scene data: a collider on the slot layers on the slot's object (or below it).
class CirclePointView : public Component {
public:
    // The pin standing in the slot; empty = free. At most one pin names a slot as its own.
    Ref<PinView> pinView;
    // Markers; any may be empty.
    Ref<GameObject> tutorial;
    Ref<GameObject> selected;      // the slot a dragged pin would drop into
    Ref<GameObject> effect;        // shown when a rope is freed from this slot
    Ref<GameObject> lastSelected;  // the slot a drag started from

    // Clears the other slots' highlights and highlights this one when it is free or `pin`'s.
    void CheckAvailablility(PinView* pin);
    // Takes `pin` and moves it to (slot x, 0, slot z) over 0.2 s (default ease), running onSet
    // when it arrives; clears every slot's markers at once.
    void Assign(PinView* pin, std::function<void()> onSet);
    // The same without a tween: the pin is there at once.
    void Assign(PinView* pin);

private:
    void ClearMarkers();
};
