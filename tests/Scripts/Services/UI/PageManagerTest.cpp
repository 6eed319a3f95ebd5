// The page manager: a switch asks the current page to go, makes the next page from its template
// (named like it, filling the canvas), and never stays stuck on a page that does not answer.
#include <gtest/gtest.h>

#include "Services/UI/UI.h"
#include "Services/UI/UIPage.h"
#include "Views/UIViews/UIPurchase.h"
#include "platform/Scene/Resources.h"
#include "platform/UI/Canvas.h"
#include "platform/UI/RectTransform.h"
#include "support/EngineTest.h"

namespace {

// Checks the page manager with two templates that differ in one point: the shop page answers when
// asked to go, and the silent page has nothing that could. Show asks the current page first and
// makes the next one only after an answer or after two seconds, and it drops further calls while
// it waits. The tests therefore look right after the call for the quick way and step frames of
// 0.125 s for the slow one.
class PageManagerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        UseTempAssets();
        // A page that answers at once (the shop page) and one with nothing that answers.
        WriteAsset("Resources/Prefabs/Shop.json",
                   R"({"name": "Shop", "components": [{"type": "RectTransform"},
                       {"type": "UIPurchase"}]})");
        // The size of 30 by 40 differs from the canvas on purpose, so that zero offsets later
        // prove the page was stretched.
        WriteAsset("Resources/Prefabs/Silent.json",
                   R"({"name": "Silent", "components": [{"type": "RectTransform",
                       "sizeDelta": [30, 40]}]})");
        Restart();
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<RectTransform>();
        manager = canvas->AddComponent<UI>();
        // The canvas is assigned before the first frame, so the manager has it when it starts.
        manager->UICanvas = canvas->AddComponent<Canvas>();
        Step();
    }
    Ref<GameObject> Template(const std::string& name) {
        return Resources::Load<GameObject>("Prefabs/" + name);
    }
    UI* manager = nullptr;
};

TEST_F(PageManagerTest, WithNoCurrentPageTheSwitchHappensAtOnce) {
    manager->Show(Template("Silent"), true, false);
    ASSERT_TRUE(manager->currentActivePage);
    EXPECT_EQ(manager->currentActivePage->name(), "Silent") << "named like its template";
    EXPECT_FALSE(manager->isLoading);
    // The template has no UIPage, so the manager must have added one.
    EXPECT_TRUE(manager->currentActivePage->GetComponent<UIPage>());
    auto* rect = dynamic_cast<RectTransform*>(manager->currentActivePage->transform());
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->offsetMin(), Vector2(0, 0));
    EXPECT_EQ(rect->offsetMax(), Vector2(0, 0));
}

TEST_F(PageManagerTest, APageThatAnswersIsLeftAtOnceAndASecondSwitchMeanwhileIsIgnored) {
    manager->Show(Template("Shop"), true, false);
    // Keeps hold of the old page, since currentActivePage refers to the next one after the switch.
    Ref<GameObject> shop = manager->currentActivePage;
    manager->Show(Template("Silent"), true, false);
    EXPECT_EQ(manager->currentActivePage->name(), "Silent");
    Step();
    EXPECT_FALSE(shop) << "destroyed once it agreed";

    // The silent page is current now, so this switch has to wait, and the call after it falls into
    // that wait.
    manager->Show(Template("Shop"), true, true);  // with the (absent) loading panel
    manager->Show(Template("Silent"), true, false);
    // 30 frames are 3.75 s, well past the two seconds the silent page is given.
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
    Step(15);  // 1.875 s
    EXPECT_EQ(manager->currentActivePage->name(), "Silent");
    // Two more frames bring the time to 2.125 s, just over the limit.
    Step(2);
    ASSERT_TRUE(manager->currentActivePage);
    EXPECT_EQ(manager->currentActivePage->name(), "Shop");
    EXPECT_FALSE(manager->isLoading) << "later switches work again";
    // The second argument was false, so the old page is hidden and not destroyed; with true, the
    // test above sees it destroyed.
    ASSERT_TRUE(silent);
    EXPECT_FALSE(silent->activeSelf()) << "kept, as asked, but hidden";
}

}  // namespace
