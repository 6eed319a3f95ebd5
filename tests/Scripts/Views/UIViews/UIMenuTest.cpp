// The level header: its layout for each kind of level, the countdown that ticks every second
// plus one frame and loses by Timeout, the moves text, and the time format.
#include <gtest/gtest.h>

#include "Controller/GameController.h"
#include "Controller/LevelController.h"
#include "Controller/RopeController.h"
#include "Global/GlobalData.h"
#include "Scripts/Controller/LevelScenario.h"
#include "Views/LevelView.h"
#include "Views/UIViews/UIMenu.h"
#include "platform/Prefs/PlayerPrefs.h"
#include "platform/UI/Graphic.h"

namespace {

// Checks the level header, from its time format to its layout and countdown, on a small scene
// whose Menu object is replaced by one with every part. The level flags and the stored boss index
// go in before the scene loads, since the header is laid out during the load. After that the tests
// change the level's time or moves, step frames of 0.125 s, and read the texts, the active parts
// and the game-over state.
TEST(UIMenuTimeTest, TotalMinutesAndTwoDigitSeconds) {
    // Minutes are not folded into hours: 3661 s is 61 * 60 + 1, so "61:01". A negative time reads
    // as zero.
    const std::pair<int, const char*> cases[] = {{0, "0:00"},     {2, "0:02"},  {59, "0:59"},
                                                 {60, "1:00"},    {65, "1:05"}, {600, "10:00"},
                                                 {3661, "61:01"}, {-5, "0:00"}, {7325, "122:05"}};
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(UIMenu::FormatTime(seconds), text) << seconds;
}

// The tiny main scene of the level tests with a header that has every part.
class UIMenuTest : public LevelScenario {
protected:
    // The base SetUp runs first, as its scene data is what gets edited. The restart comes after
    // the file is written, so the application starts with the new scene.
    void SetUp() override {
        LevelScenario::SetUp();
        nlohmann::json scene = MainSceneData();
        // Taken by reference, so that the assignment replaces the Menu inside the scene document
        // and not in a copy.
        for (auto& object : scene["objects"])
            if (object["name"] == "Menu")
                object = nlohmann::json::parse(R"({
                "name": "Menu", "components": [{"type": "UIMenu", "normalLevelInfo": "normal",
                    "bossLevelInfo": "boss", "bossLevelText": "title", "bossMoves": "moves",
                    "bossTime": "time", "bossTimeObject": "timeObject", "cancel": "cancel",
                    "restart": "restart"}],
                "children": [
                    {"name": "Normal", "id": "normal"},
                    {"name": "Boss", "id": "boss", "active": false, "children": [
                        {"name": "Title", "id": "title", "components": [{"type": "Text", "text": "-"}]},
                        {"name": "Moves", "id": "moves", "components": [{"type": "Text"}]},
                        {"name": "Time Object", "id": "timeObject", "active": false, "children": [
                            {"name": "Time", "id": "time", "components": [{"type": "Text"}]}]}]},
                    {"name": "Cancel", "id": "cancel"},
                    {"name": "Restart", "id": "restart"}]})");
        WriteAsset("Scenes/Main.json", scene.dump());
        Restart();
    }
    // The level arrives, and its stand-in ropes (no particles) stay in play: the tangle pass that
    // would free them is switched off.
    void Arrive() {
        // Loading comes first, because the rope controller switched off next belongs to the loaded
        // scene.
        LoadMainAndLevel();
        RopeController::instance->setEnabled(false);
    }
    static UIMenu& Header() { return *UIMenu::Instance; }
    // Joins the names of the active parts in a fixed order, info blocks before buttons, so a
    // layout compares as one string such as "Boss Cancel".
    static std::string Shown() {
        std::string shown;
        for (const auto& g :
             {Header().normalLevelInfo, Header().bossLevelInfo, Header().cancel, Header().restart})
            if (g->activeSelf()) shown += (shown.empty() ? "" : " ") + g->name();
        return shown;
    }
};

