/*
 * Runs a carousel by comparing world positions each frame: Update refreshes the focus, measures
 * every item's distance, scales the items and finally eases the panel. Start has to place the
 * items before it measures their spacing, because the snap target is that spacing times the
 * selected index. Both the drag events and the registered BeginDrag and EndDrag methods set
 * `isDragging`, which holds back the snap. `minItemNum` outlives a loss of focus, so the panel
 * keeps settling on the last selected item.
 */
#include "Components/Helper/ScrollRectSnap/ScrollRectSnap.h"

#include <algorithm>
#include <cmath>

#include "Components/Helper/ScrollRectSnap/ScrollScreen.h"
#include "platform/Camera/Camera.h"
#include "platform/Core/Time.h"
#include "platform/Input/Input.h"
#include "platform/Math/Mathf.h"
#include "platform/Scene/Instantiate.h"
#include "platform/Scene/TypeRegistry.h"
#include "platform/UI/Canvas.h"
#include "platform/UI/Graphic.h"
#include "platform/UI/RectTransform.h"
#include "platform/UI/ScrollRect.h"

namespace {

const RegisterComponent<ScrollRectSnap> registration("ScrollRectSnap", 0, [](auto& t) {
    t.Field("itemHolderRectTransform", &ScrollRectSnap::itemHolderRectTransform)
        .Field("scrollPanel", &ScrollRectSnap::scrollPanel)
        .Field("items", &ScrollRectSnap::items)
        .Field("padding", &ScrollRectSnap::padding)
        .Field("selectedItemZposition", &ScrollRectSnap::selectedItemZposition)
        .Field("selectedSize", &ScrollRectSnap::selectedSize)
        .Field("rotateSpeed", &ScrollRectSnap::rotateSpeed)
        .Field("alwaysInFocus", &ScrollRectSnap::alwaysInFocus)
        .Field("isFocus", &ScrollRectSnap::isFocus)
        .Field("cam", &ScrollRectSnap::cam)
        .Field("offsetToHideItems", &ScrollRectSnap::offsetToHideItems)
        .Method("BeginDrag", &ScrollRectSnap::BeginDrag)
        .Method("EndDrag", &ScrollRectSnap::EndDrag)
        .Method("Rotate", &ScrollRectSnap::Rotate);
});

// Per second of game time: how fast items scale and the panel snaps.
constexpr float kSettleRate = 20;
constexpr float kDeselectedSize = 0.5f;

}  // namespace

ScrollRectSnap* ScrollRectSnap::Create(const std::vector<GameObject*>& templates, Canvas* canvas,
                                       Vector3 itemHolderSize) {
    GameObject* holder = GameObject::Create("ItemHolder");
    auto* holderRect = holder->AddComponent<RectTransform>();
    holderRect->SetParent(canvas->transform(), false);
    holderRect->localPosition = Vector3::zero;
    holderRect->localScale = itemHolderSize;

    GameObject* panel = GameObject::Create("ScrollPanel");
    auto* panelRect = panel->AddComponent<RectTransform>();
    panelRect->localScale = Vector3::one;
    panelRect->SetParent(holderRect, false);
    panelRect->localPosition = Vector3::zero;

    std::vector<Ref<GameObject>> copies;
    for (GameObject* original : templates) {
        GameObject* copy = Instantiate(original, panelRect);
        // A template that yields no copy is left out, so an item's index can be lower than its
        // template's.
        if (!copy) continue;
        copy->setName(original->name());
        copy->transform()->localScale = Vector3::one;
        // All copies begin at the panel's origin; SetPadding spreads them out later.
        copy->transform()->localPosition = Vector3::zero;
        copies.emplace_back(copy);
    }

    // Stretched over the canvas, so a drag anywhere on it scrolls.
    holderRect->SetAnchorMin({0, 0});
    holderRect->SetAnchorMax({1, 1});
    holderRect->SetOffsetMin({0, 0});
    holderRect->SetOffsetMax({0, 0});
    // Both anchors sit at the holder's centre, so the panel's anchored position is measured from
    // there, as the snap targets expect.
    panelRect->SetAnchorMin({0.5f, 0.5f});
    panelRect->SetAnchorMax({0.5f, 0.5f});

    auto* view = holder->AddComponent<ScrollRect>();
    view->content = panelRect;
    // Without limits the view doesn't pull the panel back at its edges, which would work against
    // the snap.
    view->movementType = ScrollRect::MovementType::Unrestricted;
    view->vertical = false;
    // The image is invisible but gives pointer raycasts something to hit on the holder.
    holder->AddComponent<Image>()->color = Color(1, 1, 1, 0);
    auto* snap = holder->AddComponent<ScrollRectSnap>();
    snap->itemHolderRectTransform = holderRect;
    snap->scrollPanel = panelRect;
    // Has to be in place before Start runs, which positions the items and sizes `distance` from
    // this list.
    snap->items = std::move(copies);
    return snap;
}

void ScrollRectSnap::Awake() {
    // Replaces any camera set before; IsOutOfScreen tests the items against this one.
    cam = Camera::main();
}

void ScrollRectSnap::Start() {
    SetPadding();
    // Removes the glide after a release, leaving LerpToItem to move the panel.
    if (auto* view = GetComponent<ScrollRect>()) view->decelerationRate = 0;
    distance.assign(items.size(), 0);
    // With fewer than two items, or one of the first two gone, the spacing stays 0 and the snap
    // target is always 0.
    itemDistance = 0;
    if (items.size() >= 2 && items[0] && items[1])
        itemDistance = static_cast<int>(std::fabs(scroll::AnchoredPosition(items[1].get()).x -
                                                  scroll::AnchoredPosition(items[0].get()).x));
}

