// WarnOnce: the kit's drop-ins meet bad scene values (a zero duration, a short array) with one
// warning per component and skip the step, instead of dividing by zero or reading past the end.
#pragma once

#include <string>
#include <utility>

#include "platform/Core/Log.h"

// Logs the warning `text()` makes the first time `warned` is false, then sets it. The text is
// made only then: the callers check every frame.
template <class MakeText>
void WarnOnce(bool& warned, MakeText&& text) {
    if (warned) return;
    warned = true;
    Debug::LogWarning(std::string(std::forward<MakeText>(text)()));
}
