#include "Global/GlobalData.h"

#include "platform/Runtime/Engine.h"

namespace {
const bool registered = [] {
    Engine::RegisterReset([] {
        GlobalData::isInPreGame = false;
        GlobalData::isInGamePlay = false;
        GlobalData::isGameOver = false;
        GlobalData::isInPause = false;
        GlobalData::isReviveTaken = false;
        GlobalData::isInPurchasePage = false;
        GlobalData::isToMove = false;
        GlobalData::isMovedFirst = false;
    });
    return true;
}();
}  // namespace
