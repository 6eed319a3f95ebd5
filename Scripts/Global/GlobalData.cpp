/*
 * Hands all eight GlobalData flags to one RunStatics object; a flag added to the class must be
 * listed here to be included.
 */
#include "Global/GlobalData.h"

#include "platform/Core/RunState.h"
#include "platform/Runtime/Engine.h"

namespace {
const RunStatics resets{GlobalData::isInPreGame,   GlobalData::isInGamePlay,
                        GlobalData::isGameOver,    GlobalData::isInPause,
                        GlobalData::isReviveTaken, GlobalData::isInPurchasePage,
                        GlobalData::isToMove,      GlobalData::isMovedFirst};
}  // namespace
