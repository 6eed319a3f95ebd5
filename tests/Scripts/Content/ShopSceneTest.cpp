// The shipped shop, its gift panels and the Back chain, played with the pointer on the main scene:
// skins bought and chosen reach the ropes, short coins shake the balance, Back walks its chain.
#include <gtest/gtest.h>

#include <functional>

#include "Controller/Controller.h"
#include "Controller/LevelController.h"
#include "Controller/UIController.h"
#include "Global/GlobalData.h"
#include "Services/IncentivePopUp.h"
#include "Services/Navigation.h"
#include "Services/PopUp.h"
#include "Services/ScoreManager.h"
#include "Services/Shop/PurchaseManager.h"
#include "Services/Shop/StoreManager.h"
#include "Services/UI/UI.h"
#include "Services/UI/UIPage.h"
#include "Views/LevelView.h"
#include "Views/RopeView.h"
#include "Views/UIViews/UIPurchase.h"
#include "platform/Core/Application.h"
#include "platform/Platform.h"
#include "platform/Prefs/PlayerPrefs.h"
#include "platform/Presentation/Animation.h"
#include "platform/Presentation/Material.h"
#include "platform/Presentation/Renderer.h"
#include "platform/Rope/Rope.h"
#include "platform/UI/Graphic.h"
#include "platform/UI/RectTransform.h"
#include "support/ShippedSceneTest.h"

