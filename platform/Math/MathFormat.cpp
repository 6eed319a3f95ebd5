// Text formatting shared by the maths types' ToString.
#include "platform/Math/MathFormat.h"

#include <cstdio>

namespace platform::detail {

std::string FormatFloats(const char* prefix, const float* values, int count, int decimals) {
    std::string out = prefix;
    out += '(';
    char buffer[64];
    for (int i = 0; i < count; ++i) {
        if (i > 0) out += ", ";
        // A float is promoted for printf anyway; spell it out to keep -Wdouble-promotion quiet.
        const int n =
            std::snprintf(buffer, sizeof buffer, "%.*f", decimals, static_cast<double>(values[i]));
        if (n > 0)
            out.append(buffer, static_cast<std::size_t>(n) < sizeof buffer
                                   ? static_cast<std::size_t>(n)
                                   : sizeof buffer - 1);
    }
    out += ')';
    return out;
}

std::string FormatInts(const int* values, int count) {
    std::string out = "(";
    for (int i = 0; i < count; ++i) {
        if (i > 0) out += ", ";
        out += std::to_string(values[i]);
    }
    out += ')';
    return out;
}

}  // namespace platform::detail
