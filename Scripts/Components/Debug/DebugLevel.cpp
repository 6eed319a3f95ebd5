/*
 * Gathers thirteen separate scene flags into an array, so that a flag's position can serve as an
 * index into opponents. Awake first switches off the listed objects, then lets the lowest set flag
 * choose the one to switch back on.
 */
#include "Components/Debug/DebugLevel.h"

#include <string>

#include "platform/Core/Log.h"
#include "platform/Scene/TypeRegistry.h"

namespace {
const RegisterComponent<DebugLevel> registration("DebugLevel", 0, [](auto& t) {
    t.Field("level0", &DebugLevel::level0);
    t.Field("level1", &DebugLevel::level1);
    t.Field("level2", &DebugLevel::level2);
    t.Field("level3", &DebugLevel::level3);
    t.Field("level4", &DebugLevel::level4);
    t.Field("level5", &DebugLevel::level5);
    t.Field("level6", &DebugLevel::level6);
    t.Field("level7", &DebugLevel::level7);
    t.Field("level8", &DebugLevel::level8);
    t.Field("level9", &DebugLevel::level9);
    t.Field("level10", &DebugLevel::level10);
    t.Field("level11", &DebugLevel::level11);
    t.Field("level12", &DebugLevel::level12);
    t.Field("opponents", &DebugLevel::opponents);
});
}  // namespace

// The order is the mapping: position k must hold the flag that selects opponents[k].
std::array<bool, DebugLevel::kFlagCount> DebugLevel::Flags() const {
    return {level0, level1, level2, level3,  level4,  level5, level6,
            level7, level8, level9, level10, level11, level12};
}

void DebugLevel::Awake() {
    const auto level = Flags();
    for (auto& opponent : opponents)
        if (GameObject* o = opponent.TryGet()) o->SetActive(false);
    for (int k = 0; k < kFlagCount; ++k) {
        if (!level[k]) continue;
        // The size is tested before indexing: with three objects, level5 gives 5 < 3, which is
        // false, and ends in the warning.
        const bool present = k < static_cast<int>(opponents.size()) && opponents[k];
        if (present)
            opponents[k]->SetActive(true);
        else
            Debug::LogWarning("DebugLevel on " + name() + ": flag " + std::to_string(k) +
                              " has no object in opponents");
        // Leaves at the first set flag even if its object was missing, so with level2 and level5
        // set, level5 is not tried.
        return;
    }
}
