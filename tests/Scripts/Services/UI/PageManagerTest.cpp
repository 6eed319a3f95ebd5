// The page manager: a switch asks the current page to go, makes the next page from its template
// (named like it, filling the canvas), and never stays stuck on a page that does not answer.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Services/UI/IPageMessages.h"
#include "Services/UI/UI.h"
#include "Services/UI/UIPage.h"
#include "Views/UIViews/UIPurchase.h"
#include "platform/Scene/Resources.h"
#include "platform/Scene/TypeRegistry.h"
#include "platform/UI/Canvas.h"
#include "platform/UI/Graphic.h"
#include "platform/UI/RectTransform.h"
#include "support/EngineTest.h"

namespace {

// A page that counts the requests to go and answers them at once or when the test says.
class AnsweringPage : public Component, public IPageMessages {
public:
    // Keeps the callback when atOnce is off, so a test can answer late, twice or after the manager
    // is gone. Each request is counted, answered or not.
    void OnUIDisabling(const std::function<void(bool)>& isFinished) override {
        ++asked;
        if (atOnce)
            isFinished(true);
        else
            pending.push_back(isFinished);
    }
    bool atOnce = true;
    int asked = 0;
    // Callbacks not yet answered, in the order of the requests. A further request may add to the
    // list while one of them is running, so a test copies a callback out before calling it in that
    // case.
    std::vector<std::function<void(bool)>> pending;
};
const RegisterComponent<AnsweringPage> answeringType("Test.AnsweringPage");

// Builds the manager on a bare canvas without a scene. Pages come either from a template through
// Show or from CurrentPage, which puts an answering page in place by hand.
class PageManagerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        UseTempAssets();
        // A page that answers at once (the shop page) and one with nothing that answers.
        WriteAsset("Resources/Prefabs/Shop.json",
                   R"({"name": "Shop", "components": [{"type": "RectTransform"},
                       {"type": "UIPurchase"}]})");
        // The size of 30 by 40 differs from the canvas on purpose: zero offsets later show that
        // the manager stretched the page.
        WriteAsset("Resources/Prefabs/Silent.json",
                   R"({"name": "Silent", "components": [{"type": "RectTransform",
                       "sizeDelta": [30, 40]}]})");
        // Position, rotation, scale and offsets all differ from the defaults, so the test can tell
        // which of them the created page keeps and which are replaced.
        WriteAsset("Resources/Prefabs/Tilted.json",
                   R"({"name": "Tilted", "position": [5, 6, 7], "rotation": [0, 0, 30],
                       "scale": [2, 3, 1], "components": [{"type": "RectTransform",
                       "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-20, -10]}]})");
        Restart();
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<RectTransform>();
        manager = canvas->AddComponent<UI>();
        manager->UICanvas = canvas->AddComponent<Canvas>();
        Step();
    }
    // A page of the scene that the manager shows now.
    AnsweringPage* CurrentPage(const std::string& name) {
        // Sets currentActivePage directly and does not go through Show, so the page has no
        // template behind it and no switch is under way.
        GameObject* page = GameObject::Create(name);
        page->transform()->SetParent(manager->transform());
        manager->currentActivePage = page;
        return page->AddComponent<AnsweringPage>();
    }
    Ref<GameObject> Template(const std::string& name) {
        return Resources::Load<GameObject>("Prefabs/" + name);
    }
    UI* manager = nullptr;
};

TEST_F(PageManagerTest, WithNoCurrentPageTheSwitchHappensAtOnce) {
    // The second argument says whether the page being left is destroyed, the third whether the
    // loading panel is shown. No frame is stepped here, so the whole switch has to happen inside
    // the call.
    manager->Show(Template("Silent"), true, false);
    ASSERT_TRUE(manager->currentActivePage);
    EXPECT_EQ(manager->currentActivePage->name(), "Silent") << "named like its template";
    EXPECT_FALSE(manager->isLoading);
    // The Silent template lists no UIPage, so the manager must have added it to the copy.
    EXPECT_TRUE(manager->currentActivePage->GetComponent<UIPage>());
    auto* rect = dynamic_cast<RectTransform*>(manager->currentActivePage->transform());
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->offsetMin(), Vector2(0, 0));
    EXPECT_EQ(rect->offsetMax(), Vector2(0, 0));
}

TEST_F(PageManagerTest, APageThatAnswersIsLeftAtOnceAndASecondSwitchMeanwhileIsIgnored) {
    manager->Show(Template("Shop"), true, false);
    // A Ref turns false when its object is destroyed, so it can be tested after the page has gone.
    // A raw pointer could not.
    Ref<GameObject> shop = manager->currentActivePage;
    // The shop page answers inside the call, so the new page is current before any frame. The old
    // one goes at the end of the frame, hence the Step before the check.
    manager->Show(Template("Silent"), true, false);
    EXPECT_EQ(manager->currentActivePage->name(), "Silent");
    Step();
    EXPECT_FALSE(shop) << "destroyed once it agreed";

    manager->Show(Template("Shop"), true, true);  // with the (absent) loading panel
    // The silent page has not answered yet, so the first switch is still under way and this one is
    // dropped, not queued. Were it queued, the page after 30 frames (3.75 s) would be Silent.
    manager->Show(Template("Silent"), true, false);
    Step(30);
    EXPECT_EQ(manager->currentActivePage->name(), "Shop")
        << "the first switch went through once the silent page's time was up; the second "
           "Show, made meanwhile, was dropped";
}

