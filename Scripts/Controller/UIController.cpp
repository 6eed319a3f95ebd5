#include "Controller/UIController.h"

#include "Components/SimplePopUp.h"
#include "platform/Scene/TypeRegistry.h"

namespace {
const RegisterComponent<UIController> registration("UIController", 0, [](auto& t) {
    t.Field("menu", &UIController::menu);
    t.Field("gamePlay", &UIController::gamePlay);
    t.Field("gameOver", &UIController::gameOver);
    t.Field("shop", &UIController::shop);
    t.Field("bossLevelOffer", &UIController::bossLevelOffer);
    t.Field("winParticle", &UIController::winParticle);
    t.Field("challengeUI", &UIController::challengeUI);
    t.Field("coinGetEffect", &UIController::coinGetEffect);
    t.Field("noAdsPopUp", &UIController::noAdsPopUp);
    t.Field("simplePopUp", &UIController::simplePopUp);
});
}  // namespace

void UIController::ShowGameOver() {
    if (gamePlay) gamePlay->SetActive(false);
    if (gameOver) gameOver->SetActive(true);
}
