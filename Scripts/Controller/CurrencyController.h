// CurrencyController: the hearts with their refill countdown, and the coin number format.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Core/Component.h"

// Number-format suffixes: member n stands for 10^(3n); p is written as no suffix.
enum class suffixes { p = 0, K = 1, M = 2, B = 3, T = 4, Q = 5 };

// The heart count lives in the preference store under "hearts" (absent until the first start
// gives kStartHearts). Below kFullHearts, one heart comes back every kRefillTicks + 1 ticks of
// the countdown; a tick takes the frame at which a whole second of game time has gathered plus
// the frame that consumes it (the excess is dropped). The countdown is a static: it goes on
// across reloads of the main scene and starts again at kRefillTicks with each application run.
// Counts saturate at the 32-bit limits.
class CurrencyController : public Component {
public:
    static constexpr int kStartHearts = 5;
    static constexpr int kFullHearts = 5;
    static constexpr int kRefillTicks = 1500;
    static inline const std::string HEARTS = "hearts";

    int totalGoldCollected = 0;  // nothing reads it
    // The refill countdown in ticks of about a second.
    static inline int challengeHeartGiveTime = kRefillTicks;
    // Mirror of the stored count, refreshed by Initialise, GetHearts and SetHeart.
    int totalHearts = 0;
    // Game time gathered towards the next tick.
    float dtTimeForHearts = 0;

    // At start: the first run stores kStartHearts (raising OnHeartsUpdate); later runs only load
    // the mirror.
    void Initialise();
    // Stores the count, reloads the mirror, then raises EventController::OnHeartsUpdate.
    void SetHeart(int amount);
    int GetHearts();
    void IncreaseHeart(int amount);
    void DecreaseHeart();
    // "MAX" at kFullHearts or more hearts, else the countdown as minutes ":" two-digit seconds
    // ("25:00", "1:05"). A negative countdown is set to 0 first.
    std::string GetTimeInString();
    // The shortened amount: the largest suffix whose factor is not above money, the quotient
    // rounded to 2 decimals (ties to even) in its shortest form: 1500 "1.5K", 999999 "1000K".
    // Amounts below 1 keep their plain digits ("0", "-5").
    static std::string NumberFormat(int64_t money);

protected:
    void Start() override;
    void Update() override;
};
