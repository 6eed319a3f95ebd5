// Raycaster order, clicks, blocking and drags routed by the event system from scripted input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UITestSupport.h"
#include "platform/Scene/TypeRegistry.h"
#include "platform/UI/Selectable.h"

namespace {

// Feeds scripted presses, moves and releases to an event system over small canvases and checks
// which object answers. A hit list decides the target: the topmost graphic under the pointer
// receives the press or blocks it, and drag handlers are then looked for from there up through the
// ancestors. Rects are centred on a 1080 by 1920 canvas, so a position of {0, 0} is screen point
// {540, 960}. Drag listeners append to this shared list, which UIDragTest clears in SetUp so that
// nothing carries over between tests.
std::vector<std::string> heard;

// Notes every drag event it receives as "<object>.<event>".
class DragListener : public Component,
                     public IInitializePotentialDragHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
public:
    void OnInitializePotentialDrag(PointerEventData&) override { Note("init"); }
    void OnBeginDrag(PointerEventData&) override { Note("begin"); }
    void OnDrag(PointerEventData&) override { Note("drag"); }
    void OnEndDrag(PointerEventData&) override { Note("end"); }

private:
    void Note(const char* what) { heard.push_back(name() + "." + what); }
};

const RegisterComponent<DragListener> listenerType("UITestDragListener");

std::vector<std::string> Names(const std::vector<RaycastResult>& hits) {
    std::vector<std::string> out;
    for (auto& h : hits) out.push_back(h.gameObject->name());
    return out;
}

class UIRaycastTest : public UITest {};

TEST_F(UIRaycastTest, TopmostFirstByCanvasOrderThenLaterSiblings) {
    RectTransform* a = MakeCanvas("A", 0);
    RectTransform* back = MakeRect(a, "back", {}, {400, 400});
    MakeRect(a, "front", {}, {100, 100});
    // These three cover the tested point as well, and each has its own reason not to be hit:
    // inactive object, disabled graphic, raycastTarget off.
    MakeRect(a, "inactive", {}, {100, 100})->gameObject()->SetActive(false);
    MakeRect(a, "disabled", {}, {100, 100})->GetComponent<Image>()->setEnabled(false);
    MakeRect(a, "noTarget", {}, {100, 100})->GetComponent<Image>()->raycastTarget = false;
    RectTransform* b = MakeCanvas("B", 5);
    MakeRect(b, "overlay", {}, {50, 50});
    // A nested canvas that sorts on its own rises above its parent's later siblings.
    RectTransform* popup = MakeRect(back, "popupCanvas", {}, {10, 10}, false);
    // Order 3 places the popup above the rest of A, at 0, and below B, at 5, although its parent
    // is the rearmost child of A.
    auto* popupCanvas = popup->gameObject()->AddComponent<Canvas>();
    popupCanvas->overrideSorting = true;
    popupCanvas->sortingOrder = 3;
    MakeRect(popup, "popup", {}, {30, 30});
    EventSystem* events = MakeEventSystem();

    PointerEventData e(events);
    e.position = {540, 960};
    std::vector<RaycastResult> hits;
    events->RaycastAll(e, hits);
    EXPECT_EQ(Names(hits), (std::vector<std::string>{"overlay", "popup", "front", "back"}));
    EXPECT_EQ(Names(a->GetComponent<GraphicRaycaster>()->Raycast({540, 960})),
              (std::vector<std::string>{"popup", "front", "back"}))
        << "a canvas's raycaster also answers for nested canvases without their own";
    // At x = 640 the point is past overlay, which spans 515 to 565, and past front, 490 to 590,
    // but inside back, 340 to 740.
    EXPECT_EQ(Names(b->GetComponent<GraphicRaycaster>()->Raycast({540 + 100, 960})),
              std::vector<std::string>{});
    EXPECT_EQ(Names(a->GetComponent<GraphicRaycaster>()->Raycast({540 + 100, 960})),
              std::vector<std::string>{"back"});

    // B now sorts below A, so overlay moves last. The group on back takes away back and the popup
    // canvas nested in it; its sibling front stays. The second call replaces the old hits in the
    // list.
    b->GetComponent<Canvas>()->sortingOrder = -1;
    back->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    events->RaycastAll(e, hits);
    EXPECT_EQ(Names(hits), (std::vector<std::string>{"front", "overlay"}))
        << "a group without blocksRaycasts hides its whole subtree";
}

// A row of two buttons, A on the left and B on the right, each counting its clicks.
class UIClickTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        canvas = MakeCanvas("Canvas");
        panel = MakeRect(canvas, "Panel", {}, {1000, 400}, false);
        a = AddButton("A", {-200, 0});
        b = AddButton("B", {200, 0});
        system = MakeEventSystem();
    }
    Button* AddButton(const std::string& n, Vector2 at) {
        RectTransform* rt = MakeRect(panel, n, at, {100, 100});
        Button* button = rt->gameObject()->AddComponent<Button>();
        // The listener captures this pointer by value, because the local is gone when a click
        // comes; the counter it points to lives as long as the fixture. Any name other than A
        // counts for B.
        int* count = n == "A" ? &clicksA : &clicksB;
        button->onClick.AddListener(this, [count] { ++*count; });
        return button;
    }
    RectTransform* canvas = nullptr;
    RectTransform* panel = nullptr;
    Button* a = nullptr;
    Button* b = nullptr;
    EventSystem* system = nullptr;
    int clicksA = 0, clicksB = 0;
    // A and B sit 200 either side of the centre at 540, as buttons 100 wide; y 1500 is above the
    // panel, which spans 760 to 1160.
    static constexpr Vector2 kA{340, 960}, kB{740, 960}, kNothing{540, 1500};
};

