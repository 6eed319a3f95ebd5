/*
 * Decides at the beginning of a drag whether this view or its ancestors get it, and keeps that
 * choice in `routeToParent` for the drag and end events that follow.
 */
#include "Components/Helper/ScrollRectSnap/ScrollRectExtended.h"

#include <cmath>

#include "platform/Scene/TypeRegistry.h"

namespace {
const RegisterComponent<ScrollRectExtended, ScrollRect> registration(
    "ScrollRectExtended", 0,
    [](auto& t) { t.Field("routeToParent", &ScrollRectExtended::routeToParent); });
}  // namespace

template <class Handler>
void ScrollRectExtended::HandOn(PointerEventData& e,
                                void (Handler::*operation)(PointerEventData&)) {
    // Entry 0 is this object itself; starting at 1 keeps the event from coming back here.
    const auto ancestry = gameObject()->Ancestry();
    for (size_t i = 1; i < ancestry.size(); ++i)
        ExecuteEvents::Execute<Handler>(const_cast<GameObject*>(ancestry[i]), e, operation);
}

void ScrollRectExtended::OnInitializePotentialDrag(PointerEventData& e) {
    HandOn<IInitializePotentialDragHandler>(
        e, &IInitializePotentialDragHandler::OnInitializePotentialDrag);
    // The direction isn't known yet at this point, so both the ancestors and this view prepare for
    // a drag.
    ScrollRect::OnInitializePotentialDrag(e);
}

void ScrollRectExtended::OnBeginDrag(PointerEventData& e) {
    const float dx = std::fabs(e.delta.x), dy = std::fabs(e.delta.y);
    // With vertical scrolling off, a delta of (3, 8) goes to the ancestors and (8, 3) stays here.
    // Equal amounts stay here.
    routeToParent = (!horizontal && dx > dy) || (!vertical && dx < dy);
    if (routeToParent)
        HandOn<IBeginDragHandler>(e, &IBeginDragHandler::OnBeginDrag);
    else
        ScrollRect::OnBeginDrag(e);
}

void ScrollRectExtended::OnDrag(PointerEventData& e) {
    if (routeToParent)
        HandOn<IDragHandler>(e, &IDragHandler::OnDrag);
    else
        ScrollRect::OnDrag(e);
}

void ScrollRectExtended::OnEndDrag(PointerEventData& e) {
    if (routeToParent)
        HandOn<IEndDragHandler>(e, &IEndDragHandler::OnEndDrag);
    else
        ScrollRect::OnEndDrag(e);
    // Cleared only after the end event has gone out by the same route as the drag.
    routeToParent = false;
}
