// GameController: the game commands; for now the start-of-scene reset and the game over.
#pragma once

#include "platform/Core/Component.h"

// The game-flow work adds play, revive, replay, pause, the timed game-over routines, the
// analytics lines, the sounds and the interstitial check.
class GameController : public Component {
public:
    bool debugUnits = false;

    // Ends the level once (a second call is ignored unless ignoreGOCheck): fixes the coin
    // reward, sets the flags, advances the counters on a win, opens the boss offer after a
    // qualifying win, stores a won challenge's result and raises OnGameFinished(win).
    void DoGameOver(bool win, bool ignoreGOCheck);
    // Clears isInPreGame, isInGamePlay and isGameOver.
    void DoReset();

protected:
    void Start() override;

private:
    void StoreChallengeResult();
};
