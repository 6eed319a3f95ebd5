/*
 * Lays the items out along one axis, then each frame measures how far each is from the centre
 * marker, scales them and eases the holder so that the nearest one comes to the middle. A layout
 * has two steps, spacing before distance, because the distance step reads the positions the
 * spacing step wrote. The distance step also sets initializeDone, without which Update does no
 * centring. A drag only flips a flag that pauses the easing, while the scroll view moves the
 * holder.
 */
#include "Components/Helper/ScrollRectSnap/ScrollSnapLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "Components/Helper/ScrollRectSnap/ScrollScreen.h"
#include "platform/Camera/Camera.h"
#include "platform/Core/Log.h"
#include "platform/Core/Time.h"
#include "platform/Math/Mathf.h"
#include "platform/Scene/TypeRegistry.h"
#include "platform/Tween/Tween.h"
#include "platform/UI/Graphic.h"
#include "platform/UI/RectTransform.h"
#include "platform/UI/ScrollRect.h"

namespace {

// The quoted names are the ones scene data refers to, so they have to stay as they are when a
// member is renamed. Running state such as distance and isDragging is not listed.
const RegisterComponent<ScrollSnapLayoutGroup> registration(
    "ScrollSnapLayoutGroup", 0, [](auto& t) {
        t.Field("scrollType", &ScrollSnapLayoutGroup::scrollType)
            .Field("currentScrollType", &ScrollSnapLayoutGroup::currentScrollType)
            .Field("circular", &ScrollSnapLayoutGroup::circular)
            .Field("rightCircular", &ScrollSnapLayoutGroup::rightCircular)
            .Field("curveAmount", &ScrollSnapLayoutGroup::curveAmount)
            .Field("items", &ScrollSnapLayoutGroup::items)
            .Field("spacing", &ScrollSnapLayoutGroup::spacing)
            .Field("selectedSize", &ScrollSnapLayoutGroup::selectedSize)
            .Field("deselectedSize", &ScrollSnapLayoutGroup::deselectedSize)
            .Field("offsetToHideItems", &ScrollSnapLayoutGroup::offsetToHideItems)
            .Field("scrollPanel", &ScrollSnapLayoutGroup::scrollPanel)
            .Field("centerTransform", &ScrollSnapLayoutGroup::centerTransform)
            .Field("putItemsUnderThisObject", &ScrollSnapLayoutGroup::putItemsUnderThisObject)
            .Field("cam", &ScrollSnapLayoutGroup::cam)
            .Field("initialPos", &ScrollSnapLayoutGroup::initialPos)
            .Method("Initialize", &ScrollSnapLayoutGroup::Initialize)
            .Method("RefreshList", &ScrollSnapLayoutGroup::RefreshList)
            .Method("MoveTo", &ScrollSnapLayoutGroup::MoveTo)
            .Method("Tap", &ScrollSnapLayoutGroup::Tap);
    });

// How fast items scale, the holder snaps and the arc bends: per second of game time.
constexpr float kScaleRate = 10;
constexpr float kSnapRate = 40;
constexpr float kBendSeconds = 0.2f;
constexpr float kTapSeconds = 0.2f;
const Color kBackdrop{0, 0, 0, 0.3f};

}  // namespace

ScrollRect* ScrollSnapLayoutGroup::scrollRect() const {
    return GetComponent<ScrollRect>();
}

// The panels come first: Initialize reads the items from scrollPanel, which CreateAllPanels may
// only just have made.
void ScrollSnapLayoutGroup::Awake() {
    CreateAllPanels();
    Initialize();
}

