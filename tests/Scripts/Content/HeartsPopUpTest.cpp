// The hearts pop-up, opened with the player's taps: with the hearts full it says so in words of
// its own; with one on its way it says when.
#include <gtest/gtest.h>

#include <string>

#include "Controller/CurrencyController.h"
#include "platform/Core/Transform.h"
#include "platform/Prefs/PlayerPrefs.h"
#include "platform/UI/Graphic.h"
#include "support/ShippedSceneTest.h"

namespace {

using test_support::kPlayFrame;

// One row of the table: the heart count stored before play, then the caption and the timer's
// visibility expected from it.
struct HeartsCase {
    int hearts;
    const char* caption;
    bool timerShown;
};

class HeartsPopUpTest : public ShippedSceneTest, public ::testing::WithParamInterface<HeartsCase> {
protected:
    // Takes a path relative to the challenge screen, which must already exist; a path that leads
    // nowhere gives null.
    static GameObject* Under(const std::string& path) {
        Transform* t = FindGameObject("Challenge Screen")->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }
};

TEST_P(HeartsPopUpTest, SaysWhatTheHeartsAreDoing) {
    const HeartsCase c = GetParam();
    PlayerPrefs::SetInt(CurrencyController::HEARTS, c.hearts);
    // A fatal failure inside a helper ends only that helper; the macro ends the test too, before
    // any tap.
    ASSERT_NO_FATAL_FAILURE(ArriveUncovered());
    Tap(FindGameObject("Menu")->transform()->Find("Challenges")->gameObject());
    Step(30, kPlayFrame);
    Tap(Under("Hearts/More"));
    Step(30, kPlayFrame);
    ASSERT_TRUE(Under("Hearts Pop Up")->activeInHierarchy());
    GameObject* caption = Under("Hearts Pop Up/Box/Caption");
    GameObject* timer = Under("Hearts Pop Up/Box/Timer");
    EXPECT_EQ(caption->GetComponent<Text>()->text, c.caption);
    EXPECT_EQ(timer->activeInHierarchy(), c.timerShown);
    // The text is checked even while the timer is hidden: with 5 hearts timerShown is false, so it
    // must read "MAX"; with 3 it may read anything else.
    EXPECT_EQ(timer->GetComponent<Text>()->text == "MAX", !c.timerShown)
        << "the timer itself still reads as the countdown does";
}

INSTANTIATE_TEST_SUITE_P(Hearts, HeartsPopUpTest,
                         ::testing::Values(HeartsCase{5, "HEARTS FULL", false},
                                           HeartsCase{3, "NEXT HEART IN", true}));

}  // namespace
