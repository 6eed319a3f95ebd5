// Helper: the delayed call, per-delay wait caches, short number texts, remap, shuffle and the
// null-safe object and label switches.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/Core/Component.h"
#include "platform/Core/Random.h"
#include "platform/Core/Routine.h"

class Text;

// A component type with static members only.
class Helper : public Component {
public:
    // Caches keyed by the exact delay (seconds); entries live for the whole run.
    static inline std::map<float, WaitForSeconds> WaitTimes;
    static inline std::map<float, WaitForSecondsRealtime> WaitRealTimes;

    // Calls `callback` once, `delay` seconds later (real time when ignoreTimescale, else game
    // time), from a routine started on `go`: it never calls back if go's object is deactivated
    // or destroyed first. Returns the routine's handle (empty when go's object is inactive).
    static Coroutine Wait(Component* go, float delay, std::function<void()> callback,
                          bool ignoreTimescale);

    // The shared wait for `delay` seconds; the reference stays valid for the whole run.
    static const WaitForSeconds& GetWaitForSeconds(float delay);
    static const WaitForSecondsRealtime& GetWaitForSecondsRealtime(float delay);

    // "1.23K", "123.5K", "1.2M", "-2,500": millions with up to one decimal, 100,000 and above
    // in thousands with one, 1,000 and above in thousands with two, below 1,000 grouped by
    // groups of three. Decimals are rounded half up and trailing zeros dropped. Separators are
    // the C locale's '.' and ','.
    static std::string FormatNumber(int64_t num);

    // The number a player reads for a count from 0 (a level won, a card's index): count + 1 in
    // plain decimal, computed wide so 2147483647 reads "2147483648" rather than overflowing.
    static std::string CountFromOne(int32_t count);

    // (value - from1) / (to1 - from1) * (to2 - from2) + from2 in floats, unclamped.
    static float Remap(float value, float from1, float to1, float from2, float to2);

    // Shuffles the elements from startFrom to the end in place; earlier ones never move.
    template <class T>
    static void Reshuffle(std::vector<T>& lists, int startFrom) {
        ReshuffleRange(lists, startFrom);
    }
    template <class T, std::size_t N>
    static void Reshuffle(std::array<T, N>& lists, int startFrom) {
        ReshuffleRange(lists, startFrom);
    }

    // Null-safe switches for optional scene objects: nothing when the target is missing or gone.
    static void SetActive(const Ref<GameObject>& object, bool active);
    static void SetText(const Ref<Text>& label, const std::string& text);

private:
    static Routine WaitCall(float delay, std::function<void()> callback, bool ignoreTimescale);

    template <class C>
    static void ReshuffleRange(C& lists, int startFrom) {
        for (int i = startFrom < 0 ? 0 : startFrom; i < static_cast<int>(lists.size()); ++i) {
            const int r = Random::Range(i, static_cast<int>(lists.size()));
            std::swap(lists[static_cast<std::size_t>(i)], lists[static_cast<std::size_t>(r)]);
        }
    }
};