// The holder, marker, scroll view and backdrop are made only where missing, so a second call
// reuses them. The stretch, the scroll settings and the backdrop colour are written again on each
// call.
void ScrollSnapLayoutGroup::CreateAllPanels() {
    if (auto* own = dynamic_cast<RectTransform*>(transform())) {
        own->SetAnchorMin({0, 0});
        own->SetAnchorMax({1, 1});
        own->SetOffsetMin({0, 0});
        own->SetOffsetMax({0, 0});
    }
    if (!scrollPanel) {
        GameObject* holder = GameObject::Create("PutItemsUnderThisObject");
        auto* rt = holder->AddComponent<RectTransform>();
        rt->SetParent(transform(), false);
        // With both anchors in the middle, the holder's anchored position is an offset from the
        // middle of this object, which is the value LerpToItem eases.
        rt->SetAnchorMin({0.5f, 0.5f});
        rt->SetAnchorMax({0.5f, 0.5f});
        rt->localScale = Vector3::one;
        rt->localPosition = Vector3::zero;
        putItemsUnderThisObject = holder;
        scrollPanel = rt;
    }
    if (!centerTransform) {
        GameObject* centre = GameObject::Create("CenterTransform");
        auto* rt = centre->AddComponent<RectTransform>();
        rt->SetParent(transform(), false);
        rt->localPosition = Vector3::zero;
        rt->localScale = Vector3::one;
        centerTransform = rt;
    }
    ScrollRect* view = scrollRect();
    if (!view) view = gameObject()->AddComponent<ScrollRect>();
    // The first and last items must be able to reach the centre, which a clamped or elastic view
    // would resist. Inertia is off below for a similar reason: it would keep moving the holder
    // against the easing in LerpToItem.
    view->movementType = ScrollRect::MovementType::Unrestricted;
    view->content = scrollPanel;
    view->inertia = false;
    ApplyScrollAxes();
    Image* backdrop = GetComponent<Image>();
    if (!backdrop) backdrop = gameObject()->AddComponent<Image>();
    backdrop->color = kBackdrop;
}

void ScrollSnapLayoutGroup::ApplyScrollAxes() {
    if (ScrollRect* view = scrollRect()) {
        view->horizontal = scrollType == ScrollType::Horizontal;
        view->vertical = scrollType == ScrollType::Verical;
    }
}

// Rebuilds everything from the holder's present children. With fewer than two active ones
// initializeDone stays false, and Update then neither scales, selects nor snaps.
void ScrollSnapLayoutGroup::Initialize() {
    if (!cam) cam = Camera::main();
    initializeDone = false;
    SetItems();
    Layout();
}

void ScrollSnapLayoutGroup::Layout() {
    if (scrollType == ScrollType::Horizontal) {
        SetHorizontalSpacing();
        SetHorizontalDistance();
    } else {
        SetVerticalSpacing();
        SetVerticalDistance();
    }
}

// Inactive children take no slot, so an index in items is not a child index: with children A, B
// (inactive) and C, item C has index 1 and sits at 1 x spacing.
void ScrollSnapLayoutGroup::SetItems() {
    items.clear();
    if (!scrollPanel) return;
    for (int i = 0; i < scrollPanel->childCount(); ++i) {
        GameObject* child = scrollPanel->GetChild(i)->gameObject();
        if (child->activeSelf()) items.emplace_back(child);
    }
}

int ScrollSnapLayoutGroup::GetItemCount() const {
    int count = 0;
    if (scrollPanel)
        for (int i = 0; i < scrollPanel->childCount(); ++i)
            count += scrollPanel->GetChild(i)->gameObject()->activeSelf() ? 1 : 0;
    return count;
}

// Compares counts only. Swapping one child for another or reordering them keeps the count, so such
// a change needs a call to Initialize.
void ScrollSnapLayoutGroup::RefreshList() {
    if (GetItemCount() != static_cast<int>(items.size())) Initialize();
}

void ScrollSnapLayoutGroup::SetHorizontalSpacing() {
    if (!scrollPanel) return;
    // This is where a position stored by MoveTo takes effect; each layout puts the holder back to
    // initialPos.
    scrollPanel->localPosition = initialPos;
    // An empty reference keeps its slot, since the places of the later items come from their
    // index.
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i])
            items[i]->transform()->localPosition = {static_cast<float>(i) * spacing, 0, 0};
    // Update compares this with spacing and lays out again when they differ, so changing the field
    // is enough to respace the list.
    currentSpacing = spacing;
}