// The boss index starts at 0, so 2 gives "BOSS LEVEL 3". With both flags set the boss title wins
// and the challenge index goes unused. A normal level leaves the title at the "-" written in the
// scene.
TEST_F(UIMenuTest, LaysOutTheHeaderForEachKindOfLevel) {
    struct Case {
        bool boss, challenge;
        int bossIndex, challengeIndex;
        const char* shown;
        const char* title;
    };
    const Case cases[] = {{true, false, 2, 0, "Boss Cancel", "BOSS LEVEL 3"},
                          {false, true, 0, 0, "Boss Cancel", "Challenge 1"},
                          {true, true, 0, 1, "Boss Cancel", "BOSS LEVEL 1"},
                          {false, false, 0, 0, "Normal Restart", "-"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        LevelController::isBossLevel = c.boss;
        LevelController::isChallengeLevel = c.challenge;
        LevelController::challengeLevelIndex = c.challengeIndex;
        PlayerPrefs::SetInt("BossLevel", c.bossIndex);
        LoadMainAndLevel();
        EXPECT_EQ(Shown(), c.shown);
        EXPECT_EQ(Header().bossLevelText->text, c.title);
        Step(3);
        if (!c.boss && !c.challenge) {
            EXPECT_EQ(Header().bossMoves->text, "") << "normal levels count neither time nor moves";
            EXPECT_EQ(levelController().timeLeft, 90);
        }
    }
}

TEST_F(UIMenuTest, CountsDownEverySecondPlusAFrameLosesByTimeoutAndGoesOnAfterARevive) {
    LevelController::isChallengeLevel = true;
    Arrive();
    LevelController& level = levelController();
    level.timeLeft = 3;
    // Drops the time gathered while the level arrived; otherwise the first tick would come before
    // the ninth frame.
    Header().dtTime = 0;
    GameObject* timeObject = Header().bossTimeObject.get();
    const char* ticks[] = {"0:02", "0:01", "0:00"};
    for (int tick = 0; tick < 3; ++tick) {
        SCOPED_TRACE(tick);
        // Each tick takes 8 frames of 0.125 s and one more, so the three ticks end on frames 9, 18
        // and 27.
        Step(8);  // 1 s of frames gathers the second; the next frame takes it
        EXPECT_EQ(level.timeLeft, 3 - tick);
        EXPECT_EQ(timeObject->activeSelf(), tick > 0) << "shown from the first tick on";
        Step(1);
        EXPECT_EQ(level.timeLeft, 2 - tick);
        EXPECT_EQ(Header().bossTime->text, ticks[tick]);
        EXPECT_TRUE(timeObject->activeSelf());
        // The game is lost in the very frame that brings the time to 0, not a tick later.
        EXPECT_EQ(GlobalData::isGameOver, tick == 2);
    }
    EXPECT_FALSE(level.win);
    EXPECT_EQ(level.failReason, LevelFailReason::Timeout);
    // 20 frames would be enough for two more ticks, so an unchanged 0 shows the countdown has
    // stopped and never goes negative.
    Step(20);
    EXPECT_EQ(level.timeLeft, 0) << "the countdown stands still while the game is over";

    Controller::self->gameController->DoRevive();
    // The revive lifts the time from 0 to 60, and nine frames take one tick off it.
    Step(9);
    EXPECT_EQ(level.timeLeft, 59) << "60 more seconds, and on it goes";
    EXPECT_EQ(Header().bossTime->text, "0:59");
    EXPECT_FALSE(GlobalData::isGameOver);
}

TEST_F(UIMenuTest, WithoutATimeBudgetOnlyTheMovesAreShownAndFollowTheCount) {
    LevelController::isBossLevel = true;
    Arrive();
    LevelController& level = levelController();
    // A time of 0 on the level view means no time limit. It is set after the arrival because the
    // view exists only from then on.
    level.currentLevelView->time = 0;
    const int before = level.timeLeft;
    // Long enough for two ticks, had the countdown been running.
    Step(20);
    EXPECT_EQ(level.timeLeft, before);
    EXPECT_FALSE(Header().bossTimeObject->activeSelf());
    EXPECT_EQ(Header().bossMoves->text, "12 MOVES");
    level.movesLeft = 7;
    // One frame is enough: the header picks up the new count without being told of the change.
    Step();
    EXPECT_EQ(Header().bossMoves->text, "7 MOVES");
    EXPECT_FALSE(GlobalData::isGameOver);
}

}  // namespace
