// UIGameOver: the game-over screen. This first form lays out the result and goes on to the next
// level; collecting coins, reviving and skipping through rewarded videos come with the screens
// and economy work.
#pragma once

#include <string>

#include "platform/Core/Component.h"
#include "platform/Core/Routine.h"
#include "platform/Core/RunState.h"

class Text;

class UIGameOver : public Component {
public:
    // Taken when the screen is created; a reload destroys it.
    static inline StaticInstance<UIGameOver, InstanceClaim::NewestWins> Instance;

    Ref<GameObject> winLabel;
    Ref<GameObject> bossWin;
    Ref<GameObject> bossFail;
    Ref<GameObject> failLabel;
    Ref<GameObject> unlockScreenUI;  // nothing reads it
    Ref<GameObject> noThanks;
    Ref<Text> failReason;
    Ref<Text> bossFailReason;
    Ref<GameObject> bossReviveButton;
    Ref<GameObject> bossAddMoveButton;
    Ref<GameObject> bossTimeOutButton;
    Ref<Text> bossChallengeLevelCoinGetText;
    bool gotCoin = false;

    // Activates the retry button that matches the level controller's fail reason.
    void AddBossButton();
    std::string GetFailReasonName() const;
    // Hides the no-thanks button for 3 s of game time; nothing starts it.
    Routine IE_ShowNoThanksButton();
    // Clears the level kind and reloads the main scene behind the fade.
    void GoToNextScene();
    void NoThanks();

protected:
    void Awake() override;
    void OnEnable() override;
};
