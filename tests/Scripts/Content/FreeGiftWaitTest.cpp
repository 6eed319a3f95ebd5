// The free gifts of the shipped main scene, taken with the pointer: the menu's gift button and the
// shop's FREE GIFT panel share one wait; a gift is given the first time and then 6 hours after the
// last one taken, and in between both buttons are dimmed, show the time left and give nothing.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Controller/Controller.h"
#include "Controller/UIController.h"
#include "Services/IncentivePopUp.h"
#include "Services/Shop/StoreManager.h"
#include "Views/UIViews/UIVideoOffer.h"
#include "platform/Platform.h"
#include "platform/Prefs/PlayerPrefs.h"
#include "platform/UI/Canvas.h"
#include "platform/UI/Graphic.h"
#include "support/ShippedSceneTest.h"

namespace {

using test_support::kPlayFrame;

const DateTime kFirstDay(2026, 12, 18, 7, 5, 9);

int Balance() {
    return StoreManager::GetBalance(StoreManager::DEFAULT_VIRTUAL_CURENCY);
}

class FreeGiftWaitTest : public ShippedSceneTest {
protected:
    // The player comes back to the game at `now` (the run before it saved its progress).
    void ComeBackAt(DateTime now, bool restart = true) {
        if (restart) Restart();
        Clock::SetFixed(now);
        ASSERT_NO_FATAL_FAILURE(ArriveUncovered());
    }
    GameObject* Find(const std::string& path) {
        GameObject* found = FindInScene(path);
        if (!found) ADD_FAILURE() << path;
        return found;
    }
    GameObject* MenuGift() { return Find("Menu/Free Gift"); }
    GameObject* ShopGift() { return Find("Screens/Shop/Free Gift"); }
    void TapShown(GameObject* element) {
        ASSERT_NE(element, nullptr);
        ASSERT_TRUE(element->activeInHierarchy()) << element->name();
        Tap(element);
    }

    // One round on the menu: the gift button, then OK on the reward box when it came up.
    void MenuRound() {
        ASSERT_NO_FATAL_FAILURE(TapShown(MenuGift()));
        if (StepUntil([] { return IncentivePopUp::Instance->isOpen; }, 30)) {
            ASSERT_NO_FATAL_FAILURE(TapShown(Find("Incentive Pop Up/Canvas/Reward Box/OK")));
        }
        Step(30, kPlayFrame);
    }
    // One round in the shop: SHOP on the menu, FREE GIFT, the box when the panel came up, CLOSE,
    // and the shop's own close.
    void ShopRound() {
        ASSERT_NO_FATAL_FAILURE(TapShown(Find("Menu/Shop")));
        Step(3, kPlayFrame);
        ASSERT_NO_FATAL_FAILURE(TapShown(ShopGift()));
        GameObject* panel = Find("Free Gift");
        if (panel->activeSelf()) {
            Step(30, kPlayFrame);
            ASSERT_NO_FATAL_FAILURE(TapShown(Find("Free Gift/Box/Holder/Gift Box")));
            Step(70, kPlayFrame);
            ASSERT_NO_FATAL_FAILURE(TapShown(Find("Free Gift/Box/Back")));
        }
        ASSERT_FALSE(panel->activeSelf());
        // The shop's close reloads the main scene; the next level arrives under the menu.
        ASSERT_NO_FATAL_FAILURE(TapShown(Find("Screens/Shop/Close")));
        ASSERT_TRUE(NextLevelArrives());
        ASSERT_TRUE(test_support::FadeCoverGoes(stepper()));
    }

