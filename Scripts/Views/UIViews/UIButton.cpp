/*
 * Turns a press on a scene button into a call on the game's controllers, services or screens. The
 * registration table ties each method to a name that scene data can bind, and the local helpers
 * carry the steps that several handlers share: loading a scene, showing a screen and paying gift
 * coins. Controllers and service objects are looked up at each press, and where a handler tests
 * for one, its absence skips that step. Handlers that leave a level write the static level-kind
 * flags before asking for the load, because statics outlive the scene's objects.
 */
#include "Views/UIViews/UIButton.h"

#include "Controller/Controller.h"
#include "Controller/GameController.h"
#include "Controller/LevelController.h"
#include "Controller/UIController.h"
#include "Global/CONSTANT.h"
#include "Global/GlobalData.h"
#include "RateService.h"
#include "Services/AdService/AdService.h"
#include "Services/AnalyticsService.h"
#include "Services/Helper.h"
#include "Services/Incentive/IncentiveService.h"
#include "Services/IncentivePopUp.h"
#include "Services/Localize/Messages.h"
#include "Services/Navigation.h"
#include "Services/Shop/StoreManager.h"
#include "Services/SocialService.h"
#include "Services/SoundManager.h"
#include "Services/UI/UISound.h"
#include "Views/UIViews/UIGameOver.h"
#include "Views/UIViews/UIPurchase.h"
#include "platform/Core/Application.h"
#include "platform/Core/Log.h"
#include "platform/Scene/TypeRegistry.h"
#include "platform/Services/ServiceSettings.h"

namespace {
// UIGameOver::GoToNextScene passes the same index as a plain 0, so a change in the build order
// must be made in both places.
constexpr int kMainScene = 0;
constexpr int kExtraScene = 2;

// The string is what scene data refers to. A C++ method can be renamed freely as long as its
// string stays; changing a string breaks the bindings that use it.
const RegisterComponent<UIButton> registration("UIButton", 0, [](auto& t) {
    t.Method("Play", &UIButton::Play);
    t.Method("Home", &UIButton::Home);
    t.Method("NextLevel", &UIButton::NextLevel);
    t.Method("NoThanks", &UIButton::NoThanks);
    t.Method("CancelAllChalengeAndBoss", &UIButton::CancelAllChalengeAndBoss);
    t.Method("Replay", &UIButton::Replay);
    t.Method("Revive", &UIButton::Revive);
    t.Method("GoToStandScene", &UIButton::GoToStandScene);
    t.Method("GoToGameplayScene", &UIButton::GoToGameplayScene);
    t.Method("Back", &UIButton::Back);
    t.Method("Purchase", &UIButton::Purchase);
    t.Method("PurchasePopUp", &UIButton::PurchasePopUp);
    t.Method("ShowChallengeUI", &UIButton::ShowChallengeUI);
    t.Method("WatchAd", &UIButton::WatchAd);
    t.Method("GiveCoin", &UIButton::GiveCoin);
    t.Method("FreeGift", &UIButton::FreeGift);
    t.Method("GiveTestCurrency", &UIButton::GiveTestCurrency);
    t.Method("UnlockItem", &UIButton::UnlockItem);
    t.Method("ToggleSound", &UIButton::ToggleSound);
    t.Method("Like", &UIButton::Like);
    t.Method("Share", &UIButton::Share);
    t.Method("Rate", &UIButton::Rate);
    t.Method("Leaderboard", &UIButton::Leaderboard);
    t.Method("Achievements", &UIButton::Achievements);
    t.Method("DeactiveButton", &UIButton::DeactiveButton);
    t.Method("DisableButton", &UIButton::DisableButton);
    t.Method("PlayButtonSound", &UIButton::PlayButtonSound);
    t.Method("More", &UIButton::More);
    t.Method("Rank", &UIButton::Rank);
    t.Method("Settings", &UIButton::Settings);
    t.Method("OpenShop", &UIButton::OpenShop);
    t.Method("CloseShop", &UIButton::CloseShop);
    t.Method("OpenFreeGiftPanel", &UIButton::OpenFreeGiftPanel);
    t.Method("OpenCharacterGiftPanel", &UIButton::OpenCharacterGiftPanel);
    t.Method("CloseSettingsButton", &UIButton::CloseSettingsButton);
    t.Method("Skip", &UIButton::Skip);
    t.Method("ShowHome", &UIButton::ShowHome);
});

// Without a Navigation object no load is requested, but flags that the calling handler has already
// changed stay changed.
void LoadScene(int index) {
    if (Navigation::Instance) Navigation::Instance->LoadScene(index, true, 0);
}

// The member pointer names the slot to open, so one helper serves every screen:
// &UIController::shop reads ui->shop. Both the controller and the slot must be set, otherwise
// nothing is shown.
void ShowScreen(Ref<GameObject> UIController::*screen) {
    UIController* ui = Controller::Ui();
    if (ui && ui->*screen) (ui->*screen)->SetActive(true);
}

// Adds the coins and shows the reward box naming them.
void GrantGiftCoins() {
    // The coins are paid before the box is tried, so the payment does not depend on a box being
    // there. The amount and its text are separate constants (50 and "50 COINS!") and must be
    // changed together.
    StoreManager::GiveProduct(StoreManager::DEFAULT_VIRTUAL_CURENCY, UIButton::kGiftCoins);
    if (IncentivePopUp::Instance)
        IncentivePopUp::Instance->Open("", UIButton::kGiftCoinsText, Messages::ok, false,
                                       [](bool) {});
}
}  // namespace

