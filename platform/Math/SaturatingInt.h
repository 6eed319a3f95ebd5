// SaturatingAdd: integer addition that stops at the ends of the int range instead of wrapping,
// for counters that are stored and read back (a level number, a count of plays) and may hold any
// value a damaged or edited file gave them.
#pragma once

#include <climits>

// a + b, or INT_MAX / INT_MIN when the exact sum lies beyond them.
constexpr int SaturatingAdd(int a, int b) {
    if (b > 0 && a > INT_MAX - b) return INT_MAX;
    if (b < 0 && a < INT_MIN - b) return INT_MIN;
    return a + b;
}
