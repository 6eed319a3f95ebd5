/*
 * Shows one challenge as a card in a single state and turns its buttons into purchases, retries or
 * a scene load. OnEnable hides every state object, then picks one from the level reached and the
 * stored result, leaving the bought-or-not choice to CheckUnlockButton. UnlockAndPlay pays coins
 * and refreshes the card through that same method, while Retry pays a heart and goes on through
 * Play. Play hands the choice to the next scene in LevelController's static fields, so they must
 * be set before the load starts. The card reads results from the store but does not write them.
 */
#include "Views/ChallengeItemView.h"

#include "Components/SimplePopUp.h"
#include "Controller/Controller.h"
#include "Controller/CurrencyController.h"
#include "Controller/LevelController.h"
#include "Controller/UIController.h"
#include "Services/Helper.h"
#include "Services/Navigation.h"
#include "Services/Shop/StoreManager.h"
#include "Services/SoundManager.h"
#include "platform/Prefs/PlayerPrefs.h"
#include "platform/Scene/TypeRegistry.h"
#include "platform/UI/Graphic.h"

namespace {
constexpr int kMainScene = 0;
constexpr int kWon = 1;
constexpr int kLost = -1;
// The message box's texts.
constexpr const char* kSorry = "Sorry!";
constexpr const char* kNoHearts = "No hearts remain";
constexpr const char* kNoCoins = "Not enough coins!";

const RegisterComponent<ChallengeItemView> registration("ChallengeItemView", 0, [](auto& t) {
    t.Field("index", &ChallengeItemView::index);
    t.Field("reward", &ChallengeItemView::reward);
    t.Field("minLevelRequirment", &ChallengeItemView::minLevelRequirment);
    t.Field("unlockAmount", &ChallengeItemView::unlockAmount);
    t.Field("unlockAmountText", &ChallengeItemView::unlockAmountText);
    t.Field("levelRequirmentText", &ChallengeItemView::levelRequirmentText);
    t.Field("indexText", &ChallengeItemView::indexText);
    t.Field("successMessageText", &ChallengeItemView::successMessageText);
    t.Field("rewardTexts", &ChallengeItemView::rewardTexts);
    t.Field("unlocked", &ChallengeItemView::unlocked);
    t.Field("locked", &ChallengeItemView::locked);
    t.Field("retry", &ChallengeItemView::retry);
    t.Field("success", &ChallengeItemView::success);
    t.Field("readyUnlock", &ChallengeItemView::readyUnlock);
    t.Method("Play", &ChallengeItemView::Play);
    t.Method("Retry", &ChallengeItemView::Retry);
    t.Method("UnlockAndPlay", &ChallengeItemView::UnlockAndPlay);
    t.Method("CheckUnlockButton", &ChallengeItemView::CheckUnlockButton);
});

// Without a UI controller or a pop-up the text is dropped silently; callers return after it either
// way, so a refusal stays a refusal.
void Message(const std::string& title, const std::string& message) {
    UIController* ui = Controller::Ui();
    if (ui && ui->simplePopUp) ui->simplePopUp->Show(title, message);
}
}  // namespace

// Index 3 gives "challengeInfo3". These key texts are the save format: changing one makes progress
// already stored under it unreachable.
std::string ChallengeItemView::InfoKey(int i) {
    return "challengeInfo" + std::to_string(i);
}

std::string ChallengeItemView::ResultKey(int i) {
    return "challengeResultInfo" + std::to_string(i);
}

std::string ChallengeItemView::UnlockedKey(int i) {
    return "challengeInfoUnlocked" + std::to_string(i);
}

std::string ChallengeItemView::SeenKey(int i) {
    return "challengeSeen" + std::to_string(i);
}

