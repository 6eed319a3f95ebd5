#include "Views/BossLevelOffer.h"

#include "Controller/Controller.h"
#include "Controller/LevelController.h"
#include "Controller/UIController.h"
#include "Services/Navigation.h"
#include "Services/SoundManager.h"
#include "platform/Presentation/Animation.h"
#include "platform/Scene/TypeRegistry.h"

namespace {
// Seconds of game time before the decline button shows.
constexpr float kNoThanksHeldBack = 2.0f;

const RegisterComponent<BossLevelOffer> registration("BossLevelOffer", 0, [](auto& t) {
    t.Field("anim", &BossLevelOffer::anim);
    t.Field("noThanks", &BossLevelOffer::noThanks);
    t.Method("Play", &BossLevelOffer::Play);
    t.Method("Close", &BossLevelOffer::Close);
    t.Method("OnClose", &BossLevelOffer::OnClose);
});

}  // namespace

void BossLevelOffer::OnEnable() {
    StartCoroutine(IE_ShowNoThanks());
}

Routine BossLevelOffer::IE_ShowNoThanks() {
    if (noThanks) noThanks->SetActive(false);
    co_await WaitForSeconds(kNoThanksHeldBack);
    if (noThanks) noThanks->SetActive(true);
}

void BossLevelOffer::Play() {
    // A press during a scene change (a second one, or after another way on was taken) must not
    // change the level kind under a load it did not start.
    if (Navigation::IsLoading()) return;
    // The won level's coins, which its game-over screen would have paid on the way on.
    if (UIController* ui = Controller::Ui()) ui->GrantPendingCoins();
    LevelController::isBossLevel = true;
    // A boss level reached from a won challenge is not that challenge: leaving the flag set
    // would store the boss level's result over the challenge's and bring the challenge back.
    LevelController::isChallengeLevel = false;
    // Nor does the challenge screen reopen over the boss level.
    LevelController::challengeCompleted = false;
    LevelController::challengeBossLevelCoinGetAmount = kBossLevelCoins;
    SoundManager::Play(&SoundManager::button);
    if (Navigation::Instance) Navigation::Instance->LoadScene(0, true, 0);
}

void BossLevelOffer::Close() {
    SoundManager::Play(&SoundManager::button);
    if (anim) anim->Play("CloseUI");
}

void BossLevelOffer::OnClose() {
    gameObject()->SetActive(false);
}
