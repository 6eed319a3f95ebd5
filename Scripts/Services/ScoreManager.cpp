/*
 * Keeps the running score in a static, so it belongs to no single instance, and the best score in
 * PlayerPrefs, which is read again on each request instead of being cached. IncreaseScore changes
 * the score and passes it to the play label, while SetBestScore compares it with the stored best
 * and records an improvement. The two are independent: adding points does not update the best
 * score.
 */
#include "Services/ScoreManager.h"

#include "Global/CONSTANT.h"
#include "Global/PV.h"
#include "Services/SocialService.h"
#include "Services/SoundManager.h"
#include "Services/UI/UIGamePlayScore.h"
#include "Views/UIViews/UIGamePlay.h"
#include "platform/Prefs/PlayerPrefs.h"
#include "platform/Scene/TypeRegistry.h"
#include "platform/UI/Graphic.h"

namespace {

const RegisterComponent<ScoreManager> registration("ScoreManager", 0, [](auto& t) {
    t.Field("celebration", &ScoreManager::celebration)
        .Field("rubyParent", &ScoreManager::rubyParent)
        .Field("UIGamePlayRuby", &ScoreManager::UIGamePlayRuby)
        .Field("circle", &ScoreManager::circle);
    t.Method("IncreaseScore", &ScoreManager::IncreaseScore);
    t.Method("ResetScore", &ScoreManager::ResetScore);
    t.Method("StopCelebration", &ScoreManager::StopCelebration);
    t.Method("ShowBestScoreCelebration", &ScoreManager::ShowBestScoreCelebration);
    t.Method("HideBestScoreCelebration", &ScoreManager::HideBestScoreCelebration);
    t.Method("SetScoreToGameOverUI", &ScoreManager::SetScoreToGameOverUI);
});

const RunStatics resets{ScoreManager::score, ScoreManager::currentRuby, ScoreManager::isCelebrated,
                        ScoreManager::isShownInGameCelebration};

// Every IncreaseScore adds this, whatever it is asked to add.
constexpr int32_t kScoreStep = 10;
// A new best above this is celebrated.
constexpr int32_t kCelebratedAbove = 5;

}  // namespace

void ScoreManager::Awake() {
    Instance.Claim(this);
}

int ScoreManager::GetBestScore() const {
    return PlayerPrefs::GetInt(CONSTANT::BEST_SCORE_KEY, 0);
}

void ScoreManager::SetBestScore(const std::function<void(bool)>& isToCelebrate) {
    // A tie is no new best: with 30 stored, a score of 30 stops here and 40 goes on. With nothing
    // stored the best counts as 0, so a score of 0 is not recorded either.
    if (GetBestScore() >= score) return;
    SocialService::SetScore(score);
    PlayerPrefs::SetInt(CONSTANT::BEST_SCORE_KEY, score);
    // The limit affects only the callback; a lower new best has already been reported and stored.
    // A score built from 0 by IncreaseScore is at least 10, so it passes.
    if (score > kCelebratedAbove && isToCelebrate) isToCelebrate(true);
}

void ScoreManager::IncreaseScore(int /*s*/) {
    if (!UIGamePlay::Instance) return;
    score += kScoreStep;
    UIGamePlayScore::UpdateCurrentScore(score);
}

void ScoreManager::ResetScore() {
    // Only the static changes: the play label is not refreshed here and the stored best stays.
    score = 0;
}

Routine ScoreManager::CelebrateBestScore() {
    isCelebrated = true;
    SoundManager::Play(&SoundManager::celebrate);
    co_await PV::wait_4s;
}

Routine ScoreManager::HideCelebration() {
    co_await NextFrame;
}

void ScoreManager::StopCelebration() {}
void ScoreManager::ShowBestScoreCelebration() {}
void ScoreManager::HideBestScoreCelebration() {}
void ScoreManager::SetScoreToGameOverUI() {}
