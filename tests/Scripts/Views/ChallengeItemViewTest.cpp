// A challenge card's state from the stored keys (the level lock first, then a stored result, then
// the purchase), its unlock paid once, and the screen's badge and heart count.
#include <gtest/gtest.h>

#include <optional>

#include "Controller/Controller.h"
#include "Controller/CurrencyController.h"
#include "Controller/LevelController.h"
#include "Views/ChallengeItemView.h"
#include "Views/ChallengeUIView.h"
#include "platform/Platform.h"
#include "platform/UI/Graphic.h"
#include "support/ChallengeCards.h"
#include "support/EngineTest.h"

namespace {

using test_support::CardState;

// A card with its five state objects and labels, built inactive so that a test stores the keys
// first and then enables it, as the screen's opening does.
ChallengeItemView* MakeCard(int index, int requirement, int price, int reward) {
    // The index goes into the name only to tell cards apart; nothing here looks a card up by it.
    GameObject* root = GameObject::Create("Card " + std::to_string(index));
    root->SetActive(false);
    auto* card = root->AddComponent<ChallengeItemView>();
    card->index = index;
    card->minLevelRequirment = requirement;
    card->unlockAmount = price;
    card->reward = reward;
    // Each state object and label gets its own child under the card, so a label's text can be read
    // whichever state is showing. The lambda copies the root pointer, and the scene owns the
    // created objects.
    auto child = [root](const char* name) {
        GameObject* g = GameObject::Create(name);
        g->transform()->SetParent(root->transform());
        return g;
    };
    // None of the five state objects is switched off here, so a state seen after enabling comes
    // from the card's own choice and not from this setup.
    card->unlocked = child("Unlocked");
    card->locked = child("Locked");
    card->retry = child("Retry");
    card->success = child("Success");
    card->readyUnlock = child("Ready Unlock");
    card->unlockAmountText = child("Price")->AddComponent<Text>();
    card->levelRequirmentText = child("Requirement")->AddComponent<Text>();
    card->indexText = child("Number")->AddComponent<Text>();
    card->successMessageText = child("Moves")->AddComponent<Text>();
    // Two reward labels let a test see that the amount reaches the whole list and not just its
    // first entry.
    card->rewardTexts = {child("Reward A")->AddComponent<Text>(),
                         child("Reward B")->AddComponent<Text>()};
    return card;
}

class ChallengeItemViewTest : public EngineTest {};

// Each row stores one mix of keys, builds a fresh card and enables it. Rows that satisfy several
// conditions at once prove the order: level 3 with a result and a purchase still reads Locked, and
// level 4 with a result reads Success whether or not the card was bought.
TEST_F(ChallengeItemViewTest, TheLevelLockWinsThenAStoredResultThenThePurchase) {
    // An empty info means the key is not stored at all, which is a different case from a stored 0:
    // for a bought card at level 4, the first shows Unlocked and the second shows no state object.
    struct Case {
        int level;
        std::optional<int> info;
        bool bought;
        std::string shown, text;  // text: the requirement, the price or the moves left
    };
    // The requirement is 5 throughout. At level 3, 3 + 1 = 4 is below 5 and the card is locked; at
    // level 4 the sum is 5 and the later checks decide.
    const Case cases[] = {
        {4, {}, false, "Ready Unlock", "70"},  // 4 + 1 is not below 5
        {3, {}, false, "Locked", "Reach \nLevel 5"},
        {3, 1, true, "Locked", "Reach \nLevel 5"},
        {4, {}, true, "Unlocked", ""},
        {4, 1, false, "Success", "3 moves left"},
        {4, 1, true, "Success", "3 moves left"},
        {4, -1, true, "Retry", ""},
        {4, 0, true, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " " + (c.info ? std::to_string(*c.info) : "none") +
                     (c.bought ? " bought" : ""));
        // A leftover key from the row before would change the outcome, because an absent key is
        // itself a case.
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetInt("Level", c.level);
        if (c.info) PlayerPrefs::SetInt("challengeInfo2", *c.info);
        // The moves left are stored in all rows, even those without a result, so a lone result
        // count must not turn a card into Success.
        PlayerPrefs::SetInt("challengeResultInfo2", 3);
        if (c.bought) PlayerPrefs::SetInt("challengeInfoUnlocked2", 1);
        // Index 2 has to match the digit at the end of the keys above. The other arguments are
        // requirement 5, price 70 and reward 90, the numbers expected in the labels.
        ChallengeItemView* card = MakeCard(2, 5, 70, 90);
        card->gameObject()->SetActive(true);
        EXPECT_EQ(CardState(*card), c.shown);
        // Picks the label that belongs to the expected state. States without a text of their own
        // compare an empty string with the row's empty text.
        const std::string text = c.shown == "Locked"         ? card->levelRequirmentText->text
                                 : c.shown == "Ready Unlock" ? card->unlockAmountText->text
                                 : c.shown == "Success"      ? card->successMessageText->text
                                                             : "";
        EXPECT_EQ(text, c.text);
        // The number shown is one above the zero-based index, 2 giving "3", and it is written in
        // all states, as is the reward.
        EXPECT_EQ(card->indexText->text, "3");
        for (const Ref<Text>& label : card->rewardTexts) EXPECT_EQ(label->text, "90");
    }
}

// With 100 coins and a price of 70 the first call leaves 30 and stores the purchase key. The card
// must switch to Unlocked straight away, without being disabled and enabled again.
TEST_F(ChallengeItemViewTest, AnUnlockIsPaidOnceAndDoesNotStartTheChallenge) {
    PlayerPrefs::SetInt("Level", 4);
    PlayerPrefs::SetInt("VIRTUAL_CURRENCY", 100);
    ChallengeItemView* card = MakeCard(1, 2, 70, 90);
    card->gameObject()->SetActive(true);
    card->UnlockAndPlay();
    EXPECT_EQ(PlayerPrefs::GetInt("VIRTUAL_CURRENCY"), 30);
    EXPECT_EQ(PlayerPrefs::GetInt("challengeInfoUnlocked1"), 1);
    EXPECT_EQ(CardState(*card), "Unlocked");
    card->UnlockAndPlay();
    EXPECT_EQ(PlayerPrefs::GetInt("VIRTUAL_CURRENCY"), 30) << "bought already: nothing taken";
    EXPECT_FALSE(LevelController::isChallengeLevel);

    // A price of 31 against the remaining 30 coins is the smallest one that must be refused. Level
    // 4 meets requirement 2, so money is the sole obstacle.
    ChallengeItemView* dear = MakeCard(3, 2, 31, 90);
    dear->gameObject()->SetActive(true);
    dear->UnlockAndPlay();  // no message box in this scene: only the refusal
    EXPECT_EQ(PlayerPrefs::GetInt("VIRTUAL_CURRENCY"), 30);
    // A refusal leaves all three untouched: the balance, the purchase key and the state on show.
    EXPECT_FALSE(PlayerPrefs::HasKey("challengeInfoUnlocked3"));
    EXPECT_EQ(CardState(*dear), "Ready Unlock");
}

// The badge depends on which reachable cards have been seen. With requirements 3 and 6 the first
// card comes in reach at level 2 (2 + 1 = 3) and the second at level 5 (5 + 1 = 6), so the levels
// 1, 2 and 5 step across both borders.
TEST_F(ChallengeItemViewTest, TheBadgeShowsForAReachableCardNeverOnScreen) {
    GameObject* screenObject = GameObject::Create("Challenges");
    screenObject->SetActive(false);
    auto* screen = screenObject->AddComponent<ChallengeUIView>();
    screen->notification = GameObject::Create("Badge");
    // These cards are neither enabled nor placed under the screen, so the badge has to be worked
    // out from their fields and the stored keys, not from a state they show.
    screen->challengeItemViews = {MakeCard(0, 3, 10, 10), MakeCard(1, 6, 10, 10)};

    PlayerPrefs::SetInt("Level", 1);
    screen->CheckToShowNotification();
    EXPECT_FALSE(screen->notification->activeSelf()) << "nothing reachable yet";
    PlayerPrefs::SetInt("Level", 2);
    screen->CheckToShowNotification();
    EXPECT_TRUE(screen->notification->activeSelf()) << "a win made the first card reachable";
    // Enabling the screen is what marks the reachable cards as seen. At level 2 this stores the
    // key of card 0 alone, which leaves card 1 able to raise the badge later.
    screenObject->SetActive(true);
    EXPECT_FALSE(screen->notification->activeSelf()) << "opening the screen hides it";
    EXPECT_TRUE(PlayerPrefs::HasKey("challengeSeen0"));
    EXPECT_FALSE(PlayerPrefs::HasKey("challengeSeen1")) << "only reachable cards count as seen";
    screenObject->SetActive(false);
    screen->CheckToShowNotification();
    EXPECT_FALSE(screen->notification->activeSelf()) << "and it stays hidden";
    PlayerPrefs::SetInt("Level", 5);
    screen->CheckToShowNotification();
    EXPECT_TRUE(screen->notification->activeSelf()) << "until the next card comes in reach";
}

// Follows one heart count through open, closed and destroyed. The labels must change while the
// screen is enabled and keep their last text afterwards, although the hearts themselves go on
// falling.
TEST_F(ChallengeItemViewTest, TheHeartsShowOnlyWhileTheScreenIsOpen) {
    auto* hub = GameObject::Create("Hub")->AddComponent<Controller>();
    auto* hearts = GameObject::Create("Hearts")->AddComponent<CurrencyController>();
    // The hub must know the currency controller before the screen is enabled further down.
    hub->currencyController = hearts;
    Step();  // the first run's five hearts
    GameObject* screenObject = GameObject::Create("Challenges");
    screenObject->SetActive(false);
    auto* screen = screenObject->AddComponent<ChallengeUIView>();
    screen->totalHearts = GameObject::Create("Count")->AddComponent<Text>();
    screen->popUptotalHearts = GameObject::Create("Pop-up Count")->AddComponent<Text>();
    screen->timer = GameObject::Create("Timer")->AddComponent<Text>();

    screenObject->SetActive(true);
    Step();
    EXPECT_EQ(screen->totalHearts->text, "5");
    EXPECT_EQ(screen->timer->text, "MAX");
    hearts->DecreaseHeart();
    Step();
    EXPECT_EQ(screen->totalHearts->text, "4");
    EXPECT_EQ(screen->popUptotalHearts->text, "4");
    EXPECT_NE(screen->timer->text, "MAX") << "counting down to the next heart";

    screenObject->SetActive(false);
    // The count falls from 4 to 3 here, so an unchanged "4" shows that the label was not written.
    hearts->DecreaseHeart();
    EXPECT_EQ(screen->totalHearts->text, "4") << "closed: no longer listening";
    // The step gives the destruction a frame to take effect before the hearts change again.
    Destroy(screenObject);
    Step();
    hearts->DecreaseHeart();  // a destroyed screen gets nothing
    // Three decreases from five leave 2, so the last one was carried through after the screen had
    // gone.
    EXPECT_EQ(PlayerPrefs::GetInt("hearts"), 2);
}

}  // namespace
