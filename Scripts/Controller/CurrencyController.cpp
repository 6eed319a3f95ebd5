/*
 * Keeps the heart count in the preference store with a mirror in memory, refills it on a
 * frame-driven countdown, and formats coin amounts. Heart changes go through SetHeart, which
 * stores, reloads the mirror and then raises the event, so handlers already see the new count.
 * Update and GetTimeInString test the mirror, not the store, so a count stored by other code goes
 * unnoticed until the mirror is refreshed.
 */
#include "Controller/CurrencyController.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "Controller/EventController.h"
#include "platform/Core/RunState.h"
#include "platform/Core/Time.h"
#include "platform/Prefs/PlayerPrefs.h"
#include "platform/Scene/TypeRegistry.h"

namespace {
const RegisterComponent<CurrencyController> registration("CurrencyController", 104, [](auto& t) {
    t.Field("totalGoldCollected", &CurrencyController::totalGoldCollected);
});
const RunStatics resets{CurrencyController::challengeHeartGiveTime};

constexpr const char* kSuffixLetters[] = {"", "K", "M", "B", "T", "Q"};

int Saturated(int64_t value) {
    return static_cast<int>(std::clamp<int64_t>(value, std::numeric_limits<int>::min(),
                                                std::numeric_limits<int>::max()));
}

// The shortest fixed-point text that reads back as `value`.
std::string Shortest(double value) {
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    // to_chars writes no terminating zero, so the end pointer gives the length.
    return std::string(buffer, result.ptr);
}
}  // namespace

void CurrencyController::Start() {
    Initialise();
}

void CurrencyController::Initialise() {
    if (!PlayerPrefs::HasKey(HEARTS))
        SetHeart(kStartHearts);
    else
        totalHearts = PlayerPrefs::GetInt(HEARTS);
}

void CurrencyController::SetHeart(int amount) {
    PlayerPrefs::SetInt(HEARTS, amount);
    GetHearts();
    if (EventController::OnHeartsUpdate) EventController::OnHeartsUpdate.Invoke();
}

int CurrencyController::GetHearts() {
    totalHearts = PlayerPrefs::GetInt(HEARTS);
    return totalHearts;
}

void CurrencyController::IncreaseHeart(int amount) {
    // The sum is formed in 64 bits because an int addition could overflow before Saturated had a
    // chance to clamp it.
    SetHeart(Saturated(int64_t{GetHearts()} + amount));
}

void CurrencyController::DecreaseHeart() {
    SetHeart(Saturated(int64_t{GetHearts()} - 1));
}

void CurrencyController::Update() {
    // At full hearts neither the gathered time nor the countdown moves, so both resume where they
    // stopped once a heart is spent.
    if (totalHearts >= kFullHearts) return;
    if (dtTimeForHearts < 1) {
        dtTimeForHearts += Time::deltaTime();
        return;
    }
    dtTimeForHearts = 0;
    --challengeHeartGiveTime;
    if (challengeHeartGiveTime < 0) {
        challengeHeartGiveTime = kRefillTicks;
        // GetHearts reloads the mirror from the store first, so a stale mirror cannot push the
        // count above full.
        if (GetHearts() < kFullHearts) SetHeart(GetHearts() + 1);
    }
}

std::string CurrencyController::GetTimeInString() {
    if (challengeHeartGiveTime < 0) challengeHeartGiveTime = 0;
    if (totalHearts >= kFullHearts) return "MAX";
    const int minutes = challengeHeartGiveTime / 60 % 60;
    const int seconds = challengeHeartGiveTime % 60;
    return std::to_string(minutes) + ":" + (seconds < 10 ? "0" : "") + std::to_string(seconds);
}

std::string CurrencyController::NumberFormat(int64_t money) {
    std::string text = std::to_string(money);
    for (int n = 0; n <= static_cast<int>(suffixes::Q); ++n) {
        const double factor = std::pow(10.0, 3 * n);
        // Factors grow with n, so the first one above money ends the search and text keeps the
        // last that fitted. 1234567 becomes "1234567", then "1234.57K", then "1.23M", and stops at
        // 10^9.
        if (factor > static_cast<double>(money)) break;
        // Two decimals, ties to the even digit (the default rounding mode of nearbyint).
        const double rounded = std::nearbyint(static_cast<double>(money) / factor * 100.0) / 100.0;
        text = Shortest(rounded) + kSuffixLetters[n];
    }
    return text;
}
