// UIGameOverScore: the game-over screen's current and best score labels, two of each.
#pragma once

#include "platform/Core/Component.h"
#include "platform/Core/RunState.h"

class Text;

class UIGameOverScore : public Component {
public:
    // The first live label set.
    static inline StaticInstance<UIGameOverScore, InstanceClaim::FirstLiveWins> Instance;

    Ref<Text> currentScoreText;
    Ref<Text> currentScoreText2;
    Ref<Text> bestScoreText;
    Ref<Text> bestScoreText2;

    // Both current labels = score in general decimal form; returns the first (nullptr without a
    // live instance).
    static Text* UpdateCurrentScore(double score);
    // Both best labels = "BEST " and score in plain digits; returns the first.
    static Text* UpdateBestScore(int score);

protected:
    void Awake() override;
};