void ScrollSnapLayoutGroup::SetVerticalSpacing() {
    if (!scrollPanel) return;
    scrollPanel->localPosition = initialPos;
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i])
            items[i]->transform()->localPosition = {0, static_cast<float>(i) * spacing, 0};
    currentSpacing = spacing;
}

void ScrollSnapLayoutGroup::SetHorizontalDistance() {
    // The gap is measured between the first two items, so both must exist.
    if (items.size() < 2 || !items[0] || !items[1]) {
        initializeDone = false;
        return;
    }
    // Sized to match items here; Update takes a difference in size as a sign that the layout is
    // out of date.
    distance.assign(items.size(), 0);
    // The gap is kept without its sign: a spacing of -150 gives 150, and Update puts the direction
    // back when it picks the holder's target.
    itemDistance = static_cast<int>(std::fabs(scroll::AnchoredPosition(items[1].get()).x -
                                              scroll::AnchoredPosition(items[0].get()).x));
    initializeDone = true;
}

void ScrollSnapLayoutGroup::SetVerticalDistance() {
    if (items.size() < 2 || !items[0] || !items[1]) {
        initializeDone = false;
        return;
    }
    distance.assign(items.size(), 0);
    itemDistance = static_cast<int>(std::fabs(scroll::AnchoredPosition(items[1].get()).y -
                                              scroll::AnchoredPosition(items[0].get()).y));
    initializeDone = true;
}

bool ScrollSnapLayoutGroup::IsOutOfScreen(GameObject* item) const {
    return scroll::IsOutOfScreen(item, cam.TryGet(), offsetToHideItems);
}

void ScrollSnapLayoutGroup::Update() {
    if (spacing != currentSpacing) Layout();
    if (scrollType != currentScrollType) {
        // Cleared first because the layout sets it again only if the list can be measured on the
        // new axis.
        initializeDone = false;
        ApplyScrollAxes();
        Layout();
        currentScrollType = scrollType;
    }
    const float dt = Time::deltaTime();
    const int axis = scrollType == ScrollType::Verical ? 1 : 0;
    if (initializeDone && centerTransform && scrollPanel) {
        if (auto* rt = dynamic_cast<RectTransform*>(scrollPanel.get())) rt->SyncChain();
        // An item destroyed since the last layout, or a list whose size no longer fits distance,
        // stops the centring here before any item is dereferenced. It resumes when a layout sets
        // initializeDone again.
        bool itemsAlive = items.size() == distance.size();
        for (const Ref<GameObject>& item : items) itemsAlive = itemsAlive && item;
        if (!itemsAlive) {
            initializeDone = false;
        } else {
            const float centre = centerTransform->position()[axis];
            for (size_t i = 0; i < items.size(); ++i)
                distance[i] = std::fabs(centre - items[i]->transform()->position()[axis]);
            const float nearest =
                distance.empty() ? 0 : *std::min_element(distance.begin(), distance.end());
            // At 60 frames per second this is 1/6, so an item at scale 1 heading for 2 reaches
            // about 1.17 in the first frame and 1.31 in the next. The clamp makes a long frame
            // land on the target instead of passing it.
            const float scaleStep = Mathf::Clamp01(dt * kScaleRate);
            for (size_t i = 0; i < items.size(); ++i) {
                GameObject* item = items[i].get();
                // An item switched off after the list was built is switched on again once it is on
                // screen; one off screen is left as it is.
                if (!IsOutOfScreen(item) && !item->activeSelf()) item->SetActive(true);
                float target = deselectedSize;
                // Exact comparison works because nearest is a copy of one of these values. On a
                // tie, as with distances 75, 75 and 225, both nearest items grow and the later one
                // becomes the centred item.
                if (distance[i] == nearest) {
                    minItemNum = CURRENT_ITEM_IND = static_cast<int>(i);
                    // selectedObject changes only while OnSelect has a handler, so a first handler
                    // added late still hears of the item already in the centre.
                    if (OnSelect && selectedObject.TryGet() != item) {
                        selectedObject = item;
                        OnSelect.Invoke(item);
                    }
                    target = selectedSize;
                }
                Transform* t = item->transform();
                t->localScale =
                    Vector3::Lerp(t->localScale, Vector3(target, target, target), scaleStep);
            }
            // The holder moves opposite to the item's place: item 2 sits at 300 with spacing 150
            // and needs -300, and at -300 with spacing -150 and needs +300.
            if (!isDragging) LerpToItem(minItemNum * (spacing < 0 ? itemDistance : -itemDistance));
        }
    }
    // The bend changes local x by the number of places from the centred item and keeps y. With
    // curveAmount 35, rightCircular set and item 2 centred, items 0, 1 and 2 head for x = 70, 35
    // and 0. It does not depend on initializeDone.
    if (circular) {
        const float step = rightCircular ? curveAmount : -curveAmount;
        const float bend = Mathf::Clamp01(dt / kBendSeconds);
        const int count = static_cast<int>(items.size());
        // The stored index may lie past the end after the list has shrunk. The inner max keeps the
        // upper bound at 0 for an empty list, as clamp needs bounds in order.
        const int centred = std::clamp(CURRENT_ITEM_IND, 0, std::max(0, count - 1));
        for (int i = 0; i < count; ++i) {
            if (!items[static_cast<size_t>(i)]) continue;
            Transform* t = items[static_cast<size_t>(i)]->transform();
            const float targetX = step * static_cast<float>(std::abs(i - centred));
            t->localPosition =
                Vector3::Lerp(t->localPosition, Vector3(targetX, t->localPosition.y, 0), bend);
        }
    }
}

