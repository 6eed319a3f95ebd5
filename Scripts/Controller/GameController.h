// GameController: the game commands: play, game over with its timed screens, revive and replay.
#pragma once

#include <optional>
#include <string>

#include "platform/Core/Component.h"
#include "platform/Core/Routine.h"

// Reached through Controller::self->gameController. Its state lives in GlobalData and the level
// controller. Challenge results go to the preference store: on a win "challengeResultInfo<i>"
// = moves left and "challengeInfo<i>" = 1; on a loss "challengeInfo<i>" = -1 unless it already
// holds 1 (i: the index of the challenge card at position challengeLevelIndex).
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
    void Start() override;

private:
    // The stored-result suffix of the challenge being played, or nothing (logged) when the
    // challenge screen has no card at that position.
    std::optional<std::string> ChallengeKeySuffix() const;
    void StoreChallengeResult();
    void StoreChallengeFailure();
};
