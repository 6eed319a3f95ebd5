// BossLevelOffer: the panel that offers a boss level after a qualifying win. Play sets the boss
// level with its 200-coin reward and reloads the main scene; the decline button, held back for
// its first 2 s on screen, closes the panel with its closing clip.
#pragma once

#include "platform/Core/Component.h"
#include "platform/Core/Routine.h"

class Animation;

class BossLevelOffer : public Component {
public:
    static constexpr int kBossLevelCoins = 200;

    // Carries the clip "CloseUI", whose end the scene binds to OnClose.
    Ref<Animation> anim;
    Ref<GameObject> noThanks;

    // The boss level: the won level's pending coins granted (once), boss flag set, challenge flag
    // and challenge end cleared, reward 200, the button sound and the main scene reloaded behind
    // the fade. Nothing while a scene change runs.
    void Play();
    // The button sound, then "CloseUI".
    void Close();
    // Hides the panel.
    void OnClose();
    // Hides noThanks for 2 s of game time, then shows it.
    Routine IE_ShowNoThanks();

protected:
    void OnEnable() override;
};
