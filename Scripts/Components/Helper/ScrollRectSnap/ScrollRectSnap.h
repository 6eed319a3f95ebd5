// ScrollRectSnap: a horizontal carousel. Items stand `padding` apart; each frame the item nearest
// this object (in world x) is the selected one while the carousel has focus: it grows toward
// selectedSize, the others shrink toward half size, and while no drag runs the panel eases to
// centre it. Items that leave the screen are switched off (one per frame) and back on when they
// return.
//
// Focus: with alwaysInFocus the carousel always has it; otherwise only in a frame where the
// primary pointer went down over some UI element. A press on the carousel's own object raises
// OnPanelSelect instead.
#pragma once

#include <vector>

#include "platform/Core/Component.h"
#include "platform/Core/Delegate.h"
#include "platform/Math/Vector2.h"
#include "platform/Math/Vector3.h"
#include "platform/UI/EventSystem.h"

class Camera;
class Canvas;
class RectTransform;

class ScrollRectSnap : public Component, public IBeginDragHandler, public IEndDragHandler {
public:
    using Initialize = Delegate<>;
    using PanelSelect = Delegate<>;
    using Select = Delegate<GameObject*>;
    using Deselect = Delegate<GameObject*>;

    Ref<RectTransform> itemHolderRectTransform;
    Ref<RectTransform> scrollPanel;  // the moving content
    std::vector<Ref<GameObject>> items;
    Vector2 padding{200, 0};            // holder units from one item to the next
    float selectedItemZposition = 300;  // kept for scene data; nothing reads it
    float selectedSize = 2;
    float rotateSpeed = 20;  // degrees per second
    bool alwaysInFocus = true;
    bool isFocus = true;
    Initialize OnInitialized;
    PanelSelect OnPanelSelect;
    Select OnSelect;
    // Raised every frame for every item that is not the selected one.
    Deselect OnDeselect;
    std::vector<float> distance;
    bool isDragging = false;
    int itemDistance = 0;
    int minItemNum = 0;
    Ref<Camera> cam;
    Ref<GameObject> lastSelectedItem;
    Ref<GameObject> lastDeselctedItem;
    float offsetToHideItems = 50;

    // Builds "ItemHolder" (stretched over the canvas, scaled by itemHolderSize, with a scroll
    // view and a clear backdrop) holding "ScrollPanel" with a copy of each template, named like
    // it, and the carousel on the holder. Returns the carousel.
    static ScrollRectSnap* Create(const std::vector<GameObject*>& templates, Canvas* canvas,
                                  Vector3 itemHolderSize);

    // Item 0 stays; item i >= 1 goes to (i x padding.x, its y + i x padding.y, 0). Raises
    // OnInitialized.
    void SetPadding();
    void CheckFocus();
    bool IsOutOfScreen(GameObject* item) const;
    // Eases the panel's anchored x toward `position`.
    void LerpToItem(int position);
    // Turns g about this object's up axis by rotateSpeed degrees per second of this frame.
    void Rotate(GameObject* g);
    void BeginDrag();
    void EndDrag();

    void OnBeginDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
};
