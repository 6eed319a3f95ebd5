// UIGameOver: the game-over screen: lays out the result each time it shows, collects the level's
// coins through the flying-coin effect, revives or skips through a rewarded video, or goes on.
#pragma once

#include <string>

#include "platform/Core/Component.h"
#include "platform/Core/Routine.h"
#include "platform/Core/RunState.h"

class MeterView;
class Text;

// Rewarded videos: every caller acts only when the video's result comes back true; with no video
// ready nothing happens at all.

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
    Ref<MeterView> meterView;  // read by nothing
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
    // Clears the level kind and reloads the main scene behind the fade. Coins of a collect still
    // in flight are granted first (UIController::GrantCollectInFlight).
    void GoToNextScene();
    // GoToNextScene, then the interstitial question.
    void NoThanks();
    // The collect button: once per screen (gotCoin), starts the flying coins and the coin sound.
    void GetCoin();
    // A coins-received handler the scene may bind instead of the UI controller's: grants the
    // pending amount, then GoToNextScene.
    void OnReceivedCoins();
    // Video, then: hides the screen and revives (DoRevive).
    void Revive();
    // Video, then: one more normal level counted, and GoToNextScene. On a boss level nothing is
    // counted and it goes on as NoThanks does.
    void Skip();
    // Video, then: GoToNextScene (it does not revive).
    void WatchAdAndRevive();

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void ReviveNow();
    void SkipNow();
};
