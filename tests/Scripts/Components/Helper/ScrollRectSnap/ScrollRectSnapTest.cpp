// The carousel: made from templates, padded, the nearest item selected while in focus, the panel
// snapping to it, items leaving the screen switched off one a frame, the press on the panel.
#include <gtest/gtest.h>

#include "Components/Helper/ScrollRectSnap/ScrollRectSnap.h"
#include "platform/UI/ScrollRect.h"
#include "platform/UI/UITestSupport.h"

namespace {

// Four 100 x 100 items 200 apart on a 1080 x 1920 canvas; the carousel's own x is the screen
// centre, 540.
class ScrollRectSnapTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        canvas = MakeCanvas("Canvas");
        MakeEventSystem();
        GameObject* templates = GameObject::Create("Templates");
        templates->SetActive(false);
        std::vector<GameObject*> originals;
        for (const char* name : {"Red", "Green", "Blue", "Gold"}) {
            RectTransform* rt = MakeRect(canvas, name, {}, {100, 100});
            rt->SetParent(templates->transform(), false);
            originals.push_back(rt->gameObject());
        }
        snap = ScrollRectSnap::Create(originals, canvas->GetComponent<Canvas>(), Vector3::one);
        snap->OnInitialized.Add(this, [this] { ++initialized; });
        snap->OnSelect.Add(this, [this](GameObject* g) { selected.push_back(g->name()); });
        snap->OnDeselect.Add(this, [this](GameObject*) { ++deselected; });
        snap->OnPanelSelect.Add(this, [this] { ++panelSelected; });
    }
    GameObject* Item(int i) const { return snap->items[static_cast<size_t>(i)].get(); }
    float PanelX() const { return snap->scrollPanel->anchoredPosition().x; }

    RectTransform* canvas = nullptr;
    ScrollRectSnap* snap = nullptr;
    std::vector<std::string> selected;
    int initialized = 0, deselected = 0, panelSelected = 0;
};

TEST_F(ScrollRectSnapTest, CreateBuildsTheHolderThePanelAndNamedCopies) {
    GameObject* holder = snap->gameObject();
    EXPECT_EQ(holder->name(), "ItemHolder");
    EXPECT_EQ(holder->transform()->parent(), canvas);
    EXPECT_EQ(snap->scrollPanel->name(), "ScrollPanel");
    EXPECT_EQ(snap->itemHolderRectTransform.TryGet(), holder->transform());
    ASSERT_EQ(snap->items.size(), 4u);
    EXPECT_EQ(Item(2)->name(), "Blue");
    EXPECT_EQ(Item(2)->transform()->parent(), snap->scrollPanel.TryGet());
    auto* view = holder->GetComponent<ScrollRect>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->content.TryGet(), snap->scrollPanel.TryGet());
    EXPECT_FALSE(view->vertical);
    EXPECT_EQ(holder->GetComponent<Image>()->color.a, 0);

    Step();  // Start
    EXPECT_EQ(initialized, 1);
    EXPECT_EQ(Item(0)->transform()->localPosition, Vector3(0, 0, 0));
    EXPECT_EQ(Item(3)->transform()->localPosition, Vector3(600, 0, 0));
    EXPECT_EQ(snap->itemDistance, 200);
    EXPECT_EQ(view->decelerationRate, 0);
}

TEST_F(ScrollRectSnapTest, TheNearestItemIsSelectedAndThePanelSnapsToIt) {
    Step();  // Start, then the first update switches off the item past the right edge
    EXPECT_FALSE(Item(3)->activeSelf()) << "x 1140 lies more than 50 past the screen's 1080";
    EXPECT_EQ(selected, std::vector<std::string>{"Red"}) << "items before it had their turn";
    EXPECT_EQ(deselected, 2);
    EXPECT_FLOAT_EQ(Item(3)->transform()->localScale.x, 1) << "the rest of that frame is skipped";
    Step();
    EXPECT_EQ(selected, std::vector<std::string>{"Red"}) << "raised once per newly selected item";
    EXPECT_FLOAT_EQ(Item(0)->transform()->localScale.x, 2);
    EXPECT_FLOAT_EQ(Item(1)->transform()->localScale.x, 0.5f);
    EXPECT_FLOAT_EQ(Item(3)->transform()->localScale.x, 0.5f) << "switched off, still shrunk";
    EXPECT_EQ(deselected, 5) << "every item but the selected one, every frame";

    snap->isDragging = true;
    snap->scrollPanel->SetAnchoredPosition({-380, 0});
    Step();
    EXPECT_FLOAT_EQ(PanelX(), -380) << "no snap while dragging";
    EXPECT_TRUE(Item(3)->activeSelf()) << "back on screen";
    snap->EndDrag();
    Step();
    EXPECT_FLOAT_EQ(PanelX(), -400);
    EXPECT_EQ(snap->minItemNum, 2);
    EXPECT_EQ(selected, (std::vector<std::string>{"Red", "Blue"}));
}

TEST_F(ScrollRectSnapTest, WithoutFocusNothingIsSelectedAndAPressOnThePanelRaisesItsEvent) {
    snap->alwaysInFocus = false;
    Step(2);
    EXPECT_FALSE(snap->isFocus);
    EXPECT_TRUE(selected.empty());
    EXPECT_FLOAT_EQ(Item(0)->transform()->localScale.x, 0.5f);

    snap->lastSelectedItem = Item(0);
    Press({100, 300});  // the holder's clear backdrop, away from the items
    EXPECT_EQ(panelSelected, 1);
    EXPECT_FALSE(snap->lastSelectedItem) << "cleared for the next selection";
    Release({100, 300});

    Press({540, 960});  // over an item, but the backdrop under it is the panel too
    EXPECT_EQ(panelSelected, 2);
    EXPECT_FALSE(snap->isFocus);
    Release({540, 960});

    // With a backdrop that takes no hits, a press over an item gives focus for that frame.
    snap->GetComponent<Image>()->raycastTarget = false;
    Press({540, 960});
    EXPECT_EQ(panelSelected, 2);
    EXPECT_TRUE(snap->isFocus);
    EXPECT_EQ(selected, std::vector<std::string>{"Red"});
    Release({540, 960});
    EXPECT_FALSE(snap->isFocus);
}

TEST_F(ScrollRectSnapTest, RotateTurnsAboutTheCarouselsUpAxis) {
    Step();
    snap->rotateSpeed = 40;
    snap->Rotate(Item(0));  // 40 degrees a second for one 0.125 s frame
    EXPECT_NEAR(Item(0)->transform()->localEulerAngles().y, 5, 1e-3f);
}

}  // namespace
