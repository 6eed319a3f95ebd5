/*
 * Keeps a list of distinct owner addresses; the pause lasts until that list is empty.
 */
#include "platform/Core/GamePause.h"

#include <algorithm>
#include <vector>

#include "platform/Core/RunState.h"

namespace {

std::vector<const void*>& holders() {
    static std::vector<const void*> list;
    return list;
}

// Exists for its initialiser, which registers the clearing before any run starts.
const bool registered = [] {
    platform::RegisterRunReset([] { holders().clear(); });
    return true;
}();

}  // namespace

void GamePause::Hold(const void* owner) {
    if (std::find(holders().begin(), holders().end(), owner) == holders().end())
        holders().push_back(owner);
}

void GamePause::Release(const void* owner) {
    // Holds are not counted: Hold(a), Hold(a), Release(a) leaves no entry for a.
    std::erase(holders(), owner);
}

bool GamePause::active() {
    return !holders().empty();
}
