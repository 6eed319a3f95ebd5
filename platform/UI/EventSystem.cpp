/*
 * Turns the polled pointer into hits and handler calls. Each Update records position and movement,
 * then runs Press, Move and Release in that order as the button state asks, all sharing pointer_
 * and the pressed_ flag. Hits come from the raycasters: each reports the graphics it owns,
 * numbered by draw order within their sorting canvas, and a final sort puts the topmost first.
 * Press fixes the objects that take the press and the drag; later steps work from those choices,
 * and Release casts again only to decide on a click.
 */
#include "platform/UI/EventSystem.h"

#include <algorithm>
#include <map>

#include "platform/Core/RunState.h"
#include "platform/Core/SceneObjects.h"
#include "platform/Input/Input.h"
#include "platform/Scene/TypeRegistry.h"
#include "platform/UI/Canvas.h"
#include "platform/UI/Graphic.h"
#include "platform/UI/RectTransform.h"

// Polls the pointer first among Updates, after the input state of the frame is in place.
static const RegisterComponent<EventSystem> systemRegistration("EventSystem", -1000, [](auto& t) {
    t.Field("pixelDragThreshold", &EventSystem::pixelDragThreshold)
        .Field("currentSelectedGameObject", &EventSystem::currentSelectedGameObject);
});
static const RegisterComponent<GraphicRaycaster> raycasterRegistration("GraphicRaycaster");

namespace {
// Kept in the order of enabling, so current() returns the earliest one that is still there.
std::vector<Ref<EventSystem>> systems;
const bool resetRegistered = [] {
    platform::RegisterRunReset([] { systems.clear(); });
    return true;
}();

// The graphics drawn with `sorting` (its subtree, less nested canvases that sort on their own),
// in draw order.
void CollectBatch(Transform* t, bool isBatchRoot, std::vector<Graphic*>& out) {
    if (!t->gameObject()->activeInHierarchy()) return;
    if (!isBatchRoot) {
        auto* c = t->GetComponent<Canvas>();
        // A nested canvas that overrides sorting is numbered as a batch of its own. The batch root
        // is exempt from this check, or an overriding canvas would leave itself out.
        if (c && c->overrideSorting) return;
    }
    // Parents come before children and earlier siblings before later ones, so a higher index means
    // drawn later, on top.
    for (Graphic* g : t->gameObject()->GetComponents<Graphic>()) out.push_back(g);
    for (int i = 0; i < t->childCount(); ++i) CollectBatch(t->GetChild(i), false, out);
}

// The raycaster that answers for a graphic: the one on its nearest canvas that has one.
GraphicRaycaster* OwnerOf(const Graphic* g) {
    for (Transform* t = g->transform(); t; t = t->parent())
        if (t->GetComponent<Canvas>())
            if (auto* r = t->GetComponent<GraphicRaycaster>()) return r;
    return nullptr;
}

// Depths are indices within one batch, so they are compared only when sortingOrder and canvasKey
// are both equal.
bool Topmost(const RaycastResult& a, const RaycastResult& b) {
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
    if (a.canvasKey != b.canvasKey) return a.canvasKey > b.canvasKey;
    return a.depth > b.depth;
}
}  // namespace

