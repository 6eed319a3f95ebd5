// The coins-received handler for each collect location, the grant of coins still in flight when
// the player leaves, and the small members: the orb counter and the pointer-over-buttons test.
#include <gtest/gtest.h>

#include "Controller/Controller.h"
#include "Controller/LevelController.h"
#include "Controller/UIController.h"
#include "Services/Navigation.h"
#include "Services/Shop/StoreManager.h"
#include "Views/UIViews/UIGameOver.h"
#include "platform/Platform.h"
#include "platform/UI/EventSystem.h"
#include "platform/UI/Graphic.h"
#include "support/EngineTest.h"

namespace {

// The tests reset this balance by writing the "VIRTUAL_CURRENCY" preference, but read it through
// the store as the game does.
int Balance() {
    return StoreManager::GetBalance(StoreManager::DEFAULT_VIRTUAL_CURENCY);
}

class UIControllerTest : public EngineTest {
protected:
    // A hub with a level controller that loads nothing, and the UI controller.
    void SetUp() override {
        EngineTest::SetUp();
        auto* hub = GameObject::Create("Hub")->AddComponent<Controller>();
        GameObject* levelObject = GameObject::Create("Level");
        // Inactive, the level controller does not start up and so loads no level; it serves only
        // to hold the pending coin amount.
        levelObject->SetActive(false);
        level = levelObject->AddComponent<LevelController>();
        hub->levelController = level;
        ui = GameObject::Create("UI")->AddComponent<UIController>();
        hub->uiController = ui;
    }
    LevelController* level = nullptr;
    UIController* ui = nullptr;
};

TEST_F(UIControllerTest, DailyOfferEmptiesThePendingAmountContestRefillsItWithTwentyFive) {
    struct Case {
        int location;
        int afterFirst, afterSecond;  // balance after each completion
        int pendingAfterEach;
    };
    // Location 1 pays 40 and empties the pending amount, so the second completion adds nothing.
    // Location 2 pays 40 and leaves 25 pending, so the second adds 25 to make 65. Location 7 pays
    // nothing and leaves the 40 alone.
    const Case cases[] = {{1, 40, 40, 0}, {2, 40, 65, 25}, {7, 0, 0, 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE("location " + std::to_string(c.location));
        // The balance and the pending amount are set afresh for each case, since both would
        // otherwise carry over from the previous one.
        PlayerPrefs::SetInt("VIRTUAL_CURRENCY", 0);
        level->currentCoinGet = 40;
        ui->receivedCoinLocation = static_cast<ReceivedCoinLocation>(c.location);
        ui->OnReceivedCoins();
        EXPECT_EQ(Balance(), c.afterFirst);
        EXPECT_EQ(level->currentCoinGet, c.pendingAfterEach);
        ui->OnReceivedCoins();
        EXPECT_EQ(Balance(), c.afterSecond);
        EXPECT_EQ(level->currentCoinGet, c.pendingAfterEach);
        EXPECT_EQ(static_cast<int>(ui->receivedCoinLocation), c.location) << "kept, not reset";
    }
}

TEST_F(UIControllerTest, CoinsInFlightAreGrantedOnceWhetherThePlayerLeavesFirstOrNot) {
    level->currentCoinGet = 18;
    // Pending coins alone are not enough: this grants only between StartCollect and the completion
    // of that collect.
    ui->GrantCollectInFlight();
    EXPECT_EQ(Balance(), 0) << "no collect was started";

    ui->StartCollect();
    EXPECT_EQ(ui->receivedCoinLocation, ReceivedCoinLocation::GameOver);
    ui->GrantCollectInFlight();
    ui->GrantCollectInFlight();
    EXPECT_EQ(Balance(), 18) << "leaving mid-flight grants the pending coins, once";
    ui->OnReceivedCoins();
    EXPECT_EQ(Balance(), 18) << "the completion that follows grants nothing more";

    // The pending amount is still 18, because a game-over collect does not empty it. A new
    // StartCollect allows one more payment, so the balance goes from 18 to 36.
    ui->StartCollect();
    ui->OnReceivedCoins();
    EXPECT_EQ(Balance(), 36) << "a collect left alone is granted by its completion";
    ui->GrantCollectInFlight();
    EXPECT_EQ(Balance(), 36) << "and not again by leaving afterwards";
}

// Leaving by the boss offer's PLAY pays the pending coins unless a collect of this game over
// paid them or is paying them.
TEST_F(UIControllerTest, LeavingWithoutTheScreenGrantsThePendingCoinsOnceWhateverTheCollectDid) {
    struct Case {
        const char* name;
        bool started, arrived;  // a collect started, and its coins arrived, before leaving
    };
    const Case cases[] = {
        {"NoCollect", false, false}, {"InFlight", true, false}, {"Collected", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerPrefs::SetInt("VIRTUAL_CURRENCY", 0);
        // Whether the coins were paid is remembered by the UI controller, so each case needs a new
        // one, and the hub has to point at it.
        UIController* fresh = GameObject::Create("UI")->AddComponent<UIController>();
        Controller::self->uiController = fresh;
        level->currentCoinGet = 18;
        if (c.started) fresh->StartCollect();
        if (c.arrived) fresh->OnReceivedCoins();
        fresh->GrantPendingCoins();
        fresh->GrantPendingCoins();
        // The 18 arrive by a different route each time: with no collect or one in flight, the
        // first GrantPendingCoins pays; with a finished collect, OnReceivedCoins has already paid
        // and both grants do nothing.
        EXPECT_EQ(Balance(), 18);
        // Only a collect that was started and has not arrived still has a completion to come.
        if (c.started && !c.arrived) fresh->OnReceivedCoins();
        EXPECT_EQ(Balance(), 18) << "a completion afterwards pays nothing more";
    }
}

TEST_F(UIControllerTest, OrbCounterAndPointerOverButtons) {
    ui->orbText = GameObject::Create("Orbs")->AddComponent<Text>();
    // The argument is a change, not a new total: 0 + 3 - 1 leaves 2, and the text follows.
    ui->UpdateOrb(3);
    ui->UpdateOrb(-1);
    EXPECT_EQ(ui->currentOrb, 2);
    EXPECT_EQ(ui->orbText->text, "2");

    EXPECT_FALSE(ui->isPointerOverButtons()) << "no event system";
    auto* events = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    EXPECT_FALSE(ui->isPointerOverButtons()) << "nothing selected";
    GameObject* button = GameObject::Create("Button");
    events->SetSelectedGameObject(button);
    EXPECT_FALSE(ui->isPointerOverButtons());
    // Being selected does not make an object a button here; it also has to be on layer 12.
    button->layer = 12;
    EXPECT_TRUE(ui->isPointerOverButtons());
}

class UIControllerShippedTest : public EngineTest {};

TEST_F(UIControllerShippedTest, AGameOverCollectGrantsThePendingCoinsAndGoesOnToTheNextLevel) {
    ASSERT_TRUE(Engine::LoadFirstScene());
    Step(5, 0.02f);
    // The Ref turns false once the hub is destroyed, which is how the reload is detected below.
    // The plain ui pointer gives no such sign and must not be used after the frames that reload
    // the scene.
    Ref<Controller> hub = Controller::self;
    UIController* ui = hub->uiController.get();
    hub->levelController->currentCoinGet = 23;
    // Set so that its clearing can be observed; on a normal level the check below would hold
    // without anything having been done.
    LevelController::isBossLevel = true;
    ui->ShowGameOver();
    EXPECT_FALSE(ui->gamePlay->activeSelf());
    EXPECT_TRUE(ui->gameOver->activeSelf());
    ui->receivedCoinLocation = ReceivedCoinLocation::GameOver;
    ui->OnReceivedCoins();
    EXPECT_EQ(Balance(), 23);
    // The pending amount stays at 23 after paying, so the unchanged balance after the reload also
    // shows that it is not paid a second time on the way out.
    EXPECT_EQ(hub->levelController->currentCoinGet, 23);
    EXPECT_FALSE(LevelController::isBossLevel) << "the game-over screen's way on clears the kind";
    EXPECT_TRUE(Navigation::Instance->isLoading);
    // Sixty frames of 0.02 s make 1.2 s, enough for the fade to cover the screen and for the new
    // scene to bring in its level.
    Step(60, 0.02f);
    EXPECT_FALSE(hub) << "the main scene reloaded";
    ASSERT_TRUE(Controller::self);
    EXPECT_TRUE(Controller::self->levelController->currentLevelView);
    EXPECT_EQ(Balance(), 23);
}

}  // namespace
