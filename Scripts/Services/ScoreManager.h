// ScoreManager: the running score (a static, kept across scene loads, never stored), the best
// score in the preference store under "best_score_key", and the report of a new best to the
// game-services leaderboard. The gift panels hide and show rubyParent while they are open.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/Core/Component.h"
#include "platform/Core/RunState.h"

class Text;

class ScoreManager : public Component {
public:
    // The live score keeper: the first live one; a destroyed one counts as absent.
    static inline StaticInstance<ScoreManager, InstanceClaim::FirstLiveWins> Instance;

    // Scene objects. Only rubyParent is read (by the gift panels).
    Ref<GameObject> celebration;
    Ref<GameObject> rubyParent;
    Ref<Text> UIGamePlayRuby;
    Ref<GameObject> circle;

    // The running score, 0 when the application starts.
    static inline int32_t score = 0;
    // Read by nothing.
    static inline int32_t currentRuby = 0;
    // Set when a best-score celebration starts; read by nothing.
    static inline bool isCelebrated = false;
    static inline bool isShownInGameCelebration = false;

    // The stored best score; 0 when absent.
    int GetBestScore() const;
    // When score beats the stored best: reports it to the leaderboard (SocialService::SetScore,
    // which reports only while game services are enabled and signed in), stores it, and calls
    // isToCelebrate(true) when it is above 5. Otherwise does nothing. Called by nothing.
    void SetBestScore(const std::function<void(bool)>& isToCelebrate);
    // With the in-play HUD live: score += 10 (whatever `s` is) and the in-play score label shows
    // it. Without one: nothing. Called by nothing; a scene may bind it.
    void IncreaseScore(int s);
    void ResetScore();
    // isCelebrated, the celebrate sound, then 4 s of game time. Started by nothing.
    Routine CelebrateBestScore();
    // One frame. Started by nothing.
    Routine HideCelebration();
    // Do nothing; called by nothing.
    void StopCelebration();
    void ShowBestScoreCelebration();
    void HideBestScoreCelebration();
    void SetScoreToGameOverUI();

protected:
    void Awake() override;
};