void UIButton::Play() {
    // UIGamePlay::Start sets isInGamePlay, so once the play page has started, further presses end
    // here, before the sound.
    if (GlobalData::isInGamePlay || GlobalData::isGameOver || UIPurchase::Instance) return;
    SoundManager::Play(&SoundManager::button);
    if (GameController* game = Controller::Game()) game->DoPlay();
}

void UIButton::Home() {
    LevelController::isBossLevel = false;
    SoundManager::Play(&SoundManager::button);
    LoadScene(kMainScene);
}

// No level counter is changed on this path; a level is counted elsewhere, as UIGameOver::SkipNow
// does through IncreaseLevel.
void UIButton::NextLevel() {
    Home();
}

// Differs from Home in two ways: the challenge flag is cleared too, and no button sound is played.
void UIButton::NoThanks() {
    LevelController::isBossLevel = false;
    LevelController::isChallengeLevel = false;
    LoadScene(kMainScene);
}

void UIButton::CancelAllChalengeAndBoss() {
    LevelController::isChallengeLevel = false;
    // UIGameOver::OnEnable sets this mark when a challenge level's result is shown.
    LevelController::challengeCompleted = false;
    LevelController::isBossLevel = false;
}

void UIButton::Replay() {
    if (GameController* game = Controller::Game()) game->DoReplay();
}

void UIButton::Revive() {
    if (GameController* game = Controller::Game()) game->DoRevive();
}

void UIButton::GoToStandScene() {
    LoadScene(kExtraScene);
}

void UIButton::GoToGameplayScene() {
    LoadScene(kExtraScene);
}

void UIButton::Back() {
    Navigation::Back();
}

void UIButton::Purchase() {
    // Set before the screen is activated, so code that runs on activation already finds it true.
    GlobalData::isInPurchasePage = true;
    SoundManager::Play(&SoundManager::button);
    ShowScreen(&UIController::shop);
}

void UIButton::PurchasePopUp() {
    if (IncentivePopUp::Instance) IncentivePopUp::Instance->OpenCoinPopUp();
}

void UIButton::ShowChallengeUI() {
    SoundManager::Play(&SoundManager::button);
    ShowScreen(&UIController::challengeUI);
}

// The reward arrives through a callback that may run after this method has returned. The callback
// captures nothing, so it does not matter whether the button still exists by then.
void UIButton::WatchAd() {
    SoundManager::Play(&SoundManager::button);
    if (AdService::Instance)
        AdService::Instance->ShowVideoAd([](bool rewarded) {
            if (rewarded) GrantGiftCoins();
        });
    // Sent whatever the video does.
    AnalyticsService::Report(UIGameOver::Instance
                                 ? AnalyticsService::COIN_VIDEO_TAKEN_FROM_GAMEOVER
                                 : AnalyticsService::COIN_VIDEO_OFFERED_FROM_PURCHASE_PAGE);
}

// Pays on the press itself, with no video, wait or setting to pass first.
void UIButton::GiveCoin() {
    GrantGiftCoins();
}

