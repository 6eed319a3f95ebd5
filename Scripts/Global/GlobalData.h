// GlobalData: the running game's flags; statics, so they outlive reloads of the main scene.
#pragma once

// Every flag is false when the application starts. The game controller clears the first three
// at each load of the main scene; the others keep their values for the whole run.
class GlobalData {
public:
    static inline bool isInPreGame = false;
    static inline bool isInGamePlay = false;
    static inline bool isGameOver = false;
    static inline bool isInPause = false;
    static inline bool isReviveTaken = false;
    static inline bool isInPurchasePage = false;
    static inline bool isToMove = false;
    static inline bool isMovedFirst = false;

    GlobalData() = delete;
};