void ChallengeItemView::OnEnable() {
    const int level = LevelController::GetCurrentLevelIndex();
    // Hiding all five first lets each path below show just its own object, whatever the card
    // showed before it was disabled.
    for (auto* state : {&unlocked, &locked, &retry, &success, &readyUnlock})
        Helper::SetActive(*state, false);
    Helper::SetText(indexText, Helper::CountFromOne(index));
    for (const Ref<Text>& label : rewardTexts) Helper::SetText(label, std::to_string(reward));

    // The order matters: the level lock wins over everything, a stored result over the unlock.
    if (int64_t{level} + 1 < minLevelRequirment) {
        // With a requirement of 10, a level index of 8 gives 9 < 10 and locks the card, while 9
        // gives 10 < 10 and lets it through. The sum is widened to 64 bits so that adding 1 cannot
        // overflow.
        Helper::SetActive(locked, true);
        Helper::SetText(levelRequirmentText, "Reach \nLevel " + std::to_string(minLevelRequirment));
        return;
    }
    // A missing key means no result yet, so it is tested by presence and not through the default
    // value GetInt would return.
    if (!PlayerPrefs::HasKey(InfoKey(index))) {
        CheckUnlockButton();
        return;
    }
    switch (PlayerPrefs::GetInt(InfoKey(index))) {
        case kLost:
            Helper::SetActive(retry, true);
            break;
        case kWon:
            Helper::SetActive(success, true);
            Helper::SetText(successMessageText,
                            std::to_string(PlayerPrefs::GetInt(ResultKey(index))) + " moves left");
            break;
        // Any other stored value leaves all five state objects hidden.
        default:
            break;
    }
}

// Checks neither level, purchase nor hearts: it relies on OnEnable having shown the right buttons
// and on Retry having taken its payment first.
void ChallengeItemView::Play() {
    if (Navigation::IsLoading()) return;
    LevelController::isChallengeLevel = true;
    LevelController::challengeLevelIndex = index;
    LevelController::challengeBossLevelCoinGetAmount = reward;
    SoundManager::Play(&SoundManager::button);
    if (Navigation::Instance) Navigation::Instance->LoadScene(kMainScene, true, 0);
}

void ChallengeItemView::Retry() {
    // Play makes this same check, but only after the heart would be gone, so it has to come before
    // the payment too.
    if (Navigation::IsLoading()) return;
    CurrencyController* hearts = Controller::Currency();
    // Without a currency controller no heart can be taken, so no try is given.
    if (!hearts) return;
    if (hearts->GetHearts() <= 0) {
        Message(kSorry, kNoHearts);
        return;
    }
    hearts->DecreaseHeart();
    Play();
}

void ChallengeItemView::UnlockAndPlay() {
    if (Navigation::IsLoading()) return;
    // Bought already (a double tap, or a stale button): nothing more to pay.
    if (PlayerPrefs::GetInt(UnlockedKey(index)) == 1) {
        CheckUnlockButton();
        return;
    }
    // A balance equal to the price is enough: 50 coins buy a card costing 50, and 49 bring up the
    // message.
    if (StoreManager::GetBalance(StoreManager::DEFAULT_VIRTUAL_CURENCY) < unlockAmount) {
        Message(kSorry, kNoCoins);
        return;
    }
    // The flag must be stored before CheckUnlockButton runs, since that method reads it back and
    // would otherwise show the price again. It also sends any repeated press into the branch
    // above, which takes no coins.
    PlayerPrefs::SetInt(UnlockedKey(index), 1);
    StoreManager::TakeBalance(unlockAmount, StoreManager::DEFAULT_VIRTUAL_CURENCY);
    CheckUnlockButton();
}

void ChallengeItemView::CheckUnlockButton() {
    if (PlayerPrefs::GetInt(UnlockedKey(index)) == 1) {
        Helper::SetActive(unlocked, true);
        // Needed after a purchase, when the unlock button is still showing; on the way from
        // OnEnable it is hidden already. The locked, retry and success objects are not touched
        // here, so they rely on OnEnable having hidden them.
        Helper::SetActive(readyUnlock, false);
        return;
    }
    Helper::SetText(unlockAmountText, std::to_string(unlockAmount));
    Helper::SetActive(unlocked, false);
    Helper::SetActive(readyUnlock, true);
}
