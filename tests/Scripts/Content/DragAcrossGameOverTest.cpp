// A pin held while a shipped boss or challenge level ends, played with the pointer through the
// touch camera: the countdown running out mid-drag, and a press during the last move's settle.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "Controller/Controller.h"
#include "Controller/LevelController.h"
#include "Controller/PlayerController.h"
#include "Controller/UIController.h"
#include "Global/GlobalData.h"
#include "Services/AdService/AdService.h"
#include "Views/CirclePointView.h"
#include "Views/LevelView.h"
#include "Views/PinView.h"
#include "Views/RopeView.h"
#include "Views/UIViews/UIMenu.h"
#include "platform/Core/Transform.h"
#include "platform/Input/Input.h"
#include "platform/Prefs/PlayerPrefs.h"
#include "platform/UI/Graphic.h"
#include "support/RewardedVideo.h"
#include "support/ShippedSceneTest.h"

namespace {

using test_support::kPlayFrame;
using test_support::TouchScreenPoint;

class DragAcrossGameOverTest : public ShippedSceneTest {
protected:
    static LevelController& Level() { return *Controller::self->levelController; }
    static PlayerController& Player() { return *Controller::self->playerController; }
    static bool GameOverShown() {
        return Controller::self && Controller::self->uiController->gameOver->activeInHierarchy();
    }
    static GameObject* OnScreen(const std::string& path) {
        Transform* t = Controller::self->uiController->gameOver->transform()->Find(path);
        EXPECT_NE(t, nullptr) << path;
        return t ? t->gameObject() : nullptr;
    }
    // The pin of a solution's move ("Pin A" of rope "r3" is "Rope 3/Pin A").
    static GameObject* PinOfMove(const nlohmann::json& move) {
        GameObject* rope = FindGameObject("Rope " + move["rope"].get<std::string>().substr(1));
        Transform* pin = rope ? rope->transform()->Find(move["pin"].get<std::string>()) : nullptr;
        return pin ? pin->gameObject() : nullptr;
    }
    // Presses on the pin and drags it over the slot in 30 frames, then holds there until the pin
    // has caught up with the pointer; the pointer stays down.
    void PressAndDragOver(GameObject* pin, GameObject* slot) {
        const Vector3 from = pin->transform()->position();
        to_ = slot->transform()->position();
        InputQueue::PointerDown(0, TouchScreenPoint(from));
        Step(1, kPlayFrame);
        for (int i = 1; i <= 30; ++i) {
            InputQueue::PointerMove(
                TouchScreenPoint(Vector3::Lerp(from, to_, static_cast<float>(i) / 30)));
            Step(1, kPlayFrame);
        }
        Step(60, kPlayFrame);
    }
    void LiftPointer() {
        InputQueue::PointerUp(0, TouchScreenPoint(to_));
        Step(1, kPlayFrame);
    }

private:
    Vector3 to_;
};

// The challenge's countdown runs out while the player holds a pin over another slot. The pin
// settles there before the game-over screen shows and nothing stays held; the finger lifts over
// the screen, ADD TIME revives the level through a rewarded video, and the rest of the recorded
// solution wins it.
TEST_F(DragAcrossGameOverTest, ACountdownEndingMidDragThenAReviveLeavesTheLevelWinnable) {
    LevelController::isChallengeLevel = true;
    LevelController::challengeLevelIndex = 0;
    LevelController::challengeBossLevelCoinGetAmount = 75;
    ASSERT_NO_FATAL_FAILURE(Arrive());
    ASSERT_EQ(LevelName(), "Level Challenge 0");
    const nlohmann::json solution = test_support::LevelSolutions()["Level Challenge 0"];
    ASSERT_GE(solution.size(), 2u);
    GameObject* pin = PinOfMove(solution[0]);
    GameObject* slot = test_support::SlotObject(solution[0]["to"].get<std::string>());
    ASSERT_TRUE(pin && slot);
    RopeView* rope = pin->GetComponent<PinView>()->ropeView.get();

    PressAndDragOver(pin, slot);
    ASSERT_TRUE(rope->dragging);
    ASSERT_EQ(pin->GetComponent<PinView>()->circlePointView.TryGet(),
              slot->GetComponent<CirclePointView>())
        << "the pin is over the slot it would drop into";
    // One move left, so a drop counted as a move would turn the time-out into out of moves.
    Level().movesLeft = 1;
    Level().timeLeft = 1;
    ASSERT_TRUE(StepUntil([] { return GlobalData::isGameOver; }, 80)) << "the next tick ends it";
    EXPECT_FALSE(Level().win);
    EXPECT_FALSE(Player().isDown) << "the drag ended with the game";
    EXPECT_FALSE(Player().selectedPinView);
    Step(15, kPlayFrame);  // the 0.2 s settle
    EXPECT_FALSE(rope->dragging);
    // Dropped into the slot it was over: the pin stands on it (a drop that frees its rope
    // empties the slot again, so where the pin stands says where it went).
    const Vector3 standsAt = pin->transform()->position();
    const Vector3 slotAt = slot->transform()->position();
    EXPECT_NEAR(standsAt.x, slotAt.x, 1e-3f);
    EXPECT_NEAR(standsAt.z, slotAt.z, 1e-3f);
    EXPECT_EQ(Level().movesLeft, 1) << "the game ended before the player let go";
    EXPECT_EQ(Level().failReason, LevelFailReason::Timeout);

    LiftPointer();  // over the game-over screen
    ASSERT_TRUE(StepUntil([] { return GameOverShown(); }, 100));
    Step(20, kPlayFrame);
    EXPECT_EQ(OnScreen("Boss Fail/Reason")->GetComponent<Text>()->text, "TIME OUT!");
    ASSERT_TRUE(StepUntil(
        [] { return AdService::Instance && AdService::Instance->IsVideoAvailable(); }, 600));
    Tap(OnScreen("Boss Fail/Add Time"));
    ASSERT_TRUE(test_support::WatchRewardedVideo(stepper()));
    ASSERT_TRUE(StepUntil([] { return !GlobalData::isGameOver; }, 400)) << "revived";
    EXPECT_GT(Level().timeLeft, 50);

    Level().movesLeft = 5;  // room for the rest of the solution
    for (std::size_t i = 1; i < solution.size(); ++i)
        test_support::PlayMove(solution[i], stepper());
    ASSERT_TRUE(StepUntil([] { return GlobalData::isGameOver; }, 200))
        << Level().currentLevelView->ropeViews.size() << " ropes left";
    EXPECT_TRUE(Level().win);
}

// On a boss or challenge level with one move left, the player drops the pin that frees the last
// rope and, two frames into the 0.2 s settle, presses on the rope's other end: the drop still
// wins, its move is counted after the win, and the pointer is let go before the game-over screen.
class LastMoveSettleTest : public DragAcrossGameOverTest,
                           public ::testing::WithParamInterface<const char*> {};

TEST_P(LastMoveSettleTest, APressDuringTheLastMovesSettleStillWins) {
    const std::string name = GetParam();
    if (name.rfind("Level Boss ", 0) == 0) {
        LevelController::isBossLevel = true;
        LevelController::challengeBossLevelCoinGetAmount = 200;
    } else {
        LevelController::isChallengeLevel = true;
        LevelController::challengeLevelIndex = 0;
        LevelController::challengeBossLevelCoinGetAmount = 75;
    }
    ASSERT_NO_FATAL_FAILURE(Arrive());
    ASSERT_EQ(LevelName(), name);
    const nlohmann::json solution = test_support::LevelSolutions()[name];
    ASSERT_GE(solution.size(), 2u);
    for (std::size_t i = 0; i + 1 < solution.size(); ++i)
        test_support::PlayMove(solution[i], stepper());
    const nlohmann::json& last = solution.back();
    GameObject* pin = PinOfMove(last);
    GameObject* slot = test_support::SlotObject(last["to"].get<std::string>());
    ASSERT_TRUE(pin && slot);
    RopeView* rope = pin->GetComponent<PinView>()->ropeView.get();
    ASSERT_FALSE(rope->untangled);
    ASSERT_FALSE(GlobalData::isGameOver);
    PinView* other = rope->GetOtherPin(pin->GetComponent<PinView>());
    ASSERT_NE(other, nullptr);

    Level().movesLeft = 1;
    PressAndDragOver(pin, slot);
    LiftPointer();
    Step(1, kPlayFrame);
    InputQueue::PointerDown(0, TouchScreenPoint(other->transform()->position()));
    Step(1, kPlayFrame);
    ASSERT_TRUE(Player().isDown) << "pressed within the settle";
    ASSERT_FALSE(GlobalData::isGameOver) << "still settling";

    ASSERT_TRUE(StepUntil([] { return GlobalData::isGameOver; }, 30));
    EXPECT_TRUE(Level().win);
    EXPECT_TRUE(Level().currentLevelView->ropeViews.empty());
    EXPECT_EQ(Level().movesLeft, 0) << "the move is counted after the win";
    EXPECT_EQ(UIMenu::Instance->bossMoves->text, "0 MOVES");
    if (LevelController::isChallengeLevel) {
        EXPECT_EQ(PlayerPrefs::GetInt("challengeInfo0"), 1);
        EXPECT_EQ(PlayerPrefs::GetInt("challengeResultInfo0"), 1) << "stored before the move";
    }
    EXPECT_FALSE(Player().isDown) << "the press is let go with the game's end";
    EXPECT_FALSE(Player().selectedPinView);
    ASSERT_TRUE(StepUntil([] { return GameOverShown(); }, 100));
    InputQueue::PointerUp(0, TouchScreenPoint(other->transform()->position()));
    Step(20, kPlayFrame);
    EXPECT_TRUE(OnScreen("Boss Win")->activeSelf()) << "a boss or challenge win";
}

INSTANTIATE_TEST_SUITE_P(Shipped, LastMoveSettleTest,
                         ::testing::Values("Level Boss 0", "Level Challenge 0"),
                         [](const auto& param) {
                             std::string name = param.param;
                             std::erase(name, ' ');
                             return name;
                         });

}  // namespace