TEST_F(UIClickTest, ClickOnlyWhenPressAndReleaseHitTheSameButton) {
    struct Case {
        const char* name;
        Vector2 press, release;
        int a, b;
    };
    const Case cases[] = {
        {"on A", kA, kA, 1, 0},
        {"on B", kB, kB, 0, 1},
        {"A then B", kA, kB, 0, 0},
        {"A then nothing", kA, kNothing, 0, 0},
        {"nothing then A", kNothing, kA, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clicksA = clicksB = 0;
        Press(c.press);
        EXPECT_EQ(clicksA + clicksB, 0) << "nothing clicks on the press";
        MoveTo(c.release);
        Release(c.release);
        EXPECT_EQ(clicksA, c.a);
        EXPECT_EQ(clicksB, c.b);
    }
    // The pressed state lasts from press to release, while selection follows the press itself.
    Press(kA);
    EXPECT_TRUE(a->isPressed());
    EXPECT_EQ(EventSystem::current()->currentSelectedGameObject.TryGet(), a->gameObject());
    Release(kA);
    EXPECT_FALSE(a->isPressed());
}

TEST_F(UIClickTest, NoClickThroughBlockersOrWhileNotInteractable) {
    enum class Setup { None, Cover, CoverNotBlocking, GroupOff, ButtonOff, GroupOffIgnored };
    struct Case {
        const char* name;
        Setup setup;
        int clicks;
    };
    const Case cases[] = {
        {"plain", Setup::None, 1},
        {"a full-screen panel on top", Setup::Cover, 0},
        {"a panel whose group lets rays through", Setup::CoverNotBlocking, 1},
        {"a group that is not interactable", Setup::GroupOff, 0},
        {"a button that is not interactable", Setup::ButtonOff, 0},
        {"a group that ignores its parent groups", Setup::GroupOffIgnored, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform* cover = nullptr;
        if (c.setup == Setup::Cover || c.setup == Setup::CoverNotBlocking) {
            cover = MakeRect(canvas, "Cover", {}, {1080, 1920});
            cover->GetComponent<Image>()->color = Color::clear;  // invisible still blocks
            if (c.setup == Setup::CoverNotBlocking)
                cover->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false;
        }
        auto* panelGroup = panel->gameObject()->AddComponent<CanvasGroup>();
        // Both group cases switch the panel's group off; what differs is A's own group, which
        // ignores its parents and so keeps the button usable.
        panelGroup->interactable = c.setup != Setup::GroupOff && c.setup != Setup::GroupOffIgnored;
        CanvasGroup* own = nullptr;
        if (c.setup == Setup::GroupOffIgnored) {
            own = a->gameObject()->AddComponent<CanvasGroup>();
            own->ignoreParentGroups = true;
        }
        a->interactable = c.setup != Setup::ButtonOff;

        clicksA = 0;
        Tap(kA);
        EXPECT_EQ(clicksA, c.clicks);

        // Removed at once, not at the end of the frame: the next case adds its own group to the
        // same panel, and a leftover cover would block its tap.
        if (cover) DestroyImmediate(cover->gameObject());
        DestroyImmediate(panelGroup);
        if (own) DestroyImmediate(own);
    }
}

// Listeners sit on the canvas and on List, with the button two levels below List, so a drag from
// the button has two possible receivers and the nearer one must win.
class UIDragTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        heard.clear();
        canvas = MakeCanvas("Canvas");
        canvas->gameObject()->AddComponent<DragListener>();
        list = MakeRect(canvas, "List", {}, {600, 600});
        list->gameObject()->AddComponent<DragListener>();
        RectTransform* row = MakeRect(list, "Row", {}, {400, 100});
        RectTransform* item = MakeRect(row, "Item", {}, {100, 100});
        button = item->gameObject()->AddComponent<Button>();
        button->onClick.AddListener(this, [this] { ++clicks; });
        MakeEventSystem();
    }
    RectTransform* canvas = nullptr;
    RectTransform* list = nullptr;
    Button* button = nullptr;
    int clicks = 0;
};

TEST_F(UIDragTest, DragEventsGoToTheNearestAncestorAndTakeTheClickAway) {
    Press({540, 960});
    EXPECT_EQ(heard, std::vector<std::string>{"List.init"});
    MoveTo({545, 960});
    EXPECT_EQ(heard.size(), 1u) << "5 pixels is under the drag threshold";
    // 20 pixels from the press crosses the threshold: this move sends begin and a first drag, and
    // the move to 600 sends the second.
    MoveTo({560, 960});
    MoveTo({600, 960});
    Release({600, 960});
    EXPECT_EQ(heard, (std::vector<std::string>{"List.init", "List.begin", "List.drag", "List.drag",
                                               "List.end"}))
        << "the canvas's listener higher up hears nothing";
    EXPECT_EQ(clicks, 0) << "a drag is not a click";
    EXPECT_FALSE(button->isPressed());

    heard.clear();
    Press({540, 960});
    // 7 across and 3 up is about 7.6 pixels, still below the threshold. The init event belongs to
    // the press, so it comes without a drag.
    MoveTo({547, 963});
    Release({547, 963});
    EXPECT_EQ(clicks, 1) << "a small wobble still clicks";
    EXPECT_EQ(heard, std::vector<std::string>{"List.init"});
}

}  // namespace
