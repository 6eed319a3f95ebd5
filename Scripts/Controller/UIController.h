// UIController: the main scene's screen references; for now those the game flow reads.
#pragma once

#include "platform/Core/Component.h"

class SimplePopUp;

// The screens work adds the remaining references and the coin hand-over.
class UIController : public Component {
public:
    Ref<GameObject> menu;
    // The in-play HUD and the game-over screen that ShowGameOver swaps.
    Ref<GameObject> gamePlay;
    Ref<GameObject> gameOver;
    // Pin input stops while either of these two is shown.
    Ref<GameObject> shop;
    Ref<GameObject> bossLevelOffer;
    // The win effect played before the won game-over screen.
    Ref<GameObject> winParticle;
    // The challenge screen, carrying ChallengeUIView.
    Ref<GameObject> challengeUI;
    Ref<GameObject> coinGetEffect;
    // The message boxes: shown when the coin meter's video is not ready, and the title-and-message
    // box of the challenge cards and the hearts.
    Ref<SimplePopUp> noAdsPopUp;
    Ref<SimplePopUp> simplePopUp;

    // Hides the in-play HUD, then shows the game-over screen.
    void ShowGameOver();
};
