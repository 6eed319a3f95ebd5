// ScrollSnapLayoutGroup: a row or column of items in a scroll view that enlarges the item nearest
// a centre marker, snaps to it once the finger lifts, and can bend the list into an arc.
//
// The holder (scrollPanel, the scroll view's content) holds the items as its active direct
// children. Item i sits at i x spacing along the axis; each frame the item nearest
// centerTransform (in world units along the axis) becomes the centred one: its scale goes toward
// selectedSize, the others' toward deselectedSize, OnSelect is raised when it changes, and while
// no drag runs the holder's anchored position eases to bring it to the centre.
//
// The set-up that an editor would run when the component is reset (CreateAllPanels: stretch over
// the parent, make the holder and the centre marker when missing, configure the scroll view and
// the backdrop) runs here when the component is made, in Awake: so a component made from scene
// data gets it with the data's references in place. Code that adds one should add it to an
// inactive object, set its fields, then activate it. What the editor does between frames while
// not running (RefreshList) is left to code that changes the items; it calls RefreshList or
// Initialize.
#pragma once

#include <vector>

#include "platform/Core/Component.h"
#include "platform/Core/Delegate.h"
#include "platform/Math/Vector3.h"
#include "platform/Scene/Serialization.h"
#include "platform/UI/EventSystem.h"

class Camera;
class RectTransform;
class ScrollRect;

enum class ScrollType { Horizontal = 0, Verical = 1 };

template <>
struct EnumNames<ScrollType> {
    static constexpr bool defined = true;
    static std::vector<std::pair<std::string, int>> names() {
        return {{"Horizontal", 0}, {"Verical", 1}};
    }
};

class ScrollSnapLayoutGroup : public Component, public IBeginDragHandler, public IEndDragHandler {
public:
    // Raised with the newly centred item, and with a tapped one.
    using Select = Delegate<GameObject*>;

    ScrollType scrollType = ScrollType::Horizontal;
    ScrollType currentScrollType = ScrollType::Horizontal;  // axis of the last layout
    bool circular = false;
    bool rightCircular = false;  // bend step +curveAmount when set, -curveAmount otherwise
    float curveAmount = 35;
    std::vector<Ref<GameObject>> items;  // in child order
    float spacing = 150;                 // holder units between neighbours
    float selectedSize = 2;
    float deselectedSize = 1;
    float offsetToHideItems = 50;  // pixels of margin in the on-screen test
    Ref<RectTransform> scrollPanel;
    Ref<Transform> centerTransform;
    std::vector<float> distance;  // each item's distance to the centre this frame
    bool isDragging = false;
    bool initializeDone = false;  // the layout holds at least two items
    int itemDistance = 0;         // between the first two items, truncated
    int minItemNum = 0;           // the centred item
    Ref<GameObject> selectedObject;
    float currentSpacing = 0;
    Select OnSelect;
    Ref<GameObject> putItemsUnderThisObject;
    Ref<Camera> cam;  // the main camera when empty
    Vector3 initialPos;
    int CURRENT_ITEM_IND = 0;

    void Initialize();
    void SetItems();
    void SetHorizontalSpacing();
    void SetHorizontalDistance();
    void SetVerticalSpacing();
    void SetVerticalDistance();
    // Active direct children of the holder.
    int GetItemCount() const;
    // Initialize when the number of items changed.
    void RefreshList();
    // Whether the item's screen x lies more than offsetToHideItems outside the screen.
    bool IsOutOfScreen(GameObject* item) const;
    // Eases the holder's anchored position on the list's axis toward `position`.
    void LerpToItem(int position);
    // The holder goes to show `item` at the next layout.
    void MoveTo(GameObject* item);
    // Slides the holder's x to the item over 0.2 s and raises OnSelect with it at once.
    void Tap(GameObject* item);
    // The editor's set-up; see the header comment.
    void CreateAllPanels();

    void OnBeginDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;

protected:
    void Awake() override;
    void Update() override;

private:
    void Layout();
    void ApplyScrollAxes();
    ScrollRect* scrollRect() const;
};
