// EventController: the game's static events; handlers run synchronously inside the raise.
#pragma once

#include "platform/Core/Component.h"
#include "platform/Core/Delegate.h"

class LevelView;

class EventController : public Component {
public:
    // Raised by GameController::DoPlay.
    static inline Delegate<> OnGameStart;
    // Raised by GameController::DoGameOver with the level's result.
    static inline Delegate<bool> OnGameFinished;
    // Raised by a level root when it starts, with itself (valid during the call).
    static inline Delegate<LevelView*> OnLevelLoaded;
    // (currentLaps, totalLaps); nothing raises it.
    static inline Delegate<int, int> OnLapChanged;
    // Raised by a rope view after a pin settles and after the rope is freed; the rope controller
    // runs its tangle pass on it, possibly raising it again from inside the handler.
    static inline Delegate<> OnCheckRopeTanglement;
    // Raised by the currency controller after the heart count is stored.
    static inline Delegate<> OnHeartsUpdate;
};