TEST_F(PageManagerTest, APageThatNeverAnswersIsSwitchedAwayFromAfterTwoSeconds) {
    manager->Show(Template("Silent"), false, false);
    Ref<GameObject> silent = manager->currentActivePage;
    manager->Show(Template("Shop"), false, false);
    EXPECT_TRUE(manager->isLoading);
    // The two checks close in on the limit of two seconds: at 15 frames (1.875 s) the old page is
    // still there, and at 17 frames (2.125 s) the switch has been made.
    Step(15);  // 1.875 s
    EXPECT_EQ(manager->currentActivePage->name(), "Silent");
    Step(2);
    ASSERT_TRUE(manager->currentActivePage);
    EXPECT_EQ(manager->currentActivePage->name(), "Shop");
    EXPECT_FALSE(manager->isLoading) << "later switches work again";
    // The switch was asked not to destroy the old page. Even when its time runs out it is only
    // deactivated.
    ASSERT_TRUE(silent);
    EXPECT_FALSE(silent->activeSelf()) << "kept, as asked, but hidden";
}

TEST_F(PageManagerTest, TheCreatedPageTakesItsTemplatesScaleAndRotationAndFillsTheCanvas) {
    // Under a scaled, turned canvas a copy keeping its world place would come out otherwise.
    manager->transform()->localScale = {0.5f, 0.5f, 1};
    // The canvas is turned by 90 degrees and scaled by half. A page that kept its world placement
    // when parented would get compensating local values, such as a scale that is not 2, 3, 1.
    manager->transform()->localRotation = Quaternion::Euler(0, 0, 90);
    const Ref<GameObject> tilted = Template("Tilted");
    manager->Show(tilted, true, false);
    ASSERT_TRUE(manager->currentActivePage);
    const Transform* t = manager->currentActivePage->transform();
    EXPECT_EQ(t->parent(), manager->transform());
    EXPECT_EQ(t->localScale, Vector3(2, 3, 1));
    // The rotation is compared by angle with a small tolerance, since quaternions may differ in
    // their last digits. Scale and position are plain copies or zeros and are compared exactly.
    EXPECT_LT(Quaternion::Angle(t->localRotation, tilted->transform()->localRotation), 1e-3f);
    // The template's position of 5, 6, 7 is not taken over: the page has to lie on the canvas.
    EXPECT_EQ(t->localPosition, Vector3(0, 0, 0));
    const auto* rect = dynamic_cast<const RectTransform*>(t);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->offsetMin(), Vector2(0, 0));
    EXPECT_EQ(rect->offsetMax(), Vector2(0, 0));
}

TEST_F(PageManagerTest, TheLoadingPanelFadesInBeforeTheSwitchAndOutAfterIt) {
    GameObject* panelObject = GameObject::Create("Loading");
    panelObject->transform()->SetParent(manager->transform());
    Image* panel = panelObject->AddComponent<Image>();
    // The panel starts transparent and inactive, with a colour of its own that must come through
    // both fades unchanged.
    panel->color = {0.1f, 0.2f, 0.3f, 0};
    panelObject->SetActive(false);
    manager->iLoadingPanel = panel;
    constexpr float kFrame = 0.025f;  // the 0.2 s fades take 8 frames each
    Step(1, kFrame);

    manager->Show(Template("Shop"), true, true);
    EXPECT_TRUE(panelObject->activeSelf());
    int framesIn = 0, framesOut = 0;
    float last = panel->color.a;
    // Steps until the new page appears, or gives up after 40 frames. The break comes before alpha
    // is read, so last keeps the value of the frame before the switch, which must be fully opaque.
    for (;;) {
        Step(1, kFrame);
        ++framesIn;
        if (manager->currentActivePage || framesIn > 40) break;
        EXPECT_GE(panel->color.a, last);
        last = panel->color.a;
    }
    ASSERT_TRUE(manager->currentActivePage);
    EXPECT_EQ(last, 1) << "no new page under a panel not yet opaque";
    // Read again after the switch: the exit has taken its first step in the same frame, so alpha
    // is already below 1.
    last = panel->color.a;
    EXPECT_LT(last, 1) << "the exit begins with the switch";
    // A fade of 0.2 s in frames of 0.025 s is 8 frames. One frame either way is allowed for
    // rounding and for the frame in which the tween starts.
    EXPECT_GE(framesIn, 7);
    EXPECT_LE(framesIn, 9);
    // Alpha may only fall from here on, and the panel must deactivate itself at the end. The limit
    // of 40 frames keeps a stuck panel from looping for ever.
    while (panelObject->activeSelf() && framesOut < 40) {
        Step(1, kFrame);
        ++framesOut;
        EXPECT_LE(panel->color.a, last);
        last = panel->color.a;
    }
    EXPECT_FALSE(panelObject->activeSelf());
    EXPECT_EQ(panel->color, Color(0.1f, 0.2f, 0.3f, 0)) << "its colour kept, only alpha driven";
    EXPECT_GE(framesOut, 7);
    EXPECT_LE(framesOut, 10);

    // Without the panel asked for it stays hidden, yet its exit still runs after the switch.
    panel->color.a = 0.5f;
    // Alpha was set to 0.5 by hand, so the value 0 after 20 frames (0.5 s) can only come from the
    // exit fade, which runs although the panel was never activated.
    manager->Show(Template("Silent"), true, false);
    EXPECT_EQ(manager->currentActivePage->name(), "Silent");
    Step(20, kFrame);
    EXPECT_FALSE(panelObject->activeSelf());
    EXPECT_EQ(panel->color.a, 0);
}

