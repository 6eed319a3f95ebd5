/*
 * Builds a vertical scroll view around a holder whose children a grid arranges, and shifts that
 * holder to show a given item. Awake runs the set-up only when no scrollPanel is given. From then
 * on the layout components place the items, and MoveTo writes nothing but the holder's position.
 */
#include "Components/Helper/ScrollRectSnap/VerticalScrollGridLayoutGroup.h"

#include "platform/Scene/TypeRegistry.h"
#include "platform/UI/Graphic.h"
#include "platform/UI/Layout.h"
#include "platform/UI/RectTransform.h"
#include "platform/UI/ScrollRect.h"

namespace {

const RegisterComponent<VerticalScrollGridLayoutGroup> registration(
    "VerticalScrollGridLayoutGroup", 0, [](auto& t) {
        t.Field("scrollPanel", &VerticalScrollGridLayoutGroup::scrollPanel)
            .Field("putItemsUnderThisObject",
                   &VerticalScrollGridLayoutGroup::putItemsUnderThisObject)
            .Method("CreatePanels", &VerticalScrollGridLayoutGroup::CreatePanels)
            .Method("MoveTo", &VerticalScrollGridLayoutGroup::MoveTo);
    });

const Color kBackdrop{0, 0, 0, 0.3f};

void StretchOverParent(RectTransform* rt) {
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 1});
    rt->localPosition = Vector3::zero;
    // The offsets are set after the position because moving a rect shifts its offsets, and zero
    // offsets from corner anchors are what make it fill the parent.
    rt->SetOffsetMin({0, 0});
    rt->SetOffsetMax({0, 0});
}

}  // namespace

void VerticalScrollGridLayoutGroup::Awake() {
    if (!scrollPanel) CreatePanels();
}

void VerticalScrollGridLayoutGroup::CreatePanels() {
    if (auto* own = dynamic_cast<RectTransform*>(transform())) StretchOverParent(own);
    if (!scrollPanel && !putItemsUnderThisObject) {
        GameObject* holder = GameObject::Create("PutItemsUnderThisObject");
        auto* rt = holder->AddComponent<RectTransform>();
        rt->SetParent(transform(), false);
        StretchOverParent(rt);
        // A pivot on the top edge keeps that edge in place when the fitter changes the height, so
        // the list grows downward.
        rt->SetPivot({0.5f, 1});
        rt->localScale = Vector3::one;
        rt->localPosition = Vector3::zero;
        // The grid reports the height its rows need and the fitter gives the holder that height,
        // so the scrollable length follows the number of items.
        holder->AddComponent<ContentSizeFitter>()->verticalFit =
            ContentSizeFitter::FitMode::MinSize;
        holder->AddComponent<GridLayoutGroup>()->childAlignment = TextAnchor::UpperCenter;
        putItemsUnderThisObject = holder;
        scrollPanel = rt;
    }
    ScrollRect* view = GetComponent<ScrollRect>();
    if (!view) view = gameObject()->AddComponent<ScrollRect>();
    view->horizontal = false;
    view->content = scrollPanel;
    Image* backdrop = GetComponent<Image>();
    if (!backdrop) backdrop = gameObject()->AddComponent<Image>();
    backdrop->color = kBackdrop;
}

void VerticalScrollGridLayoutGroup::MoveTo(GameObject* item) {
    // putItemsUnderThisObject takes precedence; scrollPanel serves when it is empty.
    Transform* holder = putItemsUnderThisObject ? putItemsUnderThisObject->transform()
                                                : static_cast<Transform*>(scrollPanel.TryGet());
    if (!item || !holder) return;
    // Items below the holder's origin have a negative y, so one at -300 lifts the holder to 300.
    holder->localPosition = {holder->localPosition.x, -item->transform()->localPosition.y, 0};
}