void ScrollSnapLayoutGroup::LerpToItem(int position) {
    auto* rt = dynamic_cast<RectTransform*>(scrollPanel.TryGet());
    if (!rt) return;
    const int axis = scrollType == ScrollType::Verical ? 1 : 0;
    Vector2 p = rt->anchoredPosition();
    // Only the list's own axis changes. At 60 frames per second the step is 2/3 of what is left:
    // from 0 toward -150 the holder goes to -100, then to about -133. Frames of 0.025 s or longer
    // land at once.
    p[axis] = Mathf::Lerp(p[axis], static_cast<float>(position),
                          Mathf::Clamp01(Time::deltaTime() * kSnapRate));
    rt->SetAnchoredPosition(p);
}

// Only stores the position; nothing moves until Initialize runs or a change of spacing or
// scrollType causes a layout. In a horizontal list an item at local x 300 stores x = -300, with y
// and z taken from the holder.
void ScrollSnapLayoutGroup::MoveTo(GameObject* item) {
    if (!item || !scrollPanel) return;
    const Vector3 holder = scrollPanel->localPosition;
    const Vector3 local = item->transform()->localPosition;
    initialPos = scrollType == ScrollType::Horizontal ? Vector3(-local.x, holder.y, holder.z)
                                                      : Vector3(holder.x, -local.y, holder.z);
    Debug::Log(initialPos.ToString());
}

void ScrollSnapLayoutGroup::Tap(GameObject* item) {
    if (!item || !scrollPanel) return;
    Transform* holder = scrollPanel.get();
    Tween::Value(holder->gameObject(), holder->localPosition.x, -item->transform()->localPosition.x,
                 kTapSeconds, [holder](float x) { holder->localPosition.x = x; });
    // selectedObject is left alone, so Update can raise OnSelect for the same item again when it
    // becomes the nearest.
    if (OnSelect) OnSelect.Invoke(item);
}

// While this is set Update still scales and selects items but leaves the holder to the finger.
void ScrollSnapLayoutGroup::OnBeginDrag(PointerEventData&) {
    isDragging = true;
}

// From the next Update on, the holder eases to whichever item is nearest by then.
void ScrollSnapLayoutGroup::OnEndDrag(PointerEventData&) {
    isDragging = false;
}
