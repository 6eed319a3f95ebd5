// UIButton: the operations that the scene's buttons call. It holds no state: what a press changes
// lives in the level-kind statics, the game flags, the coin balance and the screens it opens.
#pragma once

#include <string>

#include "platform/Core/Component.h"

// Every operation is bound by name from scene data; no code calls them. Most play the button
// sound first; the level handlers reload the main scene (build index 0) behind the fade.
class UIButton : public Component {
public:
    // Coins that WatchAd, GiveCoin and FreeGift add, and the text their reward box shows.
    static constexpr int kGiftCoins = 50;
    static inline const std::string kGiftCoinsText = "50 COINS!";
    // Coins of the debug button.
    static constexpr int kTestCoins = 1000;
    // The setting (Settings/services.json) that lets GiveTestCurrency act; off in a release.
    static constexpr const char* kTestCurrencySetting = "debug.testCurrency";

    // Starts play, only while no game is in play or over and no shop page is alive.
    void Play();
    // Leaves a boss level (a challenge stays set) and reloads.
    void Home();
    void NextLevel();
    // Back to a normal level: clears both level-kind flags and reloads.
    void NoThanks();
    // Clears both level-kind flags and the challenge-end mark; no reload.
    void CancelAllChalengeAndBoss();
    void Replay();
    // Revives at once, without a video.
    void Revive();
    // Both load the scene with build index 2.
    void GoToStandScene();
    void GoToGameplayScene();
    void Back();
    // Opens the shop page (UIController::shop).
    void Purchase();
    void PurchasePopUp();
    void ShowChallengeUI();
    // A rewarded video; its reward adds kGiftCoins and shows the reward box.
    void WatchAd();
    void GiveCoin();
    // When the free gift is due (IncentiveService::IsFreeGiftDue): adds kGiftCoins, shows the
    // reward box and starts the wait for the next one. Otherwise nothing.
    void FreeGift();
    // Adds kTestCoins, only while the debug setting is on.
    void GiveTestCurrency();
    // Reports the unlock; nothing else (isBall is not read).
    void UnlockItem(bool isBall);
    void ToggleSound();
    // Opens the maker's social page (a setting).
    void Like();
    void Share();
    void Rate();
    void Leaderboard();
    void Achievements();
    void DeactiveButton(GameObject* g);
    void DisableButton(GameObject* b);
    // The button sound and nothing else.
    void PlayButtonSound();
    void More();
    void Rank();
    void Settings();
    void OpenShop();
    void CloseShop();
    void OpenFreeGiftPanel();
    void OpenCharacterGiftPanel();
    // Nothing.
    void CloseSettingsButton();
    void Skip();
    void ShowHome();
};
