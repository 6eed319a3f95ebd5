// The snapping list: layout, the centred item found and enlarged each frame, the snap once a
// drag ends, ties, negative spacing, taps, jumps, the arc, a lost item, and the set-up made from
// scene data.
#include <gtest/gtest.h>

#include "Components/Helper/ScrollRectSnap/ScrollSnapLayoutGroup.h"
#include "platform/UI/ScrollRect.h"
#include "platform/UI/UITestSupport.h"

namespace {

// A list stretched over a 1080 x 1920 canvas (scale 1): its centre marker sits at the screen
// centre (540, 960), the holder starts there too, items 100 x 100 with images.
class ScrollSnapLayoutGroupTest : public UITest {
protected:
    // The list stays inactive until its panel, axis, spacing and handler are set, because
    // switching it on runs the first layout at once; tests read the result without a Step. A
    // second call in one test replaces canvas and holder but appends to items, so indexes then no
    // longer match the new list.
    ScrollSnapLayoutGroup* Make(int count, ScrollType type = ScrollType::Horizontal,
                                float spacing = 150) {
        canvas = MakeCanvas("Canvas");
        MakeEventSystem();
        GameObject* list = GameObject::Create("List");
        list->SetActive(false);
        list->AddComponent<RectTransform>()->SetParent(canvas, false);
        holder = MakeRect(dynamic_cast<RectTransform*>(list->transform()), "Holder", {}, {100, 100},
                          false);
        for (int i = 0; i < count; ++i)
            items.push_back(
                MakeRect(holder, "Item " + std::to_string(i), {}, {100, 100})->gameObject());
        auto* snap = list->AddComponent<ScrollSnapLayoutGroup>();
        snap->scrollPanel = holder;
        snap->scrollType = type;
        snap->spacing = spacing;
        snap->OnSelect.Add(this, [this](GameObject* g) { selected.push_back(g); });
        list->SetActive(true);
        return snap;
    }
    float HolderX() const { return holder->anchoredPosition().x; }
    float HolderY() const { return holder->anchoredPosition().y; }
    float ScaleOf(int i) const { return items[static_cast<size_t>(i)]->transform()->localScale.x; }

