// GameController: the game commands: play, game over with its timed screens, revive and replay.
#pragma once

#include <optional>
#include <string>

#include "platform/Core/Component.h"
#include "platform/Core/Routine.h"

class LevelView;

// Reached through Controller::self->gameController. Its state lives in GlobalData and the level
// controller. Challenge results go to the preference store: on a win "challengeResultInfo<i>"
// = moves left and "challengeInfo<i>" = 1; on a loss "challengeInfo<i>" = -1 unless it already
// holds 1 (i: the index of the challenge card at position challengeLevelIndex).
//
// Boss and challenge levels start in play as they arrive: the button that chose them (a card's
// PLAY or RETRY, the boss offer's PLAY) was the player's start, and their countdown runs from
// the arrival. Normal levels wait under the menu for its PLAY.
class GameController : public Component {
public:
    // Read by nothing.
    bool debugUnits = false;

    // Marks the game as in play, swaps the menu for the in-play HUD, logs the level start and
    // raises OnGameStart; nothing while already in play.
    void DoPlay();
    // Ends the level once (a second call is ignored unless ignoreGOCheck): fixes the coin
    // reward, sets the flags, logs the level finish, advances the counters on a win, opens the
    // boss offer after a qualifying win, stores the challenge result, schedules the game-over
    // screen (1.0 s after a win, 1.3 s after a loss, game time) and the interstitial question
    // (1.2 s), and raises OnGameFinished(win).
    void DoGameOver(bool win, bool ignoreGOCheck);
    // Back into play where the level stopped: +60 s after Timeout, +5 moves after Outofmoves,
    // only the flags after Trapped; time scale back to 1.
    void DoRevive();
    // Reloads the main scene behind the fade; the level kind stays, so the same kind reloads.
    void DoReplay();
    // Does nothing.
    void DoPause();
    // Clears isInPreGame, isInGamePlay and isGameOver.
    void DoReset();

    Routine IE_WaitAndShowWinGameOver();
    Routine IE_WaitAndShowFailGameOver();
    Routine IE_WaitAndCheckInterstitialAd();

protected:
    void Awake() override;
    void OnDestroy() override;
    void Start() override;

private:
    // A level root has started: a boss or challenge level goes into play (DoPlay).
    void OnLevelArrived(LevelView* level);
    // The stored-result suffix of the challenge being played, or nothing (logged) when the
    // challenge screen has no card at that position.
    std::optional<std::string> ChallengeKeySuffix() const;
    void StoreChallengeResult();
    void StoreChallengeFailure();
};