    // What the player sees on a gift button: pressable and bright, or dimmed with a time.
    struct Look {
        bool pressable;
        float alpha;
        std::string timeLeft;  // "" while the timer is hidden
    };
    Look LookOf(GameObject* button) {
        auto* group = button->GetComponent<CanvasGroup>();
        EXPECT_NE(group, nullptr) << button->name();
        Transform* timer = button->transform()->Find("Timer");
        EXPECT_NE(timer, nullptr) << button->name();
        if (!group || !timer) return {};
        Transform* time = timer->Find("Time");
        return {CanvasGroup::AllowsInteraction(button), CanvasGroup::EffectiveAlpha(button),
                timer->gameObject()->activeSelf() && time ? time->GetComponent<Text>()->text : ""};
    }
};

TEST_F(FreeGiftWaitTest, ThreeGiftRoundsFromAFreshDataFolderGiveOneGift) {
    for (const bool shop : {false, true}) {
        SCOPED_TRACE(shop ? "shop" : "menu");
        const auto playRound = [&] { shop ? ShopRound() : MenuRound(); };
        std::filesystem::remove(dataDir / "prefs.json");
        ASSERT_NO_FATAL_FAILURE(ComeBackAt(kFirstDay));
        ASSERT_EQ(Balance(), 0);
        ASSERT_NO_FATAL_FAILURE(playRound());
        const int gift = Balance();
        EXPECT_GT(gift, 0) << "the first gift is due at once";
        for (int round = 2; round <= 3; ++round) {
            ASSERT_NO_FATAL_FAILURE(playRound());
            EXPECT_EQ(Balance(), gift) << "round " << round;
        }
        // Nor does a later run give one before its time.
        ASSERT_NO_FATAL_FAILURE(ComeBackAt(kFirstDay + TimeSpan::FromParts(0, 1, 0, 0)));
        ASSERT_NO_FATAL_FAILURE(playRound());
        EXPECT_EQ(Balance(), gift);
        EXPECT_EQ(PlayerPrefs::GetString("DAILY_OFFER_TIME"), "2026_12_18_7_5_9")
            << "refused rounds leave the moment of the gift alone";
    }
}

TEST_F(FreeGiftWaitTest, BothButtonsShowTheTimeLeftUntilTheGiftComesBackSixHoursLater) {
    ASSERT_NO_FATAL_FAILURE(ComeBackAt(kFirstDay, false));
    Look fresh = LookOf(MenuGift());
    EXPECT_TRUE(fresh.pressable);
    EXPECT_FLOAT_EQ(fresh.alpha, 1);
    EXPECT_EQ(fresh.timeLeft, "");

    ASSERT_NO_FATAL_FAILURE(MenuRound());
    ASSERT_EQ(Balance(), 50);
    Look taken = LookOf(MenuGift());
    EXPECT_FALSE(taken.pressable);
    EXPECT_LT(taken.alpha, 1);
    EXPECT_EQ(taken.timeLeft, "6:00:00");

    // The shop's FREE GIFT waits for the same gift, its label giving way to the time.
    const struct {
        TimeSpan after;
        const char* left;
    } waits[] = {{TimeSpan::FromParts(0, 0, 20, 30), "5:39:30"},
                 {TimeSpan::FromParts(0, 5, 59, 0), "0:01:00"},
                 {TimeSpan::FromParts(0, 5, 59, 59) + TimeSpan(1), "0:00:01"}};
    for (const auto& wait : waits) {
        SCOPED_TRACE(wait.left);
        ASSERT_NO_FATAL_FAILURE(ComeBackAt(kFirstDay + wait.after));
        EXPECT_EQ(LookOf(MenuGift()).timeLeft, wait.left);
        ASSERT_NO_FATAL_FAILURE(TapShown(Find("Menu/Shop")));
        Step(3, kPlayFrame);
        const Look shop = LookOf(ShopGift());
        EXPECT_FALSE(shop.pressable);
        EXPECT_EQ(shop.timeLeft, wait.left);
        EXPECT_FALSE(Find("Screens/Shop/Free Gift/Label")->activeSelf());
    }

    ASSERT_NO_FATAL_FAILURE(ComeBackAt(kFirstDay + TimeSpan::FromParts(0, 6, 0, 0)));
    const Look due = LookOf(MenuGift());
    EXPECT_TRUE(due.pressable);
    EXPECT_FLOAT_EQ(due.alpha, 1);
    EXPECT_EQ(due.timeLeft, "");
    ASSERT_NO_FATAL_FAILURE(MenuRound());
    EXPECT_EQ(Balance(), 100) << "the second gift, six hours after the first";
    EXPECT_EQ(LookOf(MenuGift()).timeLeft, "6:00:00");
}

TEST_F(FreeGiftWaitTest, AClockSetBackWaitsNoLongerThanSixHours) {
    ASSERT_NO_FATAL_FAILURE(ComeBackAt(kFirstDay, false));
    ASSERT_NO_FATAL_FAILURE(MenuRound());
    // The player turns the clock back a week: the moment of the gift lies in the future.
    ASSERT_NO_FATAL_FAILURE(ComeBackAt(kFirstDay - TimeSpan::FromParts(7, 0, 0, 0)));
    EXPECT_EQ(LookOf(MenuGift()).timeLeft, "6:00:00");
    ASSERT_NO_FATAL_FAILURE(
        ComeBackAt(kFirstDay - TimeSpan::FromParts(7, 0, 0, 0) + TimeSpan::FromParts(0, 6, 0, 0)));
    ASSERT_NO_FATAL_FAILURE(MenuRound());
    EXPECT_EQ(Balance(), 100);
}

// The shop's video offer pays for a gift with a watched video: the same panel opens, but the box
// it opens neither takes the free gift nor restarts its wait.
TEST_F(FreeGiftWaitTest, AGiftPaidByAVideoLeavesTheFreeGiftsWaitAlone) {
    const auto videoGift = [this] {
        ASSERT_NO_FATAL_FAILURE(TapShown(Find("Menu/Shop")));
        Step(3, kPlayFrame);
        // What the offer's watched video does (its binding in the scene): the reward box.
        FindObjectOfType<UIVideoOffer>()->onVideoFinished.Invoke();
        Step(30, kPlayFrame);
        ASSERT_NO_FATAL_FAILURE(TapShown(Find("Incentive Pop Up/Canvas/Reward Box/OK")));
        Step(30, kPlayFrame);
        ASSERT_NO_FATAL_FAILURE(TapShown(Find("Screens/Shop/Close")));
        ASSERT_TRUE(NextLevelArrives());
        ASSERT_TRUE(test_support::FadeCoverGoes(stepper()));
    };
    ASSERT_NO_FATAL_FAILURE(ComeBackAt(kFirstDay, false));
    ASSERT_NO_FATAL_FAILURE(videoGift());
    const int paid = Balance();
    EXPECT_GT(paid, 0);
    EXPECT_TRUE(LookOf(MenuGift()).pressable) << "the first free gift is still there";
    ASSERT_NO_FATAL_FAILURE(MenuRound());
    EXPECT_EQ(Balance(), paid + 50);

    ASSERT_NO_FATAL_FAILURE(ComeBackAt(kFirstDay + TimeSpan::FromParts(0, 2, 0, 0)));
    ASSERT_NO_FATAL_FAILURE(videoGift());
    EXPECT_GT(Balance(), paid + 50);
    EXPECT_EQ(LookOf(MenuGift()).timeLeft, "4:00:00") << "the wait goes on where it was";
}

}  // namespace
