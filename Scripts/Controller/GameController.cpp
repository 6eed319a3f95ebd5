#include "Controller/GameController.h"

#include <algorithm>
#include <limits>
#include <string>

#include "Components/UtilityService.h"
#include "Controller/Controller.h"
#include "Controller/EventController.h"
#include "Controller/LevelController.h"
#include "Controller/PlayerController.h"
#include "Controller/UIController.h"
#include "Global/GlobalData.h"
#include "Services/AdService/AdService.h"
#include "Services/AnalyticsService.h"
#include "Services/Navigation.h"
#include "Services/SoundManager.h"
#include "Views/ChallengeItemView.h"
#include "Views/ChallengeUIView.h"
#include "platform/Core/Log.h"
#include "platform/Core/Random.h"
#include "platform/Core/Time.h"
#include "platform/Math/SaturatingInt.h"
#include "platform/Prefs/PlayerPrefs.h"
#include "platform/Presentation/ParticleSystem.h"
#include "platform/Scene/TypeRegistry.h"

namespace {
// Coins a normal level pays at its game over; both bounds inclusive.
constexpr int kLevelCoinsLowest = 15;
constexpr int kLevelCoinsHighest = 25;
// A win, not on a boss level, while the count of won normal levels is a multiple of this offers
// the boss level.
constexpr int kBossOfferEveryLevels = 5;
// What a revive gives back: seconds after a time-out, moves after running out of them.
constexpr int kReviveSeconds = 60;
constexpr int kReviveMoves = 5;
// Seconds of game time from the game over to the game-over screen (won, lost) and to the
// question whether an interstitial is due.
constexpr float kWinScreenDelay = 1.0f;
constexpr float kLossScreenDelay = 1.3f;
constexpr float kInterstitialQuestionDelay = 1.2f;

const RegisterComponent<GameController> registration("GameController", 0, [](auto& t) {
    t.Field("debugUnits", &GameController::debugUnits);
    t.Method("DoPlay", &GameController::DoPlay);
    t.Method("DoRevive", &GameController::DoRevive);
    t.Method("DoReplay", &GameController::DoReplay);
    t.Method("DoPause", &GameController::DoPause);
    t.Method("DoReset", &GameController::DoReset);
});

// Every main scene holds a sound manager; a stripped-down scene without one stays silent
// instead of breaking the game over.
SoundManager* Sounds() {
    return SoundManager::Instance.TryGet();
}
}  // namespace

void GameController::Awake() {
    EventController::OnLevelLoaded.Add(this, &GameController::OnLevelArrived);
}

void GameController::OnDestroy() {
    EventController::OnLevelLoaded.Remove(this, &GameController::OnLevelArrived);
}

void GameController::OnLevelArrived(LevelView* /*level*/) {
    if (LevelController::isBossLevel || LevelController::isChallengeLevel) DoPlay();
}

void GameController::Start() {
    if (LevelController::challengeCompleted) {
        Controller::self->uiController->challengeUI->SetActive(true);
        LevelController::challengeCompleted = false;
    }
    DoReset();
}

void GameController::DoReset() {
    GlobalData::isInPreGame = false;
    GlobalData::isInGamePlay = false;
    GlobalData::isGameOver = false;
}

void GameController::DoPlay() {
    if (GlobalData::isInGamePlay) return;
    GlobalData::isInGamePlay = true;
    GlobalData::isToMove = true;
    // The menu gives way to the in-play HUD only here: the HUD marks the game in play when it
    // starts, so it stays inactive until play really begins.
    if (UIController* ui = Controller::self->uiController.TryGet()) {
        if (ui->menu) ui->menu->SetActive(false);
        ui->HideMenu();
    }
    LevelController* level = Controller::self->levelController.get();
    AnalyticsService::LevelStart(std::to_string(level->GetCurrentLevelIndex()), level->isRandom);
    EventController::OnGameStart.Invoke();
}

