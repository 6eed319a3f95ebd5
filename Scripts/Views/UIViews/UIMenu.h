// UIMenu: the level header. When it starts it shows the header of a normal level, or that of a
// boss or challenge level with its name; while a boss or challenge level runs it counts the
// level's time budget down once a second, shows the moves left, and loses the level by Timeout
// when the time runs out. No other code counts time.
#pragma once

#include <string>

#include "platform/Core/Component.h"
#include "platform/Core/RunState.h"

class Animation;
class Text;

// Call order 111: it starts after the level controller and the level root, whose start sets the
// moves and time budget it reads. The countdown runs from the level's arrival (not from Play)
// and stands still while the game is over, so a revive lets it go on.
class UIMenu : public Component {
public:
    // The header created last (each main scene holds one; a reload destroys it).
    static inline StaticInstance<UIMenu, InstanceClaim::NewestWins> Instance;

    // Plays the clips "Show" and "Hide".
    Ref<Animation> upgradeMenuShowHide;
    Ref<GameObject> normalLevelInfo;
    Ref<GameObject> bossLevelInfo;
    Ref<Text> bossLevelText;
    // Moves left ("7 MOVES"); the level controller writes "0 MOVES" when they run out.
    Ref<Text> bossMoves;
    // Time left; its object is shown from the first tick on.
    Ref<Text> bossTime;
    Ref<GameObject> bossTimeObject;
    // Shown on boss and challenge levels, and on normal levels.
    Ref<GameObject> cancel;
    Ref<GameObject> restart;
    // Game time gathered toward the next tick. A tick takes the frame at which a whole second has
    // gathered plus the frame that consumes it; the excess is dropped.
    float dtTime = 0;

    void ShowUpgradeMenu();
    void HideUpgradeMenu();
    // Whole seconds as total minutes, ":" and two-digit seconds: 65 "1:05", 3661 "61:01";
    // below 0 reads as 0.
    static std::string FormatTime(int seconds);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
};