void ScrollRectSnap::SetPadding() {
    for (size_t i = 1; i < items.size(); ++i) {
        if (!items[i]) continue;
        Transform* t = items[i]->transform();
        const float n = static_cast<float>(i);
        // With padding (200, 10), item 2 at y 5 goes to (400, 25, 0). x is set outright, but y
        // builds on its current value, so a further call adds to it again.
        t->localPosition = {n * padding.x, t->localPosition.y + n * padding.y, 0};
    }
    if (OnInitialized) OnInitialized.Invoke();
}

void ScrollRectSnap::CheckFocus() {
    const bool pressed = Input::GetMouseButtonDown(0);
    std::vector<RaycastResult> hits;
    if (pressed) {
        if (EventSystem* events = EventSystem::current()) {
            PointerEventData pointer(events);
            const Vector3 at = Input::mousePosition();
            pointer.position = {at.x, at.y};
            events->RaycastAll(pointer, hits);
        }
        for (const RaycastResult& hit : hits) {
            // Looks for this object anywhere among the hits, not just in the first one.
            if (hit.gameObject.TryGet() != gameObject()) continue;
            if (OnPanelSelect) {
                // Forgetting the last item lets OnSelect fire again for an item that was already
                // selected.
                lastSelectedItem = nullptr;
                lastDeselctedItem = nullptr;
                OnPanelSelect.Invoke();
            }
            // Leaves before isFocus is touched, so a press on the carousel itself keeps the
            // previous focus.
            return;
        }
    }
    if (alwaysInFocus) return;
    isFocus = pressed && !hits.empty();
}

bool ScrollRectSnap::IsOutOfScreen(GameObject* item) const {
    return scroll::IsOutOfScreen(item, cam.TryGet(), offsetToHideItems);
}

void ScrollRectSnap::Update() {
    CheckFocus();
    // Follows changes to `items` made after Start, so that the indexing below stays in range.
    if (distance.size() != items.size()) distance.assign(items.size(), 0);
    if (scrollPanel) scrollPanel->SyncChain();
    const float ownX = transform()->position().x;
    // A missing item counts as infinitely far away, so it can't win over one that exists.
    for (size_t i = 0; i < items.size(); ++i)
        distance[i] = items[i] ? std::fabs(ownX - items[i]->transform()->position().x) : INFINITY;
    // An empty list has no minimum to dereference, hence the separate 0.
    const float nearest =
        distance.empty() ? 0 : *std::min_element(distance.begin(), distance.end());
    // The share of the remaining way covered this frame: about a third at 60 frames per second.
    // Frames of 0.05 s or longer reach the target at once, and the clamp prevents overshooting.
    const float step = Mathf::Clamp01(Time::deltaTime() * kSettleRate);
    for (size_t i = 0; i < items.size(); ++i) {
        GameObject* item = items[i].TryGet();
        if (!item) continue;
        const bool off = IsOutOfScreen(item);
        if (off && item->activeSelf()) {
            item->SetActive(false);
            return;  // one item a frame, and no snap in that frame
        }
        // Items that are already off and still out of view are scaled below like the others.
        if (!off && !item->activeSelf()) item->SetActive(true);
        Transform* t = item->transform();
        // Exact comparison works here because `nearest` is a copy of one of these entries.
        if (distance[i] == nearest && isFocus) {
            minItemNum = static_cast<int>(i);
            t->localScale = Vector3::Lerp(t->localScale, Vector3::one * selectedSize, step);
            // Fires on a change of item, not every frame. The last item is recorded only while
            // OnSelect has a listener.
            if (OnSelect && lastSelectedItem.TryGet() != item) {
                lastSelectedItem = item;
                OnSelect.Invoke(item);
            }
        } else {
            t->localScale = Vector3::Lerp(t->localScale, Vector3::one * kDeselectedSize, step);
            if (OnDeselect) OnDeselect.Invoke(item);
        }
    }
    // Items with higher indexes lie further right, so the panel moves left to centre them: item 3
    // at spacing 200 gives -600.
    if (!isDragging) LerpToItem(-(minItemNum * itemDistance));
}

void ScrollRectSnap::LerpToItem(int position) {
    if (!scrollPanel) return;
    Vector2 p = scrollPanel->anchoredPosition();
    // Covers a share of the remaining distance per call, so the movement slows as it nears the
    // target.
    p.x = Mathf::Lerp(p.x, static_cast<float>(position),
                      Mathf::Clamp01(Time::deltaTime() * kSettleRate));
    scrollPanel->SetAnchoredPosition(p);
}

void ScrollRectSnap::Rotate(GameObject* g) {
    if (!g) return;
    g->transform()->Rotate(transform()->up(), rotateSpeed * Time::deltaTime(),
                           Transform::Space::World);
}

// Registered by name, so scene events can hold back the snap without going through the drag
// interface.
void ScrollRectSnap::BeginDrag() {
    isDragging = true;
}

void ScrollRectSnap::EndDrag() {
    isDragging = false;
}

void ScrollRectSnap::OnBeginDrag(PointerEventData&) {
    isDragging = true;
}

// From the next Update on, the panel eases to the selected item again.
void ScrollRectSnap::OnEndDrag(PointerEventData&) {
    isDragging = false;
}
