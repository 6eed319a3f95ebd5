// DebugLevel: shows exactly one object of `opponents` when created: the one of the first set
// selection flag, or none. A flag past the end of `opponents` is logged and shows nothing.
#pragma once

#include <array>
#include <vector>

#include "platform/Core/Component.h"

class DebugLevel : public Component {
public:
    static constexpr int kFlagCount = 13;

    // Flag k selects opponents[k].
    bool level0 = false, level1 = false, level2 = false, level3 = false, level4 = false;
    bool level5 = false, level6 = false, level7 = false, level8 = false, level9 = false;
    bool level10 = false, level11 = false, level12 = false;
    std::vector<Ref<GameObject>> opponents;

    // The flags in field order.
    std::array<bool, kFlagCount> Flags() const;

protected:
    void Awake() override;
};