namespace {

using test_support::kPlayFrame;

// Reads the coins held at the moment of the call. A run begins with none, so after 310 are given
// and 300 spent this returns 10.
int Balance() {
    return StoreManager::GetBalance(StoreManager::DEFAULT_VIRTUAL_CURENCY);
}

// Fixture for the shop page of the main scene. The page is inactive at load, so a test arrives,
// gives coins if it needs them, opens the shop and then taps objects found by their full path from
// a scene root. Objects are looked up again after a scene reload, because the old ones go with the
// old scene.
class ShopSceneTest : public ShippedSceneTest {
protected:
    GameObject* Shop() { return Controller::self->uiController->shop.get(); }
    // What the shop button does: the shop page shown.
    void OpenShop() {
        // Activating the page is what brings its components to life. The few frames after it let
        // them start and fill in the cells, the badge and the balance before a test reads them.
        Shop()->SetActive(true);
        Step(3, kPlayFrame);
    }
    // Tries each root object of the active scene and keeps the first match. A path that matches
    // nowhere fails the test with the path as its message and returns null.
    GameObject* Find(const std::string& path) {
        GameObject* found = nullptr;
        for (GameObject* root : SceneManager::GetActiveScene().GetRootGameObjects())
            if (!found) found = FindIn(root, path);
        EXPECT_NE(found, nullptr) << path;
        return found;
    }
    // The first part of the path must be the root's own name and the rest is searched below it.
    // "Screens/Shop/Badge" is cut at 7: the root must be "Screens", and "Shop/Badge" goes to
    // Transform::Find.
    static GameObject* FindIn(GameObject* root, const std::string& path) {
        const size_t cut = path.find('/');
        if (root->name() != path.substr(0, cut)) return nullptr;
        // A path without a slash means the root itself. This return must come before the search
        // below: npos + 1 wraps to 0, and the root's own name would be looked for among its
        // children.
        if (cut == std::string::npos) return root;
        Transform* t = root->transform()->Find(path.substr(cut + 1));
        return t ? t->gameObject() : nullptr;
    }
    GameObject* Cell(const std::string& skin) { return Find("Screens/Shop/Grid/Cells/" + skin); }
    // Tells which skin a rope wears by the file of the texture in its material's "_OcclusionMap"
    // slot. A missing renderer, material or texture gives an empty string, so the comparison fails
    // with a readable message instead of a crash.
    static std::string RopeBands(RopeView* rope) {
        auto* renderer = rope->rope->GetComponent<MeshRenderer>();
        const Material* m = renderer ? renderer->sharedMaterial() : nullptr;
        const Texture* t = m ? m->GetTexture("_OcclusionMap") : nullptr;
        return t ? t->file : std::string();
    }
};

TEST_F(ShopSceneTest, TheShopIsNotAliveAtLoadAndBecomesThePageManagersCurrentPageWhenShown) {
    ASSERT_NO_FATAL_FAILURE(ArriveUncovered());
    EXPECT_FALSE(Shop()->activeSelf());
    // The existence of this instance is what makes PLAY refuse, so a shop that came alive during
    // the load would block the menu.
    EXPECT_FALSE(UIPurchase::Instance) << "PLAY is not refused at load";
    EXPECT_FALSE(UI::Instance);
    OpenShop();
    ASSERT_TRUE(UIPurchase::Instance);
    ASSERT_TRUE(UI::Instance);
    ASSERT_TRUE(UI::Instance->currentActivePage);
    // The current page is recognised by having the same name as the purchase prefab.
    EXPECT_EQ(UI::Instance->currentActivePage->name(), UI::Instance->purchasePrefab->name());
    EXPECT_TRUE(UI::Instance->currentActivePage->GetComponent<UIPage>());
}

TEST_F(ShopSceneTest, ASkinBoughtAndSelectedReachesTheRopesOfTheNextLevel) {
    ASSERT_NO_FATAL_FAILURE(ArriveUncovered());
    for (const Ref<RopeView>& rope : Controller::self->levelController->currentLevelView->ropeViews)
        EXPECT_EQ(RopeBands(rope.get()), "Textures/Ropes/rope1_bands.png") << "the default skin";
    // 310 covers the 300 of rope3 and leaves 10, too little for another rope. The badge can thus
    // be seen both lit before the purchase and out after it.
    StoreManager::GiveProduct(StoreManager::DEFAULT_VIRTUAL_CURENCY, 310);
    OpenShop();
    GameObject* golden = Cell("rope3");
    EXPECT_TRUE(Find("Screens/Shop/Grid/Cells/rope3/Locked")->activeSelf());
    EXPECT_EQ(Find("Screens/Shop/Grid/Cells/rope3/Locked/Price/Amount")->GetComponent<Text>()->text,
              "300");
    EXPECT_TRUE(Find("Screens/Shop/Badge")->activeSelf()) << "310 coins buy a rope";
    EXPECT_TRUE(Find("Screens/Shop/Grid/Cells/rope1/Selected")->activeSelf());

    // One tap both buys the skin and selects it. The checks below follow that through the coins,
    // the stored choice, the two cells, the balance label and the badge.
    Tap(golden);
    EXPECT_EQ(Balance(), 10);
    EXPECT_TRUE(StoreManager::IsPurchased("rope3"));
    EXPECT_EQ(PlayerPrefs::GetString("rope"), "rope3");
    EXPECT_FALSE(Find("Screens/Shop/Grid/Cells/rope3/Locked")->activeSelf());
    EXPECT_TRUE(Find("Screens/Shop/Grid/Cells/rope3/Selected")->activeSelf());
    EXPECT_FALSE(Find("Screens/Shop/Grid/Cells/rope1/Selected")->activeSelf());
    EXPECT_EQ(Find("Screens/Shop/Balance/Amount")->GetComponent<Text>()->text, "10");
    EXPECT_FALSE(Find("Screens/Shop/Badge")->activeSelf()) << "10 coins buy nothing left";

    Tap(Find("Screens/Shop/Close"));  // Back: the shop page reloads the main scene
    ASSERT_TRUE(NextLevelArrives());
    Step(5, kPlayFrame);
    // Fetched again through the Controller because the reload has replaced the level and its
    // ropes.
    const auto& ropes = Controller::self->levelController->currentLevelView->ropeViews;
    // With an empty list the loop below would pass without having looked at a single rope.
    ASSERT_FALSE(ropes.empty());
    for (const Ref<RopeView>& rope : ropes)
        EXPECT_EQ(RopeBands(rope.get()), "Textures/Ropes/rope3_bands.png");
    EXPECT_FALSE(UIPurchase::Instance) << "the reload took the shop page away";
}

TEST_F(ShopSceneTest, TooFewCoinsRaiseTheNotEnoughEventAndShakeTheBalance) {
    ASSERT_NO_FATAL_FAILURE(ArriveUncovered());
    // One coin short of the price of 300, the closest a purchase can come and still be refused.
    StoreManager::GiveProduct(StoreManager::DEFAULT_VIRTUAL_CURENCY, 299);
    OpenShop();
    int shortRaised = 0;
    // The fixture's address is the key for removing the handler later. The lambda holds a
    // reference to a local counter, so it must be removed before the test returns.
    PurchaseManager::OnNotEnoughCurrencyBalance.Add(this, [&] { ++shortRaised; });
    GameObject* label = Find("Screens/Shop/Balance/Amount");
    // The rest position is taken before the tap, while the label is still. The cast is needed
    // because transform() gives a plain Transform, and anchoredPosition belongs to RectTransform.
    const Vector2 rest = dynamic_cast<RectTransform*>(label->transform())->anchoredPosition();

    Tap(Cell("rope3"));  // 300 coins
    EXPECT_EQ(shortRaised, 1);
    EXPECT_EQ(Balance(), 299);
    EXPECT_FALSE(StoreManager::IsPurchased("rope3"));
    EXPECT_NE(PlayerPrefs::GetString("rope"), "rope3");
    EXPECT_TRUE(Find("Screens/Shop/Grid/Cells/rope3/Locked")->activeSelf());
    EXPECT_TRUE(label->GetComponent<Animation>()->IsPlaying("Shake"));
    Step(2, kPlayFrame);
    EXPECT_NE(dynamic_cast<RectTransform*>(label->transform())->anchoredPosition().x, rest.x)
        << "the shake moves the label";
    // Thirty more frames let the shake run out. The comparison is exact, so the animation must end
    // on the very value it started from and may not drift with repeated shakes.
    Step(30, kPlayFrame);
    EXPECT_EQ(dynamic_cast<RectTransform*>(label->transform())->anchoredPosition().x, rest.x)
        << "and settles where it was";
    PurchaseManager::OnNotEnoughCurrencyBalance.Remove(this);
}

// The numbers in the comments give the order in which Back tries its steps, not the order of this
// test. Step 3 comes before step 4, which is why an open shop answers Back even during play.
TEST_F(ShopSceneTest, BackWalksItsChainFromTheOpenDialogToTheQuitQuestion) {
    ASSERT_NO_FATAL_FAILURE(ArriveUncovered());
    // Both references belong to the scene loaded here. They are good until the shop page reloads
    // it; from then on the dialog is reached through PopUp::Instance again.
    PopUp& question = *PopUp::Instance;
    IncentivePopUp& reward = *IncentivePopUp::Instance;

    // 5: nothing open, no game in play, no shop: the quit question.
    GlobalData::isInGamePlay = false;
    Navigation::Back();
    Step(20, kPlayFrame);
    ASSERT_TRUE(question.isOpen);
    EXPECT_EQ(question.detailsTextValue->text, "ARE YOU SURE YOU WANT TO EXIT??");
    EXPECT_EQ(question.submitTextValue->text, "YES");
    EXPECT_EQ(question.cancelTextValue->text, "NO");
    // 1: the open question closes, without quitting.
    Navigation::Back();
    // A dialog stays open while it animates away, so the closed state is checked only after 40
    // frames.
    Step(40, kPlayFrame);
    EXPECT_FALSE(question.isOpen);
    EXPECT_FALSE(Application::quitRequested());

    // 2: the open reward dialog closes without its callback.
    bool rewardCallback = false;
    reward.Open("", "50 COINS!", "OK", false, [&](bool) { rewardCallback = true; });
    Step(20, kPlayFrame);
    ASSERT_TRUE(reward.isOpen);
    Navigation::Back();
    Step(40, kPlayFrame);
    EXPECT_FALSE(reward.isOpen);
    // Closing by Back is no answer, so the callback must not have run. It would have set the flag
    // whichever answer it was given.
    EXPECT_FALSE(rewardCallback);
    EXPECT_FALSE(question.isOpen) << "one step per press";

    // 4: during play Back does nothing.
    GlobalData::isInGamePlay = true;
    Navigation::Back();
    Step(20, kPlayFrame);
    EXPECT_FALSE(question.isOpen);
    EXPECT_FALSE(Navigation::Instance->isLoading);

    // 3: the shop page reloads the main scene, even in play.
    OpenShop();
    Navigation::Back();
    // The flag is up as soon as Back is handled, ahead of the load itself. In play without the
    // shop the same press left it down.
    EXPECT_TRUE(Navigation::Instance->isLoading);
    ASSERT_TRUE(NextLevelArrives());

    // YES on the quit question quits once the dialog has closed.
    GlobalData::isInGamePlay = false;
    Step(60, kPlayFrame);
    Navigation::Back();
    Step(20, kPlayFrame);
    ASSERT_TRUE(PopUp::Instance->isOpen);
    // Submit stands for YES. It starts the closing of the dialog, and the quit request follows
    // only when that has finished, hence one check before the 40 frames and one after.
    PopUp::Instance->Submit();
    EXPECT_FALSE(Application::quitRequested()) << "not before the dialog has closed";
    Step(40, kPlayFrame);
    EXPECT_TRUE(Application::quitRequested());
}

TEST_F(ShopSceneTest, TheFreeGiftGrantsOneOfItsValuesOncePerOpeningAndHidesTheGemCounter) {
    ASSERT_NO_FATAL_FAILURE(ArriveUncovered());
    OpenShop();
    // The gem counter is taken before the panel opens, so that the same object can be checked as
    // hidden while the gift shows and as back once it is left.
    GameObject* gems = ScoreManager::Instance->rubyParent.get();
    ASSERT_TRUE(gems->activeSelf());
    Tap(Find("Screens/Shop/Free Gift"));
    GameObject* panel = Find("Free Gift");
    ASSERT_TRUE(panel->activeSelf());
    EXPECT_FALSE(gems->activeSelf());
    Step(30, kPlayFrame);  // the box has dropped in

    GameObject* box = Find("Free Gift/Box/Holder/Gift Box");
    Tap(box);
    Step(10, kPlayFrame);
    // The second tap lands 10 frames into the opening. If it counted, a second gift would be added
    // and the balance would no longer match the amount shown.
    Tap(box);  // within the opening: ignored
    EXPECT_FALSE(Find("Free Gift/Box/Back")->activeSelf()) << "no leaving during the opening";
    Step(60, kPlayFrame);
    // Which of the three values comes up is not fixed. The test accepts each of them and then
    // holds the label and the final balance to the one granted.
    const int granted = Balance();
    EXPECT_TRUE(granted == 20 || granted == 30 || granted == 50) << granted;
    EXPECT_EQ(Find("Free Gift/Box/Amount")->GetComponent<Text>()->text, std::to_string(granted));
    EXPECT_FALSE(PlayerPrefs::GetString("DAILY_OFFER_TIME").empty());
    EXPECT_EQ(PlayerPrefs::GetInt("FIRST_TIME_OFFER"), 1);

    Tap(Find("Free Gift/Box/Back"));
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(gems->activeSelf());
    EXPECT_EQ(Balance(), granted) << "one opening, one gift";
}

TEST_F(ShopSceneTest, TheCharacterGiftHandsItsRopeToTheShopsSelection) {
    ASSERT_NO_FATAL_FAILURE(ArriveUncovered());
    OpenShop();
    GameObject* gems = ScoreManager::Instance->rubyParent.get();
    int shortRaised = 0;
    PurchaseManager::OnNotEnoughCurrencyBalance.Add(this, [&] { ++shortRaised; });
    // One full visit to the gift panel, run once without coins and once with enough. The gem
    // counter must come back in both, so its checks sit here. A failed ASSERT inside leaves only
    // the lambda.
    auto openAndLeave = [&] {
        Tap(Find("Screens/Shop/Mystery Rope"));
        EXPECT_FALSE(gems->activeSelf());
        Step(30, kPlayFrame);
        Tap(Find("Character Gift/Box/Open"));
        // Leaving is possible only once the opening has played out. Ninety frames are enough for
        // Back to appear, and the next line confirms it before the tap.
        Step(90, kPlayFrame);
        ASSERT_TRUE(Find("Character Gift/Box/Back")->activeSelf());
        Tap(Find("Character Gift/Box/Back"));
        EXPECT_FALSE(Find("Character Gift")->activeSelf());
        EXPECT_TRUE(gems->activeSelf());
    };
    // Short of coins: the not-enough event, nothing bought, and the gem counter back.
    openAndLeave();
    EXPECT_EQ(shortRaised, 1);
    EXPECT_FALSE(StoreManager::IsPurchased("rope3"));

    // Exactly the price of rope3, so the second visit buys it and leaves 0. The handler is still
    // attached, but its count was checked after the first visit only.
    StoreManager::GiveProduct(StoreManager::DEFAULT_VIRTUAL_CURENCY, 300);
    openAndLeave();
    EXPECT_TRUE(StoreManager::IsPurchased("rope3"));
    EXPECT_EQ(Balance(), 0);
    // The rope won is also the stored choice, just as if it had been bought from its cell in the
    // shop.
    EXPECT_EQ(PlayerPrefs::GetString("rope"), "rope3");
    PurchaseManager::OnNotEnoughCurrencyBalance.Remove(this);
}

}  // namespace
