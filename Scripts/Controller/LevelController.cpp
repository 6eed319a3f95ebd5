/*
 * Chooses a level scene when the main scene starts, loads it on top, and keeps the stored progress
 * counters. The static level kind picks one of three load paths, and the same flags later route a
 * win to the boss or the normal counter. The normal and boss paths switch to a rotating index once
 * the stored counter passes the authored range. The two check methods turn an empty rope list or
 * spent moves into a call to the game controller, which ends the level.
 */
#include "Controller/LevelController.h"

#include "Components/UtilityService.h"
#include "Controller/Controller.h"
#include "Controller/EnvironmentController.h"
#include "Controller/GameController.h"
#include "Controller/UIController.h"
#include "Services/Navigation.h"
#include "Views/ChallengeUIView.h"
#include "Views/LevelView.h"
#include "Views/UIViews/UIMenu.h"
#include "platform/Core/Log.h"
#include "platform/Core/Random.h"
#include "platform/Core/RunState.h"
#include "platform/Math/SaturatingInt.h"
#include "platform/Prefs/PlayerPrefs.h"
#include "platform/Runtime/Engine.h"
#include "platform/Scene/SceneManager.h"
#include "platform/Scene/TypeRegistry.h"
#include "platform/UI/Graphic.h"

namespace {
// A normal level whose scene is not in the build is replaced by one of these; both inclusive.
constexpr int kStandInLevelLowest = 10;
constexpr int kStandInLevelHighest = 33;

const RegisterComponent<LevelController> registration("LevelController", 100, [](auto& t) {
    t.Field("maxBossLevel", &LevelController::maxBossLevel);
    t.Field("maxLevel", &LevelController::maxLevel);
    t.Field("debugLevel", &LevelController::debugLevel);
    t.Field("redButton", &LevelController::redButton);
    t.Field("greenButton", &LevelController::greenButton);
    t.Field("blueButton", &LevelController::blueButton);
    t.Field("yellowButton", &LevelController::yellowButton);
    t.Method("InitialisedSnakes", &LevelController::InitialisedSnakes);
});

const RunStatics resets{LevelController::isBossLevel, LevelController::challengeLevelIndex,
                        LevelController::challengeBossLevelCoinGetAmount,
                        LevelController::isChallengeLevel, LevelController::challengeCompleted};

// The scene `prefix` + index when it is in the build; else, with a log line, the one the
// index names modulo the number of such scenes that ship ("<prefix>0" upwards, without a gap).
// A stored counter or an edited index past the shipped scenes would otherwise name a scene that
// fails to load and leave the board empty for good.
std::string ShippedScene(const std::string& prefix, int index) {
    const std::string name = prefix + std::to_string(index);
    if (UtilityService::DoesSceneExist(name)) return name;
    int shipped = 0;
    while (UtilityService::DoesSceneExist(prefix + std::to_string(shipped))) ++shipped;
    // Without a scene 0 there is nothing to wrap to, and the modulo below would divide by zero.
    if (shipped == 0) return name;
    // Adding the count before the second modulo brings a negative index into range: with 5 scenes,
    // 7 gives 2 and -1 gives 4.
    const int wrapped = (index % shipped + shipped) % shipped;
    const std::string replacement = prefix + std::to_string(wrapped);
    Debug::Log("Replacing " + name + " with " + replacement);
    return replacement;
}

void FullFade() {
    if (Navigation::Instance) Navigation::Instance->FullFade();
}
void EndLoad() {
    if (Navigation::Instance) Navigation::Instance->EndLoad();
}
}  // namespace

void LevelController::Start() {
    FullFade();
    if (isBossLevel)
        InitiateBossLevel();
    else if (isChallengeLevel)
        InitiateChallengeLevel();
    else
        InitiateNormalLevels();
    // Reached for every level kind, after the load request. The hub, its uiController and
    // challengeUI must be set by now; only the view component may be absent.
    if (auto* screen = Controller::self->uiController->challengeUI->GetComponent<ChallengeUIView>())
        screen->CheckToShowNotification();
}

int LevelController::GetCurrentLevelIndex() {
    return PlayerPrefs::GetInt("Level");
}

int LevelController::GetCurrentBossLevelIndex() const {
    return PlayerPrefs::GetInt("BossLevel");
}

