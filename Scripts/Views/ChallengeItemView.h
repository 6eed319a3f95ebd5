// ChallengeItemView: one card of the challenge screen: locked by level, ready to buy with coins,
// playable, won (with the moves left) or lost (a retry paid with a heart).
#pragma once

#include <string>
#include <vector>

#include "platform/Core/Component.h"

class Text;

// Everything a card shows is rebuilt from the preference store each time it is enabled (each time
// the challenge screen opens):
//   "challengeInfo<index>"         missing: no result; 1: won; -1: lost, retry for a heart
//   "challengeResultInfo<index>"   moves left when it was won
//   "challengeInfoUnlocked<index>" 1 once bought
// Its buttons do nothing while a scene change runs, so a second tap during the fade neither
// spends twice nor swaps the challenge being loaded.
class ChallengeItemView : public Component {
public:
    // The challenge this card plays; the card at position i of the screen's list has index i.
    int index = 0;
    // Coins the challenge pays at its end, won or lost.
    int reward = 0;
    // Locked while the number of normal levels won plus 1 is below this.
    int minLevelRequirment = 0;
    // Coins that unlock the card.
    int unlockAmount = 0;
    Ref<Text> unlockAmountText;
    Ref<Text> levelRequirmentText;
    Ref<Text> indexText;
    Ref<Text> successMessageText;
    std::vector<Ref<Text>> rewardTexts;
    // The state objects; at most one is shown.
    Ref<GameObject> unlocked;
    Ref<GameObject> locked;
    Ref<GameObject> retry;
    Ref<GameObject> success;
    Ref<GameObject> readyUnlock;

    // Sets the challenge level kind and reloads the main scene, which loads its level.
    void Play();
    // One heart for another try; "Sorry!" / "No hearts remain" without one.
    void Retry();
    // Buys the card with coins and shows it playable; it does not start the challenge. A card
    // bought already takes nothing.
    void UnlockAndPlay();
    // Playable once bought, else the price and the unlock button.
    void CheckUnlockButton();

    // Preference keys of challenge `i`.
    static std::string InfoKey(int i);
    static std::string ResultKey(int i);
    static std::string UnlockedKey(int i);
    static std::string SeenKey(int i);

protected:
    void OnEnable() override;
};