    RectTransform* canvas = nullptr;
    RectTransform* holder = nullptr;
    // Plain pointers in creation order. An entry isn't removed when its object is destroyed, so a
    // test must not use that entry afterwards.
    std::vector<GameObject*> items;
    std::vector<GameObject*> selected;
};

TEST_F(ScrollSnapLayoutGroupTest, LaysItemsOutAlongTheAxisWhenMade) {
    ScrollSnapLayoutGroup* snap = Make(4);
    EXPECT_TRUE(snap->initializeDone);
    EXPECT_EQ(snap->itemDistance, 150);
    EXPECT_EQ(snap->items.size(), 4u);
    EXPECT_EQ(snap->distance.size(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(items[static_cast<size_t>(i)]->transform()->localPosition,
                  Vector3(150.0f * static_cast<float>(i), 0, 0));
    EXPECT_EQ(snap->GetItemCount(), 4);

    items[3]->SetActive(false);
    // The item list is gathered from the holder's children only when asked, so switching a child
    // off needs this call before the count drops to 3.
    snap->RefreshList();
    EXPECT_EQ(snap->items.size(), 3u) << "inactive children are not items";
    items[3]->SetActive(true);

    ScrollSnapLayoutGroup* single = Make(1);
    EXPECT_FALSE(single->initializeDone) << "one item is not a list";
}

TEST_F(ScrollSnapLayoutGroupTest, ADragScrollsFreelyThenTheListSnapsToTheNearestItem) {
    ScrollSnapLayoutGroup* snap = Make(5);
    // One 0.125 s frame is enough for full size: at ten per second the easing factor is 1.25,
    // which is held to 1.
    Step();
    EXPECT_EQ(snap->minItemNum, 0);
    EXPECT_EQ(selected, std::vector<GameObject*>{items[0]});
    EXPECT_FLOAT_EQ(ScaleOf(0), 2);
    EXPECT_FLOAT_EQ(ScaleOf(1), 1);

    Press({540, 960});
    MoveTo({530, 960});  // past the drag threshold: the drag begins here
    MoveTo({190, 960});
    EXPECT_TRUE(snap->isDragging);
    // Counted from the drag's start: 190 - 530 = -340. Item 2 at 300 is then 40 from the centre
    // and item 3 at 450 is 110 away.
    EXPECT_FLOAT_EQ(HolderX(), -340);
    Step(3);
    EXPECT_FLOAT_EQ(HolderX(), -340) << "no snap while the finger is down";
    EXPECT_EQ(snap->minItemNum, 2) << "selection and scaling go on during the drag";
    EXPECT_FLOAT_EQ(ScaleOf(2), 2);
    EXPECT_FLOAT_EQ(ScaleOf(0), 1);

    Release({190, 960});
    EXPECT_FALSE(snap->isDragging);
    // At forty per second a 0.125 s frame covers the whole remaining distance, so the snap from
    // -340 to -300 ends in one step.
    Step();
    EXPECT_FLOAT_EQ(HolderX(), -300) << "item 2 is brought to the centre";
    // Item 1 is missing because the holder passed it between two frames, and selection looks only
    // at where the holder is in a frame.
    EXPECT_EQ(selected, (std::vector<GameObject*>{items[0], items[2]}));
    EXPECT_EQ(snap->selectedObject.TryGet(), items[2]);
}

TEST_F(ScrollSnapLayoutGroupTest, SnappingEasesAtFortyPerSecond) {
    ScrollSnapLayoutGroup* snap = Make(3);
    // The drag flag holds the panel at -130 for one frame while scaling already runs, so the
    // position eases for one frame and the scale for two.
    snap->isDragging = true;
    holder->SetAnchoredPosition({-130, 0});
    Step(1, 0.015625f);
    snap->isDragging = false;
    Step(1, 0.015625f);  // 0.625 of the way from -130 to -150
    // The factor is 0.015625 * 40 = 0.625, and -130 - 0.625 * 20 = -142.5.
    EXPECT_NEAR(HolderX(), -142.5f, 1e-3f);
    EXPECT_NEAR(ScaleOf(1), 1 + 2 * 0.15625f - 0.15625f * 0.15625f, 1e-4f)
        << "two frames of easing toward 2 at ten per second";
}

TEST_F(ScrollSnapLayoutGroupTest, OfTwoItemsEquallyNearTheLaterOneIsCentred) {
    ScrollSnapLayoutGroup* snap = Make(4);
    // Without the drag flag the list would snap during this frame and the tie would be gone. At
    // -225 item 1 lies at -75 and item 2 at +75.
    snap->isDragging = true;
    holder->SetAnchoredPosition({-225, 0});  // the centre lies midway between items 1 and 2
    Step();
    EXPECT_EQ(snap->minItemNum, 2);
    EXPECT_EQ(snap->CURRENT_ITEM_IND, 2);
    EXPECT_EQ(snap->selectedObject.TryGet(), items[2]);
    EXPECT_FLOAT_EQ(ScaleOf(1), 2) << "both nearest items grow";
    EXPECT_FLOAT_EQ(ScaleOf(2), 2);
}

TEST_F(ScrollSnapLayoutGroupTest, WithNegativeSpacingTheSnapTargetIsPositive) {
    ScrollSnapLayoutGroup* snap = Make(4, ScrollType::Horizontal, -150);
    // The distance between items is kept positive although they run to the left, at 0, -150, -300
    // and -450.
    EXPECT_EQ(snap->itemDistance, 150);
    snap->isDragging = true;
    holder->SetAnchoredPosition({280, 0});  // item 2 at -300 is 20 from the centre
    Step();
    snap->isDragging = false;
    Step();
    EXPECT_EQ(snap->minItemNum, 2);
    // The holder moves opposite to the item it centres: item 2 sits at -300, so the target is
    // +300.
    EXPECT_FLOAT_EQ(HolderX(), 300);
}

TEST_F(ScrollSnapLayoutGroupTest, AVerticalListSnapsOnYAndATapStillMovesX) {
    ScrollSnapLayoutGroup* snap = Make(3, ScrollType::Verical);
    ScrollRect* view = snap->GetComponent<ScrollRect>();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->horizontal);
    EXPECT_TRUE(view->vertical);
    EXPECT_EQ(items[2]->transform()->localPosition, Vector3(0, 300, 0));
    Step();  // the first frame lays the list out again: its last layout axis was the default
    EXPECT_EQ(snap->currentScrollType, ScrollType::Verical);
    snap->isDragging = true;
    // Items run upwards at 0, 150 and 300, so item 1 is 10 below the centre here and the holder
    // settles at -150.
    holder->SetAnchoredPosition({0, -160});
    Step();
    snap->isDragging = false;
    Step();
    EXPECT_EQ(snap->minItemNum, 1);
    EXPECT_FLOAT_EQ(HolderY(), -150);

    // A sideways offset that snapping on y leaves alone; only the tap below brings it to the
    // centre, by moving the holder to x -40.
    items[1]->transform()->localPosition.x = 40;
    selected.clear();
    snap->Tap(items[1]);
    EXPECT_EQ(selected, std::vector<GameObject*>{items[1]}) << "raised at once";
    // Two frames make 0.25 s, enough for the slide to finish.
    Step(2);  // the 0.2 s slide
    EXPECT_FLOAT_EQ(HolderX(), -40);
}

TEST_F(ScrollSnapLayoutGroupTest, ChangingTheAxisOrSpacingLaysTheListOutAgain) {
    ScrollSnapLayoutGroup* snap = Make(3);
    snap->spacing = 200;
    // The list compares its settings while running, so a changed field needs one frame and no call
    // to Initialize.
    Step();
    EXPECT_EQ(items[2]->transform()->localPosition, Vector3(400, 0, 0));
    EXPECT_EQ(snap->itemDistance, 200);
    snap->scrollType = ScrollType::Verical;
    Step();
    EXPECT_EQ(snap->currentScrollType, ScrollType::Verical);
    EXPECT_EQ(items[2]->transform()->localPosition, Vector3(0, 400, 0));
    EXPECT_TRUE(snap->GetComponent<ScrollRect>()->vertical);
    EXPECT_FALSE(snap->GetComponent<ScrollRect>()->horizontal);
}

TEST_F(ScrollSnapLayoutGroupTest, MoveToTakesEffectAtTheNextLayoutAndSaysWhere) {
    ScrollSnapLayoutGroup* snap = Make(4);
    LogCapture::Clear();
    snap->MoveTo(items[3]);
    // Item 3 sits at 3 * 150 = 450, and the stored holder position is its negative.
    EXPECT_EQ(snap->initialPos, Vector3(-450, 0, 0));
    EXPECT_TRUE(Logged(Vector3(-450, 0, 0).ToString()));
    snap->Initialize();
    EXPECT_FLOAT_EQ(HolderX(), -450);
}

TEST_F(ScrollSnapLayoutGroupTest, TheArcBendsItemsAwayFromTheCentredOne) {
    ScrollSnapLayoutGroup* snap = Make(4, ScrollType::Verical);
    snap->circular = true;
    snap->curveAmount = 30;
    // Lets the first-frame layout pass before the arc is measured, since laying out again sets
    // item positions anew.
    Step();
    snap->isDragging = true;
    holder->SetAnchoredPosition({0, -150});  // item 1 centred
    Step(1, 0.25f);                          // a frame longer than the 0.2 s bend
    // Each place away from the centred item adds 30 to the left: item 3 is two places from item 1,
    // giving -60. With rightCircular set the same amount goes to the right.
    const float expected[] = {-30, 0, -30, -60};
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(items[static_cast<size_t>(i)]->transform()->localPosition.x, expected[i])
            << i;
    snap->rightCircular = true;
    Step(1, 0.25f);
    EXPECT_FLOAT_EQ(items[3]->transform()->localPosition.x, 60);
}

TEST_F(ScrollSnapLayoutGroupTest, ALostItemStopsTheSnapUntilTheListIsInitialisedAgain) {
    ScrollSnapLayoutGroup* snap = Make(4);
    Step();
    DestroyImmediate(items[1]);
    // Item 2 at 300 would be only 10 from the centre, so a working snap would show as -300 after
    // one frame.
    holder->SetAnchoredPosition({-290, 0});
    Step();
    EXPECT_FALSE(snap->initializeDone);
    EXPECT_FLOAT_EQ(HolderX(), -290) << "no snap";
    // Gathers the children afresh, which leaves out the destroyed item and lets the list run again
    // with three.
    snap->Initialize();
    EXPECT_TRUE(snap->initializeDone);
    EXPECT_EQ(snap->items.size(), 3u);
}

TEST_F(ScrollSnapLayoutGroupTest, ItemsComingOnScreenAreSwitchedOnButNeverOff) {
    ScrollSnapLayoutGroup* snap = Make(12);
    Step();
    EXPECT_TRUE(items[11]->activeSelf()) << "far off screen, but never switched off";
    EXPECT_TRUE(snap->IsOutOfScreen(items[11]));  // 540 + 1650 pixels
    // Item 3 is at 540 + 450 = 990, inside the 1080 wide screen.
    EXPECT_FALSE(snap->IsOutOfScreen(items[3]));
    snap->isDragging = true;
    // RefreshList isn't called after this, so the list still tracks the item and can switch it
    // back on.
    items[2]->SetActive(false);
    Step();
    EXPECT_TRUE(items[2]->activeSelf()) << "on screen again";
}

// Uses no Make, because here the component itself has to create the panel, marker and scroll view
// that Make or the list would otherwise be given.
class ScrollSnapSceneTest : public UITest {};

TEST_F(ScrollSnapSceneTest, TheSetUpRunsWhenTheComponentIsMadeFromSceneData) {
    UseTempAssets();
    WriteAsset("build.json", R"({"scenes": ["Assets/Scenes/Main.json"]})");
    WriteAsset("Scenes/Main.json", R"({"objects": [
        {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
         "children": [{"name": "Snap", "components": [
             {"type": "RectTransform", "sizeDelta": [300, 300]},
             {"type": "ScrollSnapLayoutGroup", "scrollType": "Verical"}]}]}]})");
    // The scene files must be written before the restart and the load that read them.
    Restart();
    ASSERT_TRUE(Engine::LoadFirstScene());
    GameObject* g = FindGameObject("Snap");
    ASSERT_NE(g, nullptr);
    auto* snap = g->GetComponent<ScrollSnapLayoutGroup>();
    auto* rt = dynamic_cast<RectTransform*>(g->transform());
    // Full-stretch anchors with zero offsets replace the 300 x 300 size given in the scene data.
    EXPECT_EQ(rt->anchorMin(), Vector2(0, 0));
    EXPECT_EQ(rt->anchorMax(), Vector2(1, 1));
    EXPECT_EQ(rt->offsetMin(), Vector2(0, 0));
    EXPECT_EQ(rt->offsetMax(), Vector2(0, 0));
    ASSERT_TRUE(snap->scrollPanel);
    EXPECT_EQ(snap->scrollPanel->name(), "PutItemsUnderThisObject");
    EXPECT_EQ(snap->putItemsUnderThisObject.TryGet(), snap->scrollPanel->gameObject());
    ASSERT_TRUE(snap->centerTransform);
    EXPECT_EQ(snap->centerTransform->name(), "CenterTransform");
    auto* view = g->GetComponent<ScrollRect>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->content.TryGet(), snap->scrollPanel.TryGet());
    EXPECT_FALSE(view->horizontal);
    EXPECT_TRUE(view->vertical);
    EXPECT_FALSE(view->inertia);
    EXPECT_EQ(view->movementType, ScrollRect::MovementType::Unrestricted);
    EXPECT_EQ(g->GetComponent<Image>()->color, Color(0, 0, 0, 0.3f));
    EXPECT_FALSE(snap->initializeDone) << "no items yet";
}

}  // namespace
