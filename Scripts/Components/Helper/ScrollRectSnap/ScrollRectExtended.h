// ScrollRectExtended: a scroll view that hands a drag along an axis it does not scroll to the
// scroll views around it, so a horizontal carousel inside a vertical list lets vertical drags
// scroll the list.
//
// The route is chosen once per drag, at its beginning: to the views around when horizontal
// scrolling is off and the drag goes more sideways than up or down, or vertical scrolling is off
// and it goes more up or down. Handing on calls the same drag operation on every component that
// handles it on each ancestor, from the parent up to the root, in component order.
#pragma once

#include "platform/UI/ScrollRect.h"

class ScrollRectExtended : public ScrollRect {
public:
    bool routeToParent = false;

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;

private:
    template <class Handler>
    void HandOn(PointerEventData& e, void (Handler::*operation)(PointerEventData&));
};
