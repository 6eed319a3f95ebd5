// VerticalScrollGridLayoutGroup: a vertical grid of items inside a scroll view, and a jump that
// brings an item to the top.
//
// Without a scrollPanel, the set-up an editor would run on reset (CreatePanels: stretch over the
// parent, make the holder with its grid and size fitter, configure the scroll view and the
// backdrop) runs here when the component is made, in Awake: so a component made from scene data
// gets it, and one whose data names its scrollPanel keeps its own.
#pragma once

#include "platform/Core/Component.h"

class RectTransform;

class VerticalScrollGridLayoutGroup : public Component {
public:
    Ref<RectTransform> scrollPanel;
    Ref<GameObject> putItemsUnderThisObject;

    void CreatePanels();
    // The holder's local position becomes (its x, -item's local y, 0).
    void MoveTo(GameObject* item);

protected:
    void Awake() override;
};
