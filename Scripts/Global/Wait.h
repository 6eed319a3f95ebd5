// Wait: shared game-time waits with word names (seconds of scaled game time).
#pragma once

#include "platform/Core/Routine.h"

class Wait {
public:
    Wait() = delete;

    static constexpr WaitForSeconds pointTwo{0.2f};
    static constexpr WaitForSeconds pointOne{0.1f};
    static constexpr WaitForSeconds point5{0.5f};
    static constexpr WaitForSeconds one{1.0f};
    static constexpr WaitForSeconds two{2.0f};
    static constexpr WaitForSeconds three{3.0f};
};