// One list of known templates and the one that has to be remembered when the page named current is
// hidden.
struct PreviousCase {
    const char* current;
    std::vector<const char*> pages;
    int expected;  // index in pages; -1: the earlier value stands
};

TEST_F(PageManagerTest, HidingThePageRemembersTheFirstKnownTemplateOfItsName) {
    // With two templates called Shop, index 1 wins over 2, the first match. Without a match, or
    // with an empty list, previousActivePage keeps its earlier value and is not cleared.
    const PreviousCase cases[] = {
        {"Shop", {"Menu", "Shop", "Shop"}, 1},
        {"Shop", {"Shop"}, 0},
        {"Shop", {"Menu", "Game Over"}, -1},
        {"Shop", {}, -1},
    };
    const Ref<GameObject> earlier = GameObject::Create("Earlier");
    for (const PreviousCase& c : cases) {
        std::vector<Ref<GameObject>> templates;
        for (const char* name : c.pages) {
            GameObject* t = GameObject::Create(name);
            t->SetActive(false);
            templates.emplace_back(t);
        }
        manager->pages = templates;
        manager->previousActivePage = earlier;
        // The page made here is a new object that shares only its name with a template, so the
        // manager has to match by name.
        CurrentPage(c.current);
        int hidden = 0;
        manager->HideCurrentPage(false, [&hidden](bool ok) { hidden += ok ? 1 : 0; });
        EXPECT_EQ(hidden, 1);
        // Compared as objects, because the names of the duplicate templates would be equal
        // whichever was chosen.
        const Ref<GameObject> want = c.expected < 0 ? earlier : templates[c.expected];
        EXPECT_EQ(manager->previousActivePage.get(), want.get())
            << c.current << " among " << c.pages.size();
    }
}

TEST_F(PageManagerTest, HideAsksThePageTwiceAndReportsOnce) {
    for (bool destroy : {true, false}) {
        AnsweringPage* page = CurrentPage("Game");
        const Ref<GameObject> object = page->gameObject();
        int finished = 0;
        // Hide takes the callback first and the destroy choice second, the reverse of
        // HideCurrentPage. The page is asked twice, yet the callback must run once.
        manager->Hide([&finished](bool ok) { finished += ok ? 1 : 0; }, destroy);
        EXPECT_EQ(page->asked, 2) << "once for itself, once through the page hiding";
        EXPECT_EQ(finished, 1);
        // Destruction takes effect at the end of the frame, so the object is looked at after one
        // step.
        Step();
        EXPECT_EQ(static_cast<bool>(object), !destroy) << "destroyed only when asked";
    }
}

TEST_F(PageManagerTest, HideWaitsForALateAnswerAndTakesOnlyTheFirst) {
    AnsweringPage* page = CurrentPage("Game");
    page->atOnce = false;
    int finished = 0;
    manager->Hide([&finished](bool ok) { finished += ok ? 1 : 0; }, false);
    Step(3);
    EXPECT_EQ(finished, 0) << "not before the page has agreed";
    ASSERT_EQ(page->pending.size(), 1u);
    // Copied out of the list: the answer makes the manager ask again, which adds to pending and
    // may move the element that is being called.
    const auto answer = page->pending[0];
    answer(true);
    // The second request is still waiting in pending, yet the callback has run: the report depends
    // on the first answer alone.
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(page->asked, 2);
    answer(true);  // the same page answering again
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(page->asked, 2) << "no second round of asking";
}

TEST_F(PageManagerTest, AnAnswerAfterTheManagerHasGoneDoesNothing) {
    AnsweringPage* page = CurrentPage("Game");
    page->atOnce = false;
    // CurrentPage puts the page below the manager. It is taken out here, or it would be destroyed
    // together with the canvas and could not answer.
    page->transform()->SetParent(nullptr);  // the page outlives the manager's object
    int finished = 0;
    manager->Hide([&finished](bool ok) { finished += ok ? 1 : 0; }, true);
    Destroy(manager->gameObject());
    Step();
    ASSERT_EQ(page->pending.size(), 1u);
    // The answer comes after the manager's object is gone. It must neither ask the page a second
    // time, nor hide it, nor report to the caller, so the callback has to notice that its manager
    // no longer exists.
    page->pending[0](true);
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(page->asked, 1);
    EXPECT_TRUE(page->gameObject()->activeSelf());
}

}  // namespace
