// UIMenu: the menu and in-play HUD; for now the single instance and the level header's moves text.
#pragma once

#include <string>

#include "platform/Core/Component.h"
#include "platform/Core/RunState.h"

// The HUD work gives it its panels and labels.
class UIMenu : public Component {
public:
    // The header created last (each main scene holds one; a reload destroys it).
    static inline StaticInstance<UIMenu, InstanceClaim::NewestWins> Instance;

    // The moves text of the level header ("0 MOVES"). Plain text until the UI text label is
    // available; the HUD work turns it into the label.
    std::string bossMoves;

protected:
    void Awake() override;
};
