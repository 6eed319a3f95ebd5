// CMath: a signed angle in the ground plane, two percentages, a short number text with "K" and
// English ordinals.
#pragma once

#include <string>

#include "platform/Math/Vector3.h"

class CMath {
public:
    // Degrees between the two vectors (0..180), negative when the y of angle1 x angel2 is below 0,
    // so it tells which way to turn in the horizontal plane. 0 when either vector is zero.
    static float GetAngle(Vector3 angle1, Vector3 angel2);
    // 100 / number (an infinity or not-a-number for 0).
    static float GetPercentage(float number);
    // value x percentageValue / 100, truncated toward zero ((7, 15) gives 1, (-7, 15) gives -1).
    // The product is taken in 64 bits; a result beyond the int range is clamped to it.
    static int GetPercentage(int value, int percentageValue);
    // Below 10,000: the whole number, grouped by threes ("9,999", "-50,000"); below 100,000:
    // thousands with at most one decimal and "K" ("12.3K"); from 100,000 on, the same rule
    // applied again to num / 1000, followed by "K" ("123K", "1,235K", "12.3KK"). Decimals round
    // half away from zero on the 15 significant digits of num; separators are '.' and ','.
    // Infinities and not-a-number read "Infinity", "-Infinity" and "NaN".
    static std::string FormatNumberWithK(double num);
    // "1st", "2nd", "3rd", "4th", "11th", "12th", "13th", "21st", "101st", "111th", "0th";
    // a negative number is its magnitude's ordinal after a minus sign ("-1st").
    static std::string GetIndexPostFix(int index);
};
