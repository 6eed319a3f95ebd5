// UI events: pointer event data, the handler interfaces, the graphic raycaster of a canvas and
// the event system that turns the pointer into presses, clicks and drags.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Core/Component.h"
#include "platform/Core/GameObject.h"
#include "platform/Math/Vector2.h"

class EventSystem;
class Graphic;
class GraphicRaycaster;

// One graphic under a screen point. Results sort topmost first: higher sortingOrder, then the
// later sorting canvas (creation order), then the later graphic in draw order (depth).
struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<Graphic> graphic;
    Ref<GraphicRaycaster> module;
    Vector2 screenPosition;
    int sortingOrder = 0;
    uint64_t canvasKey = 0;
    int depth = 0;
    bool isValid() const { return static_cast<bool>(gameObject); }
};

// The state of one pointer, handed to every handler. Positions are screen pixels, bottom-left
// origin.
class PointerEventData {
public:
    PointerEventData() = default;
    explicit PointerEventData(EventSystem* system) : eventSystem(system) {}

    EventSystem* eventSystem = nullptr;
    int button = 0;  // 0 primary
    Vector2 position;
    Vector2 pressPosition;
    Vector2 delta;  // movement since the last frame
    Vector2 scrollDelta;
    // The object that took the press (pointer-down or click handler), the one that takes the
    // drag, and what was hit at the press.
    Ref<GameObject> pointerPress;
    Ref<GameObject> rawPointerPress;
    Ref<GameObject> pointerDrag;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    bool dragging = false;
    bool eligibleForClick = false;
    bool useDragThreshold = true;
    int clickCount = 0;
    bool used = false;

    bool IsPointerMoving() const { return delta.sqrMagnitude() > 0; }
    void Use() { used = true; }
};

// Handler interfaces: a component derives from the ones it answers. Events go to the enabled
// components of one object; see EventSystem for which object.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& e) = 0;
};

// Sending one kind of event (H) to objects.
namespace ExecuteEvents {
// The active and enabled components of g that implement H, in component order.
template <class H>
std::vector<H*> HandlersOn(const GameObject* g) {
    std::vector<H*> out;
    if (!g || !g->IsAlive()) return out;
    for (auto& c : g->components())
        if (auto* h = dynamic_cast<H*>(c.get()); h && c->isActiveAndEnabled()) out.push_back(h);
    return out;
}
// Calls fn on every handler of g; false when g has none.
template <class H>
bool Execute(GameObject* g, PointerEventData& e, void (H::*fn)(PointerEventData&)) {
    auto handlers = HandlersOn<H>(g);
    for (H* h : handlers) (h->*fn)(e);
    return !handlers.empty();
}
// The first object from g up through its ancestors with a handler of kind H, or nullptr.
template <class H>
GameObject* GetEventHandler(GameObject* g) {
    if (!g) return nullptr;
    for (const GameObject* a : g->Ancestry())
        if (!HandlersOn<H>(a).empty()) return const_cast<GameObject*>(a);
    return nullptr;
}
// Sends the event to the first such object; returns it, or nullptr when none handled it.
template <class H>
GameObject* ExecuteHierarchy(GameObject* g, PointerEventData& e, void (H::*fn)(PointerEventData&)) {
    GameObject* target = GetEventHandler<H>(g);
    if (target) Execute<H>(target, e, fn);
    return target;
}
}  // namespace ExecuteEvents

// On a canvas: finds the graphics of that canvas (and of nested canvases without a raycaster
// of their own) under a screen point.
class GraphicRaycaster : public Component {
public:
    // Hit graphics with raycastTarget set, active and enabled, inside their rect, not under a
    // canvas group with blocksRaycasts off; topmost first.
    std::vector<RaycastResult> Raycast(Vector2 screenPoint);
    // Appends the hits at e.position to results (unsorted against other raycasters).
    void Raycast(const PointerEventData& e, std::vector<RaycastResult>& results);
};

// Routes the primary pointer (from Input, captured presses included: see PointerCapture) to UI
// handlers, once per frame in its Update (which runs first among Updates):
// - press: pointer-down to the first handler walking up from the topmost hit; that object (or,
//   without one, the first click handler) becomes pointerPress. The first drag handler becomes
//   pointerDrag and gets initialise-potential-drag.
// - move: once the pointer is pixelDragThreshold pixels from the press, begin-drag, then a drag
//   per frame with movement; a drag that starts takes the press away (pointer-up, no click).
// - release: pointer-up to pointerPress; a click when the release is over the object whose
//   click handler took the press; end-drag when dragging.
// Begin, drag and end each go to the first handler of their kind walking up from the hit at the
// press.
class EventSystem : public Component {
public:
    int pixelDragThreshold = 10;  // pixels
    Ref<GameObject> currentSelectedGameObject;

    // The first enabled event system; nullptr when there is none.
    static EventSystem* current();
    void SetSelectedGameObject(GameObject* g) { currentSelectedGameObject = g; }
    // Whether a raycast target lies under the pointer now.
    bool IsPointerOverGameObject();
    // Every raycaster's hits at e.position, topmost first.
    void RaycastAll(const PointerEventData& e, std::vector<RaycastResult>& results);
    // The state of the primary pointer, as of this frame.
    const PointerEventData& pointer() const { return pointer_; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    RaycastResult TopHit(Vector2 position);
    void Press();
    void Release();
    void Move();
    PointerEventData pointer_;
    bool pressed_ = false;
    bool havePosition_ = false;
};
