// LevelController: level choice and additive loading, the level counters, moves, time and reward.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/Core/Clock.h"
#include "platform/Core/Component.h"
#include "platform/Scene/EnumNames.h"

class LevelView;

// Why a level was lost.
enum class LevelFailReason : int32_t { Trapped = 0, Outofmoves = 1, Timeout = 2 };

template <>
struct EnumNames<LevelFailReason> {
    static constexpr bool defined = true;
    static std::vector<std::pair<std::string, int>> names() {
        return {{"Trapped", 0}, {"Outofmoves", 1}, {"Timeout", 2}};
    }
};

// Preference keys (integers, missing reads 0): "Level" normal levels won (and the next normal
// scene while below maxLevel), "PrefabLevelIndex" the rotating normal scene past maxLevel,
// "BossLevel" boss levels won, "PrefabBossLevelIndex" the rotating boss scene past maxBossLevel.
// Scenes are named "Level <n>", "Level Boss <n>" and "Level Challenge <n>". A normal scene that
// is not in the build is replaced by a random one from 10 to 33; a boss or challenge scene that
// is not, by the one its index names modulo the number of such scenes shipped, with a log line.
class LevelController : public Component {
public:
    // The root of the level now loaded; set by that root when it starts.
    Ref<LevelView> currentLevelView;
    // Authored boss scenes: "Level Boss 0" .. maxBossLevel - 1.
    int maxBossLevel = 0;
    // Authored normal scenes: "Level 0" .. maxLevel - 1.
    int maxLevel = 0;
    // Result of the last game over.
    bool win = false;
    // When 0 or more, every normal level loads this index.
    int debugLevel = -1;
    // The level being played lies past the authored ones.
    bool isRandom = false;
    // When the level root arrived (local time); the finish line reports the time since.
    DateTime levelStartTime;
    int totalEnemies = 0;
    // Coins the level pays out; fixed at game over.
    int currentCoinGet = 0;
    Ref<GameObject> redButton;
    Ref<GameObject> greenButton;
    Ref<GameObject> blueButton;
    Ref<GameObject> yellowButton;
    LevelFailReason failReason = LevelFailReason::Trapped;

    // The level kind; these survive reloads of the main scene. Boss wins when both are set.
    static inline bool isBossLevel = false;
    int movesLeft = 0;
    // Seconds.
    int timeLeft = 0;
    static inline int challengeLevelIndex = 0;
    static inline int challengeBossLevelCoinGetAmount = 0;
    static inline bool isChallengeLevel = false;
    // A challenge level has ended; the next load of the main scene reopens the challenge screen.
    static inline bool challengeCompleted = false;
    bool isInitialisedSnakes = false;

    // Read from the store alone, so it answers the same with or without a level loaded.
    static int GetCurrentLevelIndex();
    int GetCurrentBossLevelIndex() const;
    int GetCurrentChallengeLevelIndex() const;
    // Asks the engine to add the named scene on top of the main scene (at the end of the frame).
    void LoadScene(const std::string& levelName);
    // On a win advances the boss counter on a boss level, else the normal counter.
    void CheckToUnlockLevel(bool win);
    // One more normal level won or skipped; a challenge advances nothing.
    void IncreaseLevel();
    void IncreaseBossLevel();
    // Wins the level when no rope is left.
    void CheckLevelComplete();
    // Loses the level with Outofmoves when no move is left.
    void CheckOutOfMove();
    // Once per controller: ends the navigation's load.
    void InitialisedSnakes();

protected:
    void Start() override;

private:
    void InitiateNormalLevels();
    void InitiateBossLevel();
    void InitiateChallengeLevel();
};
