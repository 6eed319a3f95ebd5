// The game's pause: game time stands still while anyone holds it, whatever the time scale, and
// goes on once the last holder lets go; a new application starts unpaused.
#include <gtest/gtest.h>

#include "platform/Core/GamePause.h"
#include "platform/Core/Time.h"
#include "support/EngineTest.h"

namespace {

class GamePauseTest : public EngineTest {};

TEST_F(GamePauseTest, GameTimeWaitsForTheLastHolderAndRealTimeNever) {
    const int first = 0, second = 0;
    Step(2);
    GamePause::Hold(&first);
    GamePause::Hold(&second);
    GamePause::Hold(&first);  // twice is once
    const float fixedTime = Time::fixedTime();
    Time::timeScale = 2;
    Step(4);
    EXPECT_EQ(Time::timeAsDouble(), 0.25);
    EXPECT_EQ(Time::realtimeAsDouble(), 0.75);
    EXPECT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_EQ(Time::unscaledDeltaTime(), 0.125f);
    EXPECT_EQ(Time::fixedTime(), fixedTime) << "no fixed step either";
    GamePause::Release(&first);
    Step();
    EXPECT_EQ(Time::timeAsDouble(), 0.25) << "the second still holds it";
    GamePause::Release(&second);
    GamePause::Release(&second);  // nothing left to release
    EXPECT_FALSE(GamePause::active());
    Step();
    EXPECT_EQ(Time::timeAsDouble(), 0.5) << "on again, at the time scale the game set";

    GamePause::Hold(&first);
    Restart();
    EXPECT_FALSE(GamePause::active()) << "a new run is not paused";
}

}  // namespace