void UIButton::FreeGift() {
    // One gift per wait: a press before it is due (the button shows the time left) gives nothing.
    if (!IncentiveService::IsFreeGiftDue()) return;
    AnalyticsService::Report(AnalyticsService::FREE_GIFT_TAKEN);
    GrantGiftCoins();
    // These last two calls are reached only by a press that paid out. A refused press returns
    // earlier and so leaves the running wait as it was.
    IncentiveService::SaveCurrentTime(IncentiveService::DAILY_OFFER_TIME);
    IncentiveService::SetFlagToFirstTimeOffer();
}

void UIButton::GiveTestCurrency() {
    // A test button: a release build that still binds one must not hand out coins.
    if (!ServiceSettings::Flag(kTestCurrencySetting, false)) {
        // The first piece is made a std::string because two C string pointers cannot be joined
        // with +.
        Debug::LogWarning(std::string("UIButton: GiveTestCurrency ignored; the setting ") +
                          kTestCurrencySetting + " is off");
        return;
    }
    // Only the balance changes, by 1000 for each accepted press; unlike the gift paths, no reward
    // box opens.
    StoreManager::GiveProduct(StoreManager::DEFAULT_VIRTUAL_CURENCY, kTestCoins);
}

void UIButton::UnlockItem(bool /*isBall*/) {
    AnalyticsService::Report(AnalyticsService::CHARACTER_UNLOCK_OFFER_TAKEN);
}

void UIButton::ToggleSound() {
    if (!SoundManager::Instance) return;
    // The sound and the icon wait for the callback, so both follow the state the sound manager
    // reports rather than one worked out here. Without a manager the method has already returned
    // and the icon is not touched.
    SoundManager::Instance->ToggleSound([](bool on) {
        // The switch is already in force: a sound just turned off stays silent.
        SoundManager::Play(&SoundManager::button);
        UISound::UpdateSoundIcon(on);
    });
}

void UIButton::Like() {
    AnalyticsService::Report(AnalyticsService::FB_LIKE_CLICKED);
    SoundManager::Play(&SoundManager::button);
    // The event and the sound come before the address is checked, so a press is counted even when
    // there is no page to open.
    const std::string page = CONSTANT::FB_PAGE();
    if (page.empty()) {
        Debug::LogWarning("UIButton: the social page address is not set");
        return;
    }
    Application::OpenURL(page);
}

void UIButton::Share() {
    AnalyticsService::Report(AnalyticsService::SHARE_BUTTON_CLICKED);
    SoundManager::Play(&SoundManager::button);
    if (SocialService::Instance) SocialService::Instance->Share(true);
}

void UIButton::Rate() {
    AnalyticsService::Report(AnalyticsService::RATE_CLICKED);
    SoundManager::Play(&SoundManager::button);
    // The flag is set before the action starts, so it is in place whatever the rating action then
    // does.
    RateService::SetFlagToRate();
    RateService::RateAction();
}

void UIButton::Leaderboard() {
    SoundManager::Play(&SoundManager::button);
    SocialService::ShowLeaderBoard();
}

void UIButton::Achievements() {
    SoundManager::Play(&SoundManager::button);
    SocialService::ShowAchievement();
}

// The target comes from the caller, so one handler can hide any object, not just the button that
// was pressed.
void UIButton::DeactiveButton(GameObject* g) {
    Helper::SetActive(g, false);
}

void UIButton::DisableButton(GameObject* b) {
    Helper::SetActive(b, false);
}

void UIButton::PlayButtonSound() {
    SoundManager::Play(&SoundManager::button);
}

void UIButton::More() {
    SoundManager::Play(&SoundManager::button);
}

void UIButton::Rank() {
    SoundManager::Play(&SoundManager::button);
}

void UIButton::Settings() {
    SoundManager::Play(&SoundManager::button);
}

void UIButton::OpenShop() {
    SoundManager::Play(&SoundManager::button);
}

void UIButton::CloseShop() {
    SoundManager::Play(&SoundManager::button);
}

void UIButton::OpenFreeGiftPanel() {
    SoundManager::Play(&SoundManager::button);
}

void UIButton::OpenCharacterGiftPanel() {
    SoundManager::Play(&SoundManager::button);
}

// Empty but still listed in the registration table, so scene data that binds the name can find it.
// Removing the method means removing its table row and those bindings as well.
void UIButton::CloseSettingsButton() {}

void UIButton::Skip() {}

void UIButton::ShowHome() {}
