// Text formatting shared by the maths types' ToString (internal).
#pragma once

#include <string>

namespace platform::detail {

// "<prefix>(v0, v1, ...)" with each value printed with `decimals` fixed decimals.
std::string FormatFloats(const char* prefix, const float* values, int count, int decimals);
// "(v0, v1, ...)" for integer components.
std::string FormatInts(const int* values, int count);

}  // namespace platform::detail