void GameController::DoGameOver(bool win, bool ignoreGOCheck) {
    if (GlobalData::isGameOver && !ignoreGOCheck) return;
    LevelController* level = Controller::self->levelController.get();
    UIController* ui = Controller::self->uiController.get();

    level->currentCoinGet = Random::Range(kLevelCoinsLowest, kLevelCoinsHighest + 1);
    if (LevelController::isBossLevel || LevelController::isChallengeLevel)
        level->currentCoinGet = LevelController::challengeBossLevelCoinGetAmount;

    GlobalData::isInGamePlay = false;
    GlobalData::isGameOver = true;
    level->win = win;
    // Pin input is blocked from here on: a drag still held would stay held through a revive.
    if (PlayerController* player = Controller::Player()) player->EndDragAtGameOver();

    // Before any level root arrived the start time is the earliest date: keep the count in range.
    const double elapsed = UtilityService::GetAbsTimeDifference(level->levelStartTime);
    const int seconds =
        static_cast<int>(std::min(elapsed, static_cast<double>(std::numeric_limits<int>::max())));
    AnalyticsService::LevelFinish(win, std::to_string(level->GetCurrentLevelIndex()), seconds,
                                  level->isRandom);

    level->CheckToUnlockLevel(win);

    if (win) {
        if (!LevelController::isBossLevel &&
            level->GetCurrentLevelIndex() % kBossOfferEveryLevels == 0)
            ui->bossLevelOffer->SetActive(true);
        if (LevelController::isChallengeLevel) StoreChallengeResult();
        StartCoroutine(IE_WaitAndShowWinGameOver());
        if (SoundManager* sounds = Sounds()) sounds->HapticSuccess();
    } else {
        if (LevelController::isChallengeLevel) StoreChallengeFailure();
        StartCoroutine(IE_WaitAndShowFailGameOver());
    }
    StartCoroutine(IE_WaitAndCheckInterstitialAd());

    EventController::OnGameFinished.Invoke(win);
}

void GameController::DoRevive() {
    AnalyticsService::ReportToSocialNetwork("revival_scene");
    GlobalData::isInGamePlay = true;
    GlobalData::isGameOver = false;
    GlobalData::isInPause = false;
    GlobalData::isReviveTaken = true;
    Time::timeScale = 1;
    LevelController* level = Controller::self->levelController.get();
    switch (level->failReason) {
        case LevelFailReason::Timeout:
            level->timeLeft = SaturatingAdd(level->timeLeft, kReviveSeconds);
            break;
        case LevelFailReason::Outofmoves:
            level->movesLeft = SaturatingAdd(level->movesLeft, kReviveMoves);
            break;
        case LevelFailReason::Trapped:
            break;
    }
}

void GameController::DoReplay() {
    if (Navigation::Instance) Navigation::Instance->LoadScene(0, true, 0);
}

void GameController::DoPause() {}

Routine GameController::IE_WaitAndShowWinGameOver() {
    co_await WaitForSeconds(kWinScreenDelay);
    UIController* ui = Controller::self->uiController.get();
    if (ui->winParticle)
        if (auto* particles = ui->winParticle->GetComponentInChildren<ParticleSystem>())
            particles->Play();
    if (SoundManager* sounds = Sounds()) sounds->PlaySound(sounds->win);
    ui->ShowGameOver();
}

Routine GameController::IE_WaitAndShowFailGameOver() {
    co_await WaitForSeconds(kLossScreenDelay);
    if (SoundManager* sounds = Sounds()) sounds->PlaySound(sounds->lost);
    Controller::self->uiController->ShowGameOver();
}

Routine GameController::IE_WaitAndCheckInterstitialAd() {
    co_await WaitForSeconds(kInterstitialQuestionDelay);
    if (AdService::Instance) AdService::Instance->CheckToShowInterstitialAd(nullptr);
}

std::optional<std::string> GameController::ChallengeKeySuffix() const {
    auto* screen = Controller::self->uiController->challengeUI->GetComponent<ChallengeUIView>();
    const int position = LevelController::challengeLevelIndex;
    if (!screen || position < 0 ||
        position >= static_cast<int>(screen->challengeItemViews.size()) ||
        !screen->challengeItemViews[static_cast<std::size_t>(position)]) {
        Debug::LogError("No challenge card at position " + std::to_string(position) +
                        "; the result is not stored");
        return std::nullopt;
    }
    return std::to_string(screen->challengeItemViews[static_cast<std::size_t>(position)]->index);
}

void GameController::StoreChallengeResult() {
    const auto i = ChallengeKeySuffix();
    if (!i) return;
    PlayerPrefs::SetInt("challengeResultInfo" + *i, Controller::self->levelController->movesLeft);
    PlayerPrefs::SetInt("challengeInfo" + *i, 1);
}

void GameController::StoreChallengeFailure() {
    // The failure mark lets the challenge screen offer a paid retry; a challenge already won
    // keeps its win.
    const auto i = ChallengeKeySuffix();
    if (!i) return;
    if (PlayerPrefs::GetInt("challengeInfo" + *i) != 1)
        PlayerPrefs::SetInt("challengeInfo" + *i, -1);
}