void GraphicRaycaster::Raycast(const PointerEventData& e, std::vector<RaycastResult>& results) {
    Canvas* canvas = GetComponent<Canvas>();
    if (!canvas || !canvas->isActiveAndEnabled()) return;
    // The pointer is polled before this frame's LateUpdate layout, so the rects are synced here
    // before they are tested against the point.
    if (auto* root = canvas->rootCanvas()->rectTransform()) RectTransform::SyncTree(root);
    // Every batch that holds a graphic of ours: draw order is per sorting canvas.
    std::map<Canvas*, std::map<const Graphic*, int>> depthByBatch;
    for (Graphic* g : GetComponentsInChildren<Graphic>()) {
        // The search also reaches graphics under nested canvases that have their own raycaster.
        // Skipping those keeps a graphic from being reported twice when RaycastAll gathers from
        // every raycaster.
        if (OwnerOf(g) != this) continue;
        if (!g->isActiveAndEnabled() || !g->raycastTarget) continue;
        Canvas* batch = g->canvas()->sortingCanvas();
        // The batch is numbered once per call, when its first graphic turns up. The numbering
        // covers the whole batch, including graphics of other raycasters, so depths from different
        // raycasters on one sorting canvas stay comparable.
        auto [it, fresh] = depthByBatch.try_emplace(batch);
        if (fresh) {
            std::vector<Graphic*> order;
            CollectBatch(batch->transform(), true, order);
            for (size_t i = 0; i < order.size(); ++i) it->second[order[i]] = static_cast<int>(i);
        }
        RectTransform* rt = g->rectTransform();
        if (!rt || !rt->ContainsScreenPoint(e.position)) continue;
        if (!CanvasGroup::AllowsRaycasts(g->gameObject())) continue;
        RaycastResult r;
        r.gameObject = g->gameObject();
        r.graphic = g;
        r.module = this;
        r.screenPosition = e.position;
        r.sortingOrder = batch->sortingOrder;
        r.canvasKey = batch->GetInstanceID();
        r.depth = it->second[g];
        results.push_back(r);
    }
}

std::vector<RaycastResult> GraphicRaycaster::Raycast(Vector2 screenPoint) {
    PointerEventData e;
    e.position = screenPoint;
    std::vector<RaycastResult> results;
    Raycast(e, results);
    std::stable_sort(results.begin(), results.end(), Topmost);
    return results;
}

EventSystem* EventSystem::current() {
    for (auto& s : systems)
        if (s) return s.get();
    return nullptr;
}

void EventSystem::OnEnable() {
    systems.push_back(this);
}

void EventSystem::OnDisable() {
    // Entries whose object is gone are dropped along with this one.
    std::erase_if(systems, [this](const Ref<EventSystem>& s) { return !s || s.get() == this; });
    if (pressed_) {
        // Drop the press: nobody gets a click or a drag end for it.
        pointer_ = PointerEventData(this);
        pressed_ = false;
    }
}

void EventSystem::RaycastAll(const PointerEventData& e, std::vector<RaycastResult>& results) {
    results.clear();
    for (GraphicRaycaster* r : FindObjectsOfType<GraphicRaycaster>())
        if (r->isActiveAndEnabled()) r->Raycast(e, results);
    std::stable_sort(results.begin(), results.end(), Topmost);
}

RaycastResult EventSystem::TopHit(Vector2 position) {
    PointerEventData e(this);
    e.position = position;
    std::vector<RaycastResult> results;
    RaycastAll(e, results);
    return results.empty() ? RaycastResult{} : results.front();
}

bool EventSystem::IsPointerOverGameObject() {
    const Vector3 p = Input::mousePosition();
    return TopHit({p.x, p.y}).isValid();
}

void EventSystem::Update() {
    const Vector3 p3 = Input::mousePosition();
    const Vector2 position{p3.x, p3.y};
    pointer_.eventSystem = this;
    // The first frame has no earlier position, so its delta is zero rather than a jump from the
    // origin.
    pointer_.delta = havePosition_ ? position - pointer_.position : Vector2::zero;
    pointer_.position = position;
    havePosition_ = true;
    pointer_.used = false;
    // Every press, captured or not: an overlay that captures the pointer is UI too.
    if (PointerCapture::RawButtonDown(0) && !pressed_) Press();
    // This also runs in the frame of the press, but Press has zeroed delta, so no drag can start
    // until a later frame.
    if (pressed_) Move();
    // The second test ends a press whose button-up was never seen. Because Press runs first, a tap
    // that goes down and up within one frame still gets both halves.
    if (pressed_ && (PointerCapture::RawButtonUp(0) || !PointerCapture::RawButton(0))) Release();
}

