#include "platform/Core/RunState.h"

#include <vector>

namespace platform {
namespace {
// Function-local so that registrations from other translation units' static initialisers work.
std::vector<std::function<void()>>& Resets() {
    static std::vector<std::function<void()>> resets;
    return resets;
}
}  // namespace

void RegisterRunReset(std::function<void()> reset) {
    Resets().push_back(std::move(reset));
}

void ResetRunState() {
    for (auto& reset : Resets()) reset();
}
}  // namespace platform
