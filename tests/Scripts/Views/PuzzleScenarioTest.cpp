// The puzzle driven from data: pins dragged by pointer input, the tangle pass and its cascade,
// moves, keys and locks, materials and slot sets.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Controller/EventController.h"
#include "Controller/GameController.h"
#include "Controller/PlayerController.h"
#include "Global/GlobalData.h"
#include "Scripts/Views/PuzzleScenario.h"
#include "Views/KeyView.h"
#include "Views/LockView.h"
#include "Views/PinItem.h"
#include "platform/Prefs/PlayerPrefs.h"
#include "platform/Presentation/Animator.h"
#include "platform/Presentation/Renderer.h"
#include "platform/Rope/ParticleAttachment.h"
#include "platform/Rope/Rope.h"

namespace {

using namespace puzzletest;

// Plays small rope boards built from data and checks who holds which slot, which ropes are freed
// and how the game ends. A test fills a slot list and a LevelSpec, calls Play, moves pins by
// simulated pointer input or by direct controller calls, then lets frames run with Step before it
// looks at the result. Settings held in statics, preferences and extra assets have to be in place
// before Play, since the load reads them. The fixture counts the raises of OnGameFinished, so a
// test can tell one win from a repeated one.
class PuzzleScenarioTest : public PuzzleScenario {
protected:
    // The address of finishes_ is the key of the subscription, so TearDown can take off exactly
    // this handler. The handler captures this and must not outlive the fixture.
    void OnPlayed() override {
        EventController::OnGameFinished.Add(&finishes_, [this](bool won) {
            finishes_ += 1;
            lastWin_ = won;
        });
    }
    // The handler goes first, so nothing raised while the base fixture tears down can reach this
    // object.
    void TearDown() override {
        EventController::OnGameFinished.Remove(&finishes_);
        PuzzleScenario::TearDown();
    }
    // A count instead of a flag: a game that ended twice would show as 2.
    int finishes_ = 0;
    // Means something only once finishes_ is above 0, because false is also its starting value.
    bool lastWin_ = false;
};

// One rope lying over a post between slots 0 and 1; slot 2 lies off to the side.
const std::vector<Vector3> kPostSlots = {{-2, 0, 0}, {2, 0, 0}, {2, 0, 3}};
// The post at the origin sits on the straight line between the pins at x -2 and x 2, so the rope
// starts tangled. With pin B on slot 2 the line runs from (-2, 0) to (2, 3) in x and z and passes
// the post at a distance of 6 / 5 = 1.2, which sets the rope free.
LevelSpec PostLevel(int moves = 0) {
    LevelSpec level;
    level.ropes = {{.name = "Rope", .a = {-2, 0, 0}, .b = {2, 0, 0}}};
    level.posts = {{0, 0, 0}};
    level.moves = moves;
    return level;
}

TEST_F(PuzzleScenarioTest, RopeStartSnapsPinsIntoSlotsAndCollectsItsParticles) {
    Play(kPostSlots, PostLevel());
    RopeView* rope = Rope("Rope");
    ASSERT_NE(rope, nullptr);
    EXPECT_FLOAT_EQ(rope->maxStretch, 2.5f);
    EXPECT_EQ(static_cast<int>(rope->solverIndexes.size()), rope->rope->activeParticleCount());
    // The link between slot and pin is kept on both sides, so both directions are checked here and
    // below.
    EXPECT_EQ(SlotAt(0)->pinView.TryGet(), PinOf("Rope A"));
    EXPECT_EQ(SlotAt(1)->pinView.TryGet(), PinOf("Rope B"));
    EXPECT_EQ(PinOf("Rope B")->circlePointView.TryGet(), SlotAt(1));
    // The pins start 4 apart, and the stored distance is that gap divided by 1.8, about 2.22.
    EXPECT_NEAR(rope->initialDistanceFromPins, 4.0f / 1.8f, 1e-4f);
    for (ParticleAttachment* a : FindGameObject("Rope")->GetComponents<ParticleAttachment>())
        EXPECT_EQ(a->attachmentType, AttachmentType::Static) << "ends follow their pins";
    EXPECT_TRUE(RopeController::instance->IsTangled(*rope)) << "the rope lies over the post";
}

// Follows one drag through the whole chain: the drop takes the new slot, the tangle pass frees the
// rope, the emptied rope list ends the game, and the closing animation runs afterwards.
TEST_F(PuzzleScenarioTest, DragThatFreesTheRopeWins) {
    Play(kPostSlots, PostLevel());
    DragPin("Rope B", {{2, 0, 3}});
    EXPECT_TRUE(Logged("Got hit: Rope B"));
    RopeView* rope = Rope("Rope");
    EXPECT_TRUE(rope->untangled);
    EXPECT_TRUE(Root().ropeViews.empty());
    EXPECT_EQ(finishes_, 1);
    EXPECT_TRUE(lastWin_);
    EXPECT_TRUE(GlobalData::isGameOver);
    EXPECT_FALSE(SlotAt(1)->pinView) << "the start slot was freed by the drag";
    EXPECT_FALSE(SlotAt(2)->pinView) << "a freed rope frees both slots";
    // Only the slot forgets the pin when a rope is freed. The pin still points at its last slot,
    // so this link alone does not prove that the slot is taken.
    EXPECT_EQ(PinOf("Rope B")->circlePointView.TryGet(), SlotAt(2));
    EXPECT_EQ(Level().movesLeft, 0) << "normal levels count no moves";

    // The untangle: pin B (moved last) flies to pin A, pin A's slot shows its effect.
    Step(30, kFrame);
    // A frame lasts 0.02 s, so 30 of them make 0.6 s, just past the moment the pin goes.
    EXPECT_FALSE(FindGameObject("Rope A")) << "the second pin is deactivated at 0.5 s";
    EXPECT_TRUE(Find("Slot 0/Effect"));
    EXPECT_FALSE(Find("Rope/Kit")) << "the rope shrank away";
    Step(25, kFrame);
    // After 55 frames, 1.1 s in all, the flown pin has shrunk to nothing. Its own object is not
    // deactivated, and a later test relies on that.
    EXPECT_EQ(Find("Rope B/Item")->transform()->localScale, Vector3(0, 0, 0));
}

TEST_F(PuzzleScenarioTest, DragAppliedInWorldTermsWithoutPixelsDropsThePin) {
    Play(kPostSlots, PostLevel());
    PlayerController& player = *Controller::self->playerController;
    PinView* pin = PinOf("Rope B");
    // With no pixel position given, the drag is steered purely by the world positions passed to
    // DragTo.
    player.Press(pin, std::nullopt);
    EXPECT_TRUE(player.isDown);
    EXPECT_TRUE(Rope("Rope")->dragging);
    // No frame runs, so no pointer is read: each step closes a tenth of the way.
    for (int i = 0; i < 60; ++i) player.DragTo({2, 0, 3});
    // Sixty steps that each close a tenth leave 0.9^60, about 0.0018, of the 3 units to go, so the
    // pin is practically on the slot.
    EXPECT_EQ(pin->circlePointView.TryGet(), SlotAt(2)) << "the slot it passed over";
    player.Release();
    EXPECT_FALSE(player.isDown);
    // The rope counts as dragging until the settle is over, so 15 frames, 0.3 s, have to pass
    // before the slots and the flag are checked.
    Step(15, kFrame);  // the settle
    EXPECT_EQ(SlotAt(2)->pinView.TryGet(), pin);
    EXPECT_FALSE(SlotAt(1)->pinView);
    EXPECT_FALSE(Rope("Rope")->dragging);
    // The rope had no frames to follow its pin; once it has, the timer pass frees it.
    Step(125, kFrame);
    // 125 frames are 2.5 s, longer than the two-second timer period, so at least one timer pass
    // falls within them.
    EXPECT_TRUE(Rope("Rope")->untangled);
    EXPECT_EQ(finishes_, 1);
    EXPECT_TRUE(lastWin_);
}

// After the release the pin still flies into its slot: a tangle pass in that time leaves the
// rope alone, and the pass that the settled drop raises frees it.
TEST_F(PuzzleScenarioTest, ARopeStillSettlingIntoItsSlotSurvivesATanglePass) {
    Play(kPostSlots, PostLevel());
    Press(FindGameObject("Rope B")->transform()->position());
    DragTo({2, 0, 3}, 30);
    // One second of frames lets the pin and the rope catch up with the pointer. Without it the
    // rope could still lie near the post and the check below would fail.
    Step(50, kFrame);
    Release();
    RopeView* rope = Rope("Rope");
    ASSERT_TRUE(rope->dragging) << "still settling";
    ASSERT_FALSE(RopeController::instance->IsTangled(*rope))
        << "away from the post nothing holds it";
    // Called directly, with no frame since the release, so the pass is certain to fall inside the
    // settle.
    RopeController::instance->OnCheckRopeTanglement();
    EXPECT_FALSE(rope->untangled) << "not freed in mid-flight";
    EXPECT_EQ(finishes_, 0);
    Step(15, kFrame);
    EXPECT_FALSE(rope->dragging);
    EXPECT_TRUE(rope->untangled);
    // One finish shows that the early pass and the one after the drop did not both end the game.
    EXPECT_EQ(finishes_, 1);
}

TEST_F(PuzzleScenarioTest, CascadeFreesThreeRopesInOnePassAndWinsOnce) {
    // Rope 2 touches only rope 1 (0.1 apart, its radius 0.2); rope 3 only rope 2 (0.3, radius
    // 0.35); rope 1's own radius (0.05) reaches nothing.
    const std::vector<Vector3> slots = {{-2, 0, 0},   {2, 0, 0},     {-3, 0, 0.1f},
                                        {3, 0, 0.1f}, {-4, 0, 0.4f}, {4, 0, 0.4f}};
    LevelSpec level;
    // Touching is one-sided, because the radius of the rope being tested decides. At 0.1 apart, R2
    // with 0.2 touches R1, while R1 with 0.05 does not touch R2. R1 and R3 lie 0.4 apart, beyond
    // even R3's 0.35, so R3 has to wait for R2 to go.
    level.ropes = {{.name = "R1", .a = {-2, 0, 0}, .b = {2, 0, 0}, .checkRadius = 0.05f},
                   {.name = "R2", .a = {-3, 0, 0.1f}, .b = {3, 0, 0.1f}, .checkRadius = 0.2f},
                   {.name = "R3", .a = {-4, 0, 0.4f}, .b = {4, 0, 0.4f}, .checkRadius = 0.35f}};
    Play(slots, level);
    RopeController& controller = *RopeController::instance;
    EXPECT_FALSE(controller.IsTangled(*Rope("R1")));
    EXPECT_TRUE(controller.IsTangled(*Rope("R2")));
    EXPECT_TRUE(controller.IsTangled(*Rope("R3")));

    // A single call has to free all three: R1 is free at once, its leaving frees R2, and that
    // frees R3.
    controller.OnCheckRopeTanglement();
    EXPECT_TRUE(Rope("R1")->untangled);
    EXPECT_TRUE(Rope("R2")->untangled);
    EXPECT_TRUE(Rope("R3")->untangled);
    EXPECT_TRUE(Root().ropeViews.empty());
    // Nested passes return one after another to a list that is already empty, so the end of the
    // game must not be announced at each level.
    EXPECT_EQ(finishes_, 1) << "only the first empty-list test ends the game";
    EXPECT_TRUE(lastWin_);
}

TEST_F(PuzzleScenarioTest, CascadeListedBackwardsFreesTheRopesFromTheNestedPasses) {
    // The same three ropes listed R3, R2, R1: the outer pass passes over R3 and R2 and frees R1;
    // the nested pass then frees R2 and its own nested pass R3, all on the outer pass's grid.
    const std::vector<Vector3> slots = {{-4, 0, 0.4f}, {4, 0, 0.4f}, {-3, 0, 0.1f},
                                        {3, 0, 0.1f},  {-2, 0, 0},   {2, 0, 0}};
    LevelSpec level;
    level.ropes = {{.name = "R3", .a = {-4, 0, 0.4f}, .b = {4, 0, 0.4f}, .checkRadius = 0.35f},
                   {.name = "R2", .a = {-3, 0, 0.1f}, .b = {3, 0, 0.1f}, .checkRadius = 0.2f},
                   {.name = "R1", .a = {-2, 0, 0}, .b = {2, 0, 0}, .checkRadius = 0.05f}};
    Play(slots, level);
    // The nesting depends on the list order, so the test first makes sure that the load kept the
    // order of the level data.
    ASSERT_EQ(Root().ropeViews.front().TryGet(), Rope("R3"));
    // The counter's address is the key here too, and the handler has to be removed before this
    // local goes out of scope.
    int raises = 0;
    EventController::OnCheckRopeTanglement.Add(&raises, [&raises] { ++raises; });
    RopeController::instance->OnCheckRopeTanglement();
    EventController::OnCheckRopeTanglement.Remove(&raises);
    // The outer pass is called directly and not through the event, so the count holds just the
    // raises made by the three freed ropes.
    EXPECT_EQ(raises, 3) << "one nested pass per freed rope";
    for (const char* name : {"R1", "R2", "R3"}) EXPECT_TRUE(Rope(name)->untangled) << name;
    EXPECT_TRUE(Root().ropeViews.empty());
    EXPECT_EQ(finishes_, 1);
    EXPECT_TRUE(lastWin_);
}

TEST_F(PuzzleScenarioTest, TimerPassRunsEveryTwoSecondsAndWaitsWhileThePointerIsHeld) {
    const std::vector<Vector3> slots = {{-2, 0, 0}, {2, 0, 0}};
    LevelSpec level;
    // With no post and no other rope this rope is free from the start, so only the held pointer
    // can keep a pass from freeing it.
    level.ropes = {{.name = "Rope", .a = {-2, 0, 0}, .b = {2, 0, 0}, .disabledA = true}};
    Play(slots, level);
    // A press on the disabled pin picks nothing, yet holds the tangle pass back.
    Press({-2, 0, 0});
    PlayerController& player = *Controller::self->playerController;
    // The pointer counts as down although no pin was selected, so isDown does not imply that
    // selectedPinView is set.
    EXPECT_TRUE(player.isDown);
    EXPECT_FALSE(player.selectedPinView);
    EXPECT_FALSE(Logged("Got hit: "));
    EXPECT_FALSE(Rope("Rope")->dragging);
    Step(125, kFrame);  // 2.5 s: a timer pass ran and did nothing
    EXPECT_FALSE(Rope("Rope")->untangled);
    Release();
    EXPECT_FALSE(player.isDown);
    // 100 frames are 2 s, one full timer period, so a pass comes due wherever the timer stood at
    // the release.
    Step(100, kFrame);
    EXPECT_TRUE(Rope("Rope")->untangled) << "the next timer pass frees the free rope";
    EXPECT_EQ(finishes_, 1);
}

// The point is more than 5 units from either pin. Unlike a press on a disabled pin, a press that
// meets nothing does not count as holding the pointer, so it cannot hold back the tangle pass.
TEST_F(PuzzleScenarioTest, PressOnNothingLeavesThePointerFree) {
    Play(kPostSlots, PostLevel());
    Press({0, 0, -5});
    EXPECT_FALSE(Controller::self->playerController->isDown);
}

TEST_F(PuzzleScenarioTest, OccupiedSlotIsPassedOverAndThePinSettlesBackFree) {
    // Rope X between slots 0 and 1; rope Y stands on slot 2, which X's pin B is dropped onto.
    const std::vector<Vector3> slots = {{-3, 0, -4}, {-1, 0, -4}, {1, 0, -4}, {3, 0, -4}};
    LevelSpec level;
    level.ropes = {{.name = "X", .a = {-3, 0, -4}, .b = {-1, 0, -4}},
                   {.name = "Y", .a = {1, 0, -4}, .b = {3, 0, -4}}};
    // Each post sits at the middle of its rope: x -2 between -3 and -1, and x 2 between 1 and 3.
    // If a rope came free, the win would hide the slot checks below.
    level.posts = {{-2, 0, -4}, {2, 0, -4}};  // both stay tangled
    level.moves = 5;
    // The challenge flag is static and has to be set before the level loads, otherwise moves would
    // not be counted and the check on movesLeft would prove nothing.
    beforeLoad_ = [] { LevelController::isChallengeLevel = true; };
    Play(slots, level);
    DragPin("X B", {{1, 0, -4}});
    EXPECT_EQ(PinOf("X B")->circlePointView.TryGet(), SlotAt(1)) << "the start slot is kept";
    EXPECT_EQ(SlotAt(1)->pinView.TryGet(), PinOf("X B"));
    EXPECT_EQ(SlotAt(2)->pinView.TryGet(), PinOf("Y A")) << "the occupied slot is untouched";
    // The pin was dropped at x 1 and has to travel all the way back to x -1, including its height.
    const Vector3 at = FindGameObject("X B")->transform()->position();
    EXPECT_NEAR(at.x, -1, 1e-4f);
    EXPECT_NEAR(at.z, -4, 1e-4f);
    EXPECT_FLOAT_EQ(at.y, 0);
    EXPECT_EQ(Level().movesLeft, 5) << "a drop back into the start slot costs nothing";
    EXPECT_FALSE(Rope("X")->dragging);
    EXPECT_FALSE(Find("Slot 1/LastSelected")) << "markers are cleared on the drop";
}

TEST_F(PuzzleScenarioTest, OverStretchedDragDropsIntoTheLastSlotBeforeTheStrainPassed) {
    // Pin B passes over slot 2 (strain about 2.1), then slot 3 and slot 4 with the rope
    // stretched past 2.5: neither is taken.
    const std::vector<Vector3> slots = {
        {-1.5f, 0, -4}, {0, 0, -4}, {1.5f, 0, -4}, {3, 0, -4}, {4, 0, -4}};
    LevelSpec level;
    level.ropes = {{.name = "S", .a = {-1.5f, 0, -4}, .b = {0, 0, -4}}};
    // Half way between the pins at x -1.5 and 0, so the rope stays tangled while it rests in its
    // start slots.
    level.posts = {{-0.75f, 0, -4}};
    Play(slots, level);
    // Room for the stretch: the pin clamp is already on, around a wide distance.
    Rope("S")->assignedDistancePin = true;
    // By the ratio checked in the first test, a gap of 1.5 would give 1.5 / 1.8, about 0.83. The
    // drag ends with the pins up to 5.5 apart, so the wide value keeps the clamp from stopping the
    // pin before the strain passes its limit.
    Rope("S")->initialDistanceFromPins = 10;

    Press({0, 0, -4});
    DragTo({1.5f, 0, -4}, 30);
    Step(50, kFrame);
    // Strain is read after a second of frames, once the rope has had time to follow the pin.
    EXPECT_LT(Rope("S")->strain, 2.5f);
    EXPECT_EQ(PinOf("S B")->circlePointView.TryGet(), SlotAt(2));
    EXPECT_TRUE(Find("Slot 2/Selected")) << "the slot it would drop into is marked";
    DragTo({4, 0, -4}, 30);
    Step(50, kFrame);
    EXPECT_GT(Rope("S")->strain, 2.5f);
    // The pointer has gone on to slot 4, but the pin keeps the last slot it reached while the
    // strain was under the limit.
    EXPECT_EQ(PinOf("S B")->circlePointView.TryGet(), SlotAt(2));
    Release();
    Step(15, kFrame);
    EXPECT_EQ(SlotAt(2)->pinView.TryGet(), PinOf("S B"));
    EXPECT_FALSE(SlotAt(4)->pinView);
    EXPECT_NEAR(FindGameObject("S B")->transform()->position().x, 1.5f, 1e-4f);
}

// Checks the order of events on the last move. The tangle pass runs before the move is taken off,
// so a win on that move is not turned into a loss.
TEST_F(PuzzleScenarioTest, LastCountedMoveThatFreesTheLastRopeWins) {
    beforeLoad_ = [] {
        LevelController::isChallengeLevel = true;
        LevelController::challengeLevelIndex = 0;
    };
    Play(kPostSlots, PostLevel(/*moves=*/1));
    ASSERT_TRUE(FindGameObject("Root")) << "the challenge scene is in";
    ASSERT_EQ(Level().movesLeft, 1);
    DragPin("Rope B", {{2, 0, 3}});
    EXPECT_EQ(finishes_, 1);
    EXPECT_TRUE(lastWin_);
    EXPECT_TRUE(Level().win);
    EXPECT_EQ(Level().movesLeft, 0) << "the move is taken off after the tangle pass";
    // The counter reaching 0 sets the reason even though the game was won, so failReason may be
    // read as a loss only when win is false.
    EXPECT_EQ(Level().failReason, LevelFailReason::Outofmoves);
    EXPECT_EQ(PlayerPrefs::GetInt("challengeInfo0"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("challengeResultInfo0"), 1) << "stored before the move";
}

TEST_F(PuzzleScenarioTest, CountedMoveThatFreesNothingLosesOutOfMoves) {
    beforeLoad_ = [] { LevelController::isChallengeLevel = true; };
    LevelSpec level = PostLevel(1);
    // After the move the rope runs from (-2, 0) to (2, 3) in x and z. Its middle is (0, 1.5),
    // exactly where this post stands, so the only move is spent without freeing it.
    level.posts.push_back({0, 0, 1.5f});  // still over a post after the move
    Play(kPostSlots, level);
    DragPin("Rope B", {{2, 0, 3}});
    EXPECT_EQ(finishes_, 1);
    EXPECT_FALSE(lastWin_);
    EXPECT_EQ(Level().failReason, LevelFailReason::Outofmoves);
}

// The rope over the post, with one move left, and a second rope that crosses only it (near pin
// B's start, away from the post); its pin A is disabled, so a press there holds the pointer down
// and picks nothing. Slot 2 takes pin B off the post and off the second rope.
const std::vector<Vector3> kCrossedSlots = {
    {-2, 0, 0}, {2, 0, 0}, {2, 0, 3}, {1, 0, -1.5f}, {1, 0, 1.5f}};
LevelSpec CrossedLevel() {
    LevelSpec level = PostLevel(/*moves=*/1);
    level.ropes.push_back(
        {.name = "Crossing", .a = {1, 0, -1.5f}, .b = {1, 0, 1.5f}, .disabledA = true});
    return level;
}

TEST_F(PuzzleScenarioTest, APressDuringTheLastMovesSettleStillWins) {
    beforeLoad_ = [] {
        LevelController::isChallengeLevel = true;
        LevelController::challengeLevelIndex = 0;
    };
    Play(kCrossedSlots, CrossedLevel());
    ASSERT_TRUE(RopeController::instance->IsTangled(*Rope("Crossing")));
    Press({2, 0, 0});
    DragTo({2, 0, 3}, 30);
    Step(50, kFrame);
    Release();
    Step(2, kFrame);
    Press({1, 0, -1.5f});  // the disabled pin, within the 0.2 s settle
    ASSERT_TRUE(Controller::self->playerController->isDown);
    ASSERT_TRUE(Rope("Rope")->dragging) << "still settling";
    Step(15, kFrame);
    EXPECT_TRUE(Rope("Rope")->untangled);
    EXPECT_TRUE(Rope("Crossing")->untangled) << "freed in the drop's cascade";
    EXPECT_EQ(finishes_, 1);
    EXPECT_TRUE(lastWin_);
    EXPECT_EQ(Level().movesLeft, 0) << "counted after the win";
    EXPECT_EQ(PlayerPrefs::GetInt("challengeResultInfo0"), 1);
    EXPECT_FALSE(Controller::self->playerController->isDown) << "let go with the game's end";
}

// A drop settles while the player holds the other end of the same rope, and frees it: that end
// flies off with its rope, so dragging it on and letting go claims no slot (a slot held by a
// freed rope's pin would stay taken for the rest of the level).
TEST_F(PuzzleScenarioTest, ARopeFreedWhileItsOtherEndIsHeldLetsThatEndGo) {
    LevelSpec level = PostLevel();
    level.ropes.push_back({.name = "Other", .a = {-2, 0, -3}, .b = {2, 0, -3}});
    level.posts.push_back({0, 0, -3});  // keeps the level going
    Play({{-2, 0, 0}, {2, 0, 0}, {2, 0, 3}, {-2, 0, -3}, {2, 0, -3}, {-4, 0, 3}}, level);
    Press({2, 0, 0});
    DragTo({2, 0, 3}, 30);
    Step(50, kFrame);
    Release();
    Step(2, kFrame);
    Press({-2, 0, 0});
    ASSERT_EQ(Controller::self->playerController->selectedPinView.TryGet(), PinOf("Rope A"));
    Step(15, kFrame);
    ASSERT_TRUE(Rope("Rope")->untangled) << "the drop is judged while the pointer is held";
    EXPECT_EQ(finishes_, 0);
    DragTo({-4, 0, 3}, 30);
    Step(20, kFrame);
    Release();
    Step(15, kFrame);
    for (int i = 0; i < 6; ++i) {
        const PinView* holder = SlotAt(i)->pinView.TryGet();
        EXPECT_TRUE(!holder || holder->ropeView == Rope("Other")) << "slot " << i;
    }
    EXPECT_FALSE(Controller::self->playerController->isDown);
}

// One state in which the board has to ignore the pointer: the game being over, or a screen being
// shown on top.
struct BlockCase {
    const char* name;
    bool gameOver;
    // Has to be a real string even when no screen is meant, since the test reads its first
    // character.
    const char* screen;  // shown screen, or ""
};

class PuzzleInputBlockedTest : public PuzzleScenario,
                               public ::testing::WithParamInterface<BlockCase> {};

TEST_P(PuzzleInputBlockedTest, PressDragAndReleaseDoNothing) {
    const BlockCase& c = GetParam();
    Play(kPostSlots, PostLevel());
    // Set after Play, so the board is fully in place and only the input is blocked.
    GlobalData::isGameOver = c.gameOver;
    if (*c.screen) {
        // A hidden screen cannot be fetched with FindGameObject, which finds nothing for a
        // deactivated object, so the whole scene is searched.
        for (GameObject* g : AllSceneObjects(true))
            if (g->name() == c.screen) g->SetActive(true);
    }
    const Vector3 before = FindGameObject("Rope B")->transform()->position();
    Press({2, 0, 0});
    DragTo({2, 0, 3}, 20);
    EXPECT_FALSE(Controller::self->playerController->isDown);
    Release();
    // 20 frames are 0.4 s, longer than the 0.3 s the other tests allow for a settle, so a late
    // movement would show up.
    Step(20, kFrame);
    EXPECT_FALSE(Logged("Got hit: "));
    // Compared exactly, with no tolerance: a blocked drag must not shift the pin at all.
    EXPECT_EQ(FindGameObject("Rope B")->transform()->position(), before);
    EXPECT_EQ(SlotAt(1)->pinView.TryGet(), PinOf("Rope B"));
}

INSTANTIATE_TEST_SUITE_P(PuzzleScenario, PuzzleInputBlockedTest,
                         ::testing::Values(BlockCase{"AfterGameOver", true, ""},
                                           BlockCase{"WhileShopShown", false, "Shop"},
                                           BlockCase{"WhileBossOfferShown", false, "BossOffer"}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(PuzzleScenarioTest, MaterialsAreHandedOutInTurnWithTheSelectedSkin) {
    json infos = json::array();
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i);
        // The red channel holds the entry's number, so a rope's colour tells which entry it was
        // given.
        extraAssets_.push_back({"Resources/Materials/Rope" + n + ".json",
                                R"({"colors": {"_BaseColor": [)" + n + R"(, 0.5, 0.25, 1]}})"});
        extraAssets_.push_back({"Resources/Materials/Pin" + n + ".json", "{}"});
        infos.push_back({{"ropeMaterial", {{"asset", "Materials/Rope" + n}}},
                         {"pinMaterial", {{"asset", "Materials/Pin" + n}}}});
    }
    extraAssets_.push_back({"Resources/Textures/Normal2.json", R"({"width": 4, "height": 4})"});
    const json extra = {
        {"ropeController",
         {{"ropeInfos", infos},
          {"index", 2},
          {"ropeTextureInfos",
           {{{"ropeName", "rope1"}},
            {{"ropeName", "rope2"}, {"normal", {{"asset", "Textures/Normal2"}}}}}}}}};
    const std::vector<Vector3> slots = {{-2, 0, -4}, {2, 0, -4}, {-2, 0, 0},
                                        {2, 0, 0},   {-2, 0, 4}, {2, 0, 4}};
    LevelSpec level;
    level.ropes = {{.name = "M0", .a = {-2, 0, -4}, .b = {2, 0, -4}},
                   {.name = "M1", .a = {-2, 0, 0}, .b = {2, 0, 0}},
                   {.name = "M2", .a = {-2, 0, 4}, .b = {2, 0, 4}}};
    // The chosen skin comes from the preferences and has to be stored before the load hands out
    // materials.
    beforeLoad_ = [] { PlayerPrefs::SetString("rope", "rope2"); };
    Play(slots, level, extra);

    // The round starts at index 2 and wraps after three entries, which gives 2, 0, 1. The values
    // are floats because they are also the expected red channels.
    const float expected[] = {2, 0, 1};  // entries 2, 0, 1 in start order
    for (int i = 0; i < 3; ++i) {
        RopeView* rope = Rope("M" + std::to_string(i));
        ASSERT_TRUE(rope->ropeRenderer);
        Material* m = rope->ropeRenderer->sharedMaterial();
        ASSERT_NE(m, nullptr);
        // The suffix marks a copy made for this rope, so changing its colour leaves the shared
        // asset as it was.
        EXPECT_EQ(m->name, "Rope" + std::to_string(static_cast<int>(expected[i])) + " (Instance)");
        EXPECT_FLOAT_EQ(rope->currentColor.r, expected[i]);
        ASSERT_NE(m->GetTexture("_BumpMap"), nullptr) << "the selected skin's normal map";
        // The width of 4 is the one declared for Normal2, which shows that the map came from the
        // second skin entry.
        EXPECT_EQ(m->GetTexture("_BumpMap")->width, 4);
        EXPECT_EQ(m->GetTexture("_OcclusionMap"), nullptr);
        // The pins get a copy with only the base colour.
        Material* pin =
            PinOf("M" + std::to_string(i) + " A")->pinItem->meshRenderer->sharedMaterial();
        ASSERT_NE(pin, nullptr);
        EXPECT_EQ(pin->color(), m->color());
        EXPECT_EQ(pin->GetTexture("_BumpMap"), nullptr);
    }
    // Twice, because each rope has two pins that share one entry.
    EXPECT_EQ(LoggedCount("Changing pin color Pin2"), 2);
    EXPECT_EQ(LoggedCount("Changing pin color Pin0"), 2);
    // Has to be read before the next line, because GetRopeInfo moves the index on with each call.
    EXPECT_EQ(RopeController::instance->index, 2) << "the fourth rope would get entry 2";
    EXPECT_EQ(RopeController::instance->GetRopeInfo().ropeMaterial->name, "Rope2");
}

TEST_F(PuzzleScenarioTest, GetRopeInfoWrapsAndCopesWithNoEntries) {
    Play(kPostSlots, PostLevel());
    RopeController& controller = *RopeController::instance;
    // An empty list leaves nothing to wrap around, so this case has to be answered without picking
    // an entry.
    EXPECT_FALSE(controller.GetRopeInfo().ropeMaterial) << "no entries: an empty pair";
    Material a("A"), b("B"), c("C");
    controller.ropeInfos = {{&a, nullptr}, {&b, nullptr}, {&c, nullptr}};
    controller.index = 2;
    std::string order;
    // Starting from 2, the calls use entries 2, 0, 1 and 2 again, which spells C, A, B, C.
    for (int i = 0; i < 4; ++i) order += controller.GetRopeInfo().ropeMaterial->name;
    EXPECT_EQ(order, "CABC");
}

TEST_F(PuzzleScenarioTest, EnableCircleShowsOnlyTheNamedSet) {
    Play(kPostSlots, PostLevel());
    EXPECT_TRUE(FindGameObject("Set 4_6")) << "the level names D4_6";
    RopeController::instance->EnableCircle(CircleDimension::D6_8);
    EXPECT_FALSE(FindGameObject("Set 4_6"));
    EXPECT_FALSE(FindGameObject("Set 6_7"));
    EXPECT_TRUE(FindGameObject("Set 6_8"));
    // The controller's slot list is refilled from the shown set, so slots of hidden sets cannot
    // stay in it.
    ASSERT_EQ(RopeController::instance->circlePointViews.size(), 1u);
    EXPECT_EQ(RopeController::instance->circlePointViews[0]->name(), "Slot68");
}

TEST_F(PuzzleScenarioTest, KeyRidesTheMiddleParticleThenFliesToItsLock) {
    const std::vector<Vector3> slots = {{-2, 0, 0}, {2, 0, 0}};
    LevelSpec level;
    level.ropes = {
        {.name = "K", .a = {-2, 0, 0}, .b = {2, 0, 0}, .withKey = true, .lockAt = {1, 0, 5}}};
    level.posts = {{0, 0, 0}};
    Play(slots, level);
    RopeView* rope = Rope("K");
    GameObject* key = FindGameObject("K Key");
    const auto& s = rope->solverIndexes;
    // The middle is taken by integer division: with 9 particles it is index 4, with 10 it is index
    // 5.
    EXPECT_EQ(key->transform()->position(), rope->rope->GetParticlePosition(s[s.size() / 2]));

    // The post goes away: the pass frees the rope and the key leaves at once.
    Root().staticColliderViews.clear();
    RopeController::instance->OnCheckRopeTanglement();
    ASSERT_TRUE(rope->untangled);
    EXPECT_FALSE(key->GetComponent<KeyView>()->locked);
    // The key's target is fixed when the rope is freed. Moving the lock now shows that the key
    // does not follow it.
    FindGameObject("K Lock")->transform()->SetPosition({-3, 0, -5});  // moves after the call
    constexpr float kStep = 0.05f;
    Step(6, kStep);  // 0.3 s: arrived where the lock was
    EXPECT_NEAR((key->transform()->position() - Vector3(1, 0, 5)).magnitude(), 0.0f, 1e-4f);
    // Nine steps in all. The lock is already opening while the key is still visible, so the two
    // animations overlap.
    Step(3, kStep);  // 0.45 s
    EXPECT_GT(key->transform()->localScale.x, 0.0f);
    auto* lock = FindGameObject("K Lock")->GetComponent<LockView>();
    EXPECT_FALSE(lock->locked);
    EXPECT_EQ(lock->anim->GetCurrentStateName(), "Unlock");
    Step(1, kStep);  // 0.5 s
    EXPECT_EQ(key->transform()->localScale, Vector3(0, 0, 0));
    Step(1, kStep);  // 0.55 s
    // The lock outlasts the key by two steps: the key is gone at 0.5 s, the lock at 0.6 s.
    EXPECT_TRUE(FindGameObject("K Lock"));
    Step(1, kStep);  // 0.6 s
    EXPECT_FALSE(FindGameObject("K Lock")) << "0.3 s after the key arrived";
}

// Where along its rope a key rides, from its first particle (0) to its last (1); a value out of
// range (or not a number, from bad data) reads as the nearer end rather than past the rope.
TEST_F(PuzzleScenarioTest, KeyRidesTheParticleItsLevelPlacesItOn) {
    const std::vector<Vector3> slots = {{-2, 0, 0}, {2, 0, 0}};
    LevelSpec level;
    level.ropes = {{.name = "K", .a = {-2, 0, 0}, .b = {2, 0, 0}, .withKey = true}};
    level.posts = {{0, 0, 0}};
    Play(slots, level);
    RopeView* rope = Rope("K");
    auto* key = FindGameObject("K Key")->GetComponent<KeyView>();
    const auto& s = rope->solverIndexes;
    ASSERT_GT(s.size(), 8u);
    const size_t last = s.size() - 1;
    const struct {
        float along;
        size_t particle;
    } cases[] = {{0.0f, 0},
                 {1.0f, last},
                 {0.25f, static_cast<size_t>(std::floor(0.25f * static_cast<float>(last) + 0.5f))},
                 {-0.5f, 0},
                 {3.0f, last},
                 {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const auto& c : cases) {
        key->along = c.along;
        Step(1, 0.02f);
        EXPECT_EQ(key->transform()->position(), rope->rope->GetParticlePosition(s[c.particle]))
            << "along " << c.along;
    }
}

// The level-design step of a lock: each of its ropes is held by three pulling attachments, in
// order pin 0 (group 0), the lock's point (group 1) and pin 1 (group 2), in place of what it had.
TEST_F(PuzzleScenarioTest, LockInitialiseHoldsEachRopeByItsPinsAndTheLocksPoint) {
    const std::vector<Vector3> slots = {{-2, 0, 0}, {2, 0, 0}, {-2, 0, 3}, {2, 0, 3}};
    LevelSpec level;
    level.ropes = {{.name = "K", .a = {-2, 0, 0}, .b = {2, 0, 0}, .withKey = true},
                   {.name = "L", .a = {-2, 0, 3}, .b = {2, 0, 3}}};
    Play(slots, level);
    auto* lock = FindGameObject("K Lock")->GetComponent<LockView>();
    GameObject* middle = GameObject::Create("Middle");
    lock->ropeView1 = Rope("K");
    lock->t1 = lock->transform();
    lock->ropeView2 = Rope("L");
    lock->t2 = middle->transform();
    for (int round = 0; round < 2; ++round) {  // a second run replaces the first's three
        lock->Initialise();
        for (const auto& [rope, point] :
             {std::pair{Rope("K"), lock->transform()}, std::pair{Rope("L"), middle->transform()}}) {
            const auto holds = rope->gameObject()->GetComponents<ParticleAttachment>();
            ASSERT_EQ(holds.size(), 3u) << rope->name() << ", round " << round;
            const Transform* targets[] = {rope->pinViews[0]->transform(), point,
                                          rope->pinViews[1]->transform()};
            for (int i = 0; i < 3; ++i) {
                const ParticleAttachment& a = *holds[static_cast<size_t>(i)];
                EXPECT_EQ(a.attachmentType, AttachmentType::Dynamic) << rope->name() << " " << i;
                EXPECT_EQ(a.target.TryGet(), targets[i]) << rope->name() << " " << i;
                EXPECT_EQ(a.particleGroup.index, i) << rope->name() << " " << i;
                EXPECT_TRUE(a.particleGroup.name.empty()) << rope->name() << " " << i;
            }
        }
    }
    lock->ropeView2 = nullptr;
    lock->Initialise();  // one rope missing: the other is still done
    EXPECT_EQ(Rope("K")->gameObject()->GetComponents<ParticleAttachment>().size(), 3u);
}

TEST_F(PuzzleScenarioTest, UntangleActsOnceAndFirstPinIsPinZeroWhenNoneWasMoved) {
    Play(kPostSlots, PostLevel());
    RopeView* rope = Rope("Rope");
    int raises = 0;
    EventController::OnCheckRopeTanglement.Add(&raises, [&raises] { ++raises; });
    // Two calls in a row without a frame between them: the second has to find the rope already
    // freed and raise nothing.
    rope->Untangle();
    rope->Untangle();
    EventController::OnCheckRopeTanglement.Remove(&raises);
    EXPECT_EQ(raises, 1);
    Step(30, kFrame);
    // The reverse of the drag test, where B was moved last and flew to A. Here no pin was moved,
    // so A flies, B is deactivated and the effect appears on B's slot.
    EXPECT_FALSE(FindGameObject("Rope B")) << "pin 0 flew to pin 1, which is deactivated";
    EXPECT_TRUE(FindGameObject("Rope A"));
    EXPECT_TRUE(Find("Slot 1/Effect"));
}

// A freed rope's pins stay until the reload (the one that flew, at scale 0); a pin dropped later
// into the slot they merged on is still the one a press there picks.
TEST_F(PuzzleScenarioTest, APinDroppedWhereAFreedRopesPinsMergedCanBePicked) {
    LevelSpec level = PostLevel();
    level.ropes.push_back({.name = "Other", .a = {-2, 0, -3}, .b = {2, 0, -3}});
    // These posts stand at the middle of the rope Other before and after its move: (0, -3) between
    // the slots at z -3, and (0, -1.5) once pin A sits at (-2, 0).
    level.posts.push_back({0, 0, -3});     // holds Other where it starts
    level.posts.push_back({0, 0, -1.5f});  // and where it goes
    Play({{-2, 0, 0}, {2, 0, 0}, {2, 0, 3}, {-2, 0, -3}, {2, 0, -3}}, level);
    DragPin("Rope B", {{2, 0, 3}});
    ASSERT_TRUE(Rope("Rope")->untangled);
    Step(60, kFrame);  // Rope B has flown onto slot 0 and popped away
    // Without this the test would prove little: the flown pin must still be active on slot 0,
    // where it could compete for the press.
    ASSERT_TRUE(FindGameObject("Rope B"));
    DragPin("Other A", {{-2, 0, 0}});
    ASSERT_EQ(SlotAt(0)->pinView.TryGet(), PinOf("Other A"));
    ASSERT_FALSE(Rope("Other")->untangled);
    Press({-2, 0, 0});
    EXPECT_EQ(Controller::self->playerController->selectedPinView.TryGet(), PinOf("Other A"));
    Release();
}

TEST_F(PuzzleScenarioTest, StrainedRopeBlinksRedAndBack) {
    Play(kPostSlots, PostLevel());
    RopeView* rope = Rope("Rope");
    const Color green(0, 1, 0, 1), red(1, 0, 0, 1);
    Material base("Base");
    base.setColor(green);
    RopeController::instance->ropeInfos = {{&base, nullptr}};
    // The entries were replaced after the load had already dressed the rope, so the skin has to be
    // set up again.
    rope->InitSkin();
    Material* own = rope->ropeRenderer->sharedMaterial();
    ASSERT_NE(own, &base) << "the rope draws with its own copy";
    EXPECT_EQ(rope->currentColor, green);
    rope->maxStretch = 0.5f;  // the resting rope now counts as over-stretched
    // 0.05 s frames fill the accumulator in one frame; the next frame flips the phase.
    std::vector<Color> seen;
    for (int f = 0; f < 6; ++f) {
        Step(1, 0.05f);
        seen.push_back(own->color());
    }
    // Red shows on frames 4 and 5 and green is back on frame 6, so a running blink holds each
    // colour for two frames.
    EXPECT_EQ(seen, (std::vector<Color>{green, green, green, red, red, green}));
    EXPECT_EQ(base.color(), green) << "the shared material is never touched";
    rope->maxStretch = 100;
    Step(3, 0.05f);
    EXPECT_EQ(own->color(), green);
    rope->maxStretch = 0.5f;
    Step(2, 0.05f);
    // Two frames are enough for red here, while the first blink needed four, because blinking goes
    // on from where it stopped.
    EXPECT_EQ(own->color(), red) << "the phase is not reset when the strain falls";
}

}  // namespace
