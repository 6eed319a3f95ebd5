/*
 * Runs the challenge screen while it is enabled: heart counts change on an event, the countdown is
 * polled each frame, and the badge follows per-card keys in PlayerPrefs. Enabling forgets the last
 * timer state, subscribes, fills the counts and marks reachable cards as seen; disabling
 * unsubscribes. SeenNotification writes the keys and CheckToShowNotification looks for them, both
 * through the same Reachable test, so a card that raised the badge is also one that opening the
 * screen marks. A rewarded video leads back through a callback that adds the heart and closes the
 * pop-up.
 */
#include "Views/ChallengeUIView.h"

#include "Components/SimplePopUp.h"
#include "Controller/Controller.h"
#include "Controller/CurrencyController.h"
#include "Controller/EventController.h"
#include "Controller/LevelController.h"
#include "Controller/UIController.h"
#include "Services/AdService/AdService.h"
#include "Services/Helper.h"
#include "Services/SoundManager.h"
#include "Views/ChallengeItemView.h"
#include "platform/Prefs/PlayerPrefs.h"
#include "platform/Scene/TypeRegistry.h"
#include "platform/UI/Graphic.h"

namespace {
const RegisterComponent<ChallengeUIView> registration("ChallengeUIView", 0, [](auto& t) {
    t.Field("timer", &ChallengeUIView::timer);
    t.Field("popUptimer", &ChallengeUIView::popUptimer);
    t.Field("popUpTimerCaption", &ChallengeUIView::popUpTimerCaption);
    t.Field("totalHearts", &ChallengeUIView::totalHearts);
    t.Field("popUptotalHearts", &ChallengeUIView::popUptotalHearts);
    t.Field("heartsPopUp", &ChallengeUIView::heartsPopUp);
    t.Field("notification", &ChallengeUIView::notification);
    t.Field("challengeItemViews", &ChallengeUIView::challengeItemViews);
    t.Method("OnHeartsUpdate", &ChallengeUIView::OnHeartsUpdate);
    t.Method("SeenNotification", &ChallengeUIView::SeenNotification);
    t.Method("CheckToShowNotification", &ChallengeUIView::CheckToShowNotification);
    t.Method("Close", &ChallengeUIView::Close);
    t.Method("ShowHeartsPopUp", &ChallengeUIView::ShowHeartsPopUp);
    t.Method("CloseHeartsPopUp", &ChallengeUIView::CloseHeartsPopUp);
    t.Method("GetOneHeart", &ChallengeUIView::GetOneHeart);
});

// The hearts pop-up's caption over the time to the next heart, and in its place when full.
constexpr const char* kNextHeartCaption = "NEXT HEART IN";
constexpr const char* kFullCaption = "HEARTS FULL";

// The sum is made in 64 bits so that the largest int level does not overflow. With level 9 the sum
// is 10, so a card requiring 10 is reachable and one requiring 11 is not.
bool Reachable(const ChallengeItemView& card, int level) {
    return int64_t{level} + 1 >= card.minLevelRequirment;
}
}  // namespace

void ChallengeUIView::OnEnable() {
    // An empty value equals no pair, so the next Update that finds the currency controller writes
    // the labels even if the countdown has not moved.
    shownTimer_.reset();
    EventController::OnHeartsUpdate.Add(this, &ChallengeUIView::OnHeartsUpdate);
    // Changes made while the screen was disabled did not reach it, so the counts are filled once
    // here.
    OnHeartsUpdate();
    SeenNotification();
}

void ChallengeUIView::OnDisable() {
    EventController::OnHeartsUpdate.Remove(this, &ChallengeUIView::OnHeartsUpdate);
}

void ChallengeUIView::Update() {
    CurrencyController* hearts = Controller::Currency();
    if (!hearts) return;
    // The countdown moves once a second: the labels are rebuilt only when their text would change.
    const bool full = hearts->totalHearts >= CurrencyController::kFullHearts;
    // The full flag is part of the comparison because the caption and the timer's visibility
    // depend on it: going from (40, false) to (40, true) still redraws.
    if (shownTimer_ == std::pair(CurrencyController::challengeHeartGiveTime, full)) return;
    const std::string left = hearts->GetTimeInString();
    Helper::SetText(timer, left);
    Helper::SetText(popUptimer, left);
    Helper::SetText(popUpTimerCaption, full ? kFullCaption : kNextHeartCaption);
    if (Text* shown = popUptimer.TryGet()) shown->gameObject()->SetActive(!full);
    // Read after the text: a negative countdown has been set to 0 by then.
    shownTimer_ = std::pair(CurrencyController::challengeHeartGiveTime, full);
}

void ChallengeUIView::OnHeartsUpdate() {
    CurrencyController* hearts = Controller::Currency();
    if (!hearts) return;
    const std::string count = std::to_string(hearts->GetHearts());
    Helper::SetText(totalHearts, count);
    Helper::SetText(popUptotalHearts, count);
}

void ChallengeUIView::SeenNotification() {
    const int level = LevelController::GetCurrentLevelIndex();
    for (const Ref<ChallengeItemView>& card : challengeItemViews)
        if (card && Reachable(*card, level))
            PlayerPrefs::SetInt(ChallengeItemView::SeenKey(card->index), 1);
    Helper::SetActive(notification, false);
}

void ChallengeUIView::CheckToShowNotification() {
    const int level = LevelController::GetCurrentLevelIndex();
    // One unseen reachable card is enough, and an empty list leaves the badge hidden. HasKey tests
    // presence, so the stored value plays no part.
    bool unseen = false;
    for (const Ref<ChallengeItemView>& card : challengeItemViews)
        if (card && Reachable(*card, level) &&
            !PlayerPrefs::HasKey(ChallengeItemView::SeenKey(card->index)))
            unseen = true;
    Helper::SetActive(notification, unseen);
}

void ChallengeUIView::Close() {
    SoundManager::Play(&SoundManager::button);
    gameObject()->SetActive(false);
}

void ChallengeUIView::ShowHeartsPopUp() {
    SoundManager::Play(&SoundManager::button);
    Helper::SetActive(heartsPopUp, true);
}

void ChallengeUIView::CloseHeartsPopUp() {
    SoundManager::Play(&SoundManager::button);
    Helper::SetActive(heartsPopUp, false);
}

void ChallengeUIView::GetOneHeart() {
    if (!AdService::Instance) return;
    // The screen may be gone when the video ends, so the callback holds a Ref and asks it again
    // before closing the pop-up; adding the heart does not depend on the screen.
    Ref<ChallengeUIView> self(this);
    AdService::Instance->ShowVideoAd([self](bool rewarded) {
        if (!rewarded) return;
        if (CurrencyController* hearts = Controller::Currency()) hearts->IncreaseHeart(1);
        UIController* ui = Controller::Ui();
        if (ui && ui->simplePopUp)
            ui->simplePopUp->Show("Congratulations!", "You've got one heart!");
        if (ChallengeUIView* screen = self.TryGet()) screen->CloseHeartsPopUp();
    });
}