int LevelController::GetCurrentChallengeLevelIndex() const {
    return challengeLevelIndex;
}

void LevelController::LoadScene(const std::string& levelName) {
    SceneManager::LoadScene(levelName, LoadSceneMode::Additive);
}

void LevelController::InitiateNormalLevels() {
    int n = GetCurrentLevelIndex();
    isRandom = false;
    if (n >= maxLevel) {
        isRandom = true;
        n = PlayerPrefs::GetInt("PrefabLevelIndex");
    }
    // Applied after the range test, so isRandom still speaks of the stored level and not of the
    // debug index.
    if (debugLevel >= 0) n = debugLevel;
    std::string name = "Level " + std::to_string(n);
    if (!UtilityService::DoesSceneExist(name)) {
        const int r = Random::Range(kStandInLevelLowest, kStandInLevelHighest + 1);
        Debug::Log("Replacing Level " + std::to_string(n) + " with level " + std::to_string(r));
        name = "Level " + std::to_string(r);
    }
    LoadScene(name);
    EndLoad();
}

void LevelController::InitiateBossLevel() {
    int b = GetCurrentBossLevelIndex();
    isRandom = false;
    if (b >= maxBossLevel) {
        isRandom = true;
        b = PlayerPrefs::GetInt("PrefabBossLevelIndex");
    }
    LoadScene(ShippedScene("Level Boss ", b));
    EndLoad();
}

// Challenges keep no rotating index; an index past the shipped scenes is wrapped by ShippedScene
// alone.
void LevelController::InitiateChallengeLevel() {
    isRandom = challengeLevelIndex >= maxBossLevel;
    LoadScene(ShippedScene("Level Challenge ", challengeLevelIndex));
    EndLoad();
}

// Tests the boss flag first, as Start does, so with both flags set the boss counter advances. A
// challenge win reaches IncreaseLevel, which returns at once.
void LevelController::CheckToUnlockLevel(bool won) {
    if (!won) return;
    if (isBossLevel)
        IncreaseBossLevel();
    else
        IncreaseLevel();
}

void LevelController::IncreaseLevel() {
    if (isChallengeLevel) return;
    const int level = SaturatingAdd(GetCurrentLevelIndex(), 1);
    PlayerPrefs::SetInt("Level", level);
    // Tests the count just stored, so the environment changes with the win that completes a full
    // group of levels.
    if (level % EnvironmentController::kLevelsPerEnvironment == 0)
        Controller::self->environmentController->Increase();
    // Advances on normal wins below maxLevel too. With maxLevel 50 and both counters starting at
    // 0, the 50th win stores Level 50 and wraps this one to 0, so the rotation opens with the
    // first scene.
    const int next = SaturatingAdd(PlayerPrefs::GetInt("PrefabLevelIndex"), 1);
    PlayerPrefs::SetInt("PrefabLevelIndex", next < maxLevel ? next : 0);
}

void LevelController::IncreaseBossLevel() {
    PlayerPrefs::SetInt("BossLevel", SaturatingAdd(GetCurrentBossLevelIndex(), 1));
    const int next = SaturatingAdd(PlayerPrefs::GetInt("PrefabBossLevelIndex"), 1);
    PlayerPrefs::SetInt("PrefabBossLevelIndex", next < maxBossLevel ? next : 0);
}

// Needs a loaded level. Nested rope passes can call this repeatedly after the last rope is gone;
// passing false as the second argument lets DoGameOver ignore the repeats.
void LevelController::CheckLevelComplete() {
    if (currentLevelView->ropeViews.empty())
        Controller::self->gameController->DoGameOver(true, false);
}

void LevelController::CheckOutOfMove() {
    if (movesLeft > 0) return;
    if (UIMenu::Instance && UIMenu::Instance->bossMoves)
        UIMenu::Instance->bossMoves->text = "0 MOVES";
    // Set before DoGameOver, so that whatever reads the reason while the level ends finds the
    // current one.
    failReason = LevelFailReason::Outofmoves;
    Controller::self->gameController->DoGameOver(false, false);
}

void LevelController::InitialisedSnakes() {
    if (isInitialisedSnakes) return;
    isInitialisedSnakes = true;
    EndLoad();
}