void EventSystem::Press() {
    PointerEventData& e = pointer_;
    e.pointerCurrentRaycast = TopHit(e.position);
    GameObject* hit = e.pointerCurrentRaycast.gameObject.TryGet();
    pressed_ = true;
    e.button = 0;
    e.delta = Vector2::zero;
    e.dragging = false;
    e.eligibleForClick = true;
    e.useDragThreshold = true;
    e.pressPosition = e.position;
    e.pointerPressRaycast = e.pointerCurrentRaycast;
    e.rawPointerPress = hit;
    // A press moves the selection: a selectable under it takes it in its pointer-down.
    currentSelectedGameObject = nullptr;
    // The nearest pointer-down handler wins even when a click handler sits closer to the hit. If a
    // child only handles clicks and its parent handles pointer-down, the parent takes the press,
    // and Release will not click the child.
    GameObject* press = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
        hit, e, &IPointerDownHandler::OnPointerDown);
    if (!press) press = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
    e.pointerPress = press;
    // Looked up apart from the press, so a button inside a scrolling list can hold the press while
    // the list waits for the drag.
    e.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(hit);
    ExecuteEvents::ExecuteHierarchy<IInitializePotentialDragHandler>(
        hit, e, &IInitializePotentialDragHandler::OnInitializePotentialDrag);
}

void EventSystem::Move() {
    PointerEventData& e = pointer_;
    GameObject* pressHit = e.pointerPressRaycast.gameObject.TryGet();
    if (!e.pointerDrag || !e.IsPointerMoving()) return;
    if (!e.dragging) {
        // Squared lengths are compared to avoid a square root. With a threshold of 10, an offset
        // of (6, 8) gives 100, which is not below 100, so the drag begins.
        const float threshold = static_cast<float>(pixelDragThreshold);
        if (e.useDragThreshold &&
            (e.position - e.pressPosition).sqrMagnitude() < threshold * threshold)
            return;
        ExecuteEvents::ExecuteHierarchy<IBeginDragHandler>(pressHit, e,
                                                           &IBeginDragHandler::OnBeginDrag);
        // Set after begin-drag is sent, so those handlers still see dragging as false. The first
        // OnDrag follows in this same call.
        e.dragging = true;
    }
    // A drag takes the press from whatever else held it: no click follows.
    if (e.pointerPress && e.pointerPress.TryGet() != e.pointerDrag.TryGet()) {
        // The former holder gets its pointer-up here, and clearing pointerPress keeps Release from
        // sending a second one. When one object holds both press and drag, this block is skipped
        // and a click can still follow the drag.
        ExecuteEvents::Execute<IPointerUpHandler>(e.pointerPress.get(), e,
                                                  &IPointerUpHandler::OnPointerUp);
        e.eligibleForClick = false;
        e.pointerPress = nullptr;
        e.rawPointerPress = nullptr;
    }
    ExecuteEvents::ExecuteHierarchy<IDragHandler>(pressHit, e, &IDragHandler::OnDrag);
}

void EventSystem::Release() {
    PointerEventData& e = pointer_;
    // A fresh cast, because the pointer may have left the pressed object; the click needs the same
    // click handler under it now.
    e.pointerCurrentRaycast = TopHit(e.position);
    GameObject* over = e.pointerCurrentRaycast.gameObject.TryGet();
    GameObject* pressHit = e.pointerPressRaycast.gameObject.TryGet();
    if (GameObject* press = e.pointerPress.TryGet()) {
        ExecuteEvents::Execute<IPointerUpHandler>(press, e, &IPointerUpHandler::OnPointerUp);
        if (e.eligibleForClick &&
            ExecuteEvents::GetEventHandler<IPointerClickHandler>(over) == press)
            ExecuteEvents::Execute<IPointerClickHandler>(press, e,
                                                         &IPointerClickHandler::OnPointerClick);
    }
    if (e.dragging)
        ExecuteEvents::ExecuteHierarchy<IEndDragHandler>(pressHit, e, &IEndDragHandler::OnEndDrag);
    // Cleared only after the handlers have run, since they may read pointerPress, pointerDrag and
    // dragging.
    pressed_ = false;
    e.eligibleForClick = false;
    e.dragging = false;
    e.pointerPress = nullptr;
    e.rawPointerPress = nullptr;
    e.pointerDrag = nullptr;
}
