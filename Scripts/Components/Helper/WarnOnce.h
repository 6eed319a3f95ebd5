// WarnOnce: the kit's drop-ins meet bad scene values (a zero duration, a short array) with one
// warning per component and skip the step, instead of dividing by zero or reading past the end.
#pragma once

#include <string_view>

#include "platform/Core/Log.h"

// Logs `text` as a warning the first time `warned` is false, then sets it.
inline void WarnOnce(bool& warned, std::string_view text) {
    if (warned) return;
    warned = true;
    Debug::LogWarning(text);
}
