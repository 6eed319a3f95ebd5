// UIGamePlayScore: the in-play current and best score labels.
#pragma once

#include <string>

#include "platform/Core/Component.h"
#include "platform/Core/RunState.h"

class Text;

class UIGamePlayScore : public Component {
public:
    // The first live label pair.
    static inline StaticInstance<UIGamePlayScore, InstanceClaim::FirstLiveWins> Instance;

    Ref<Text> currentScoreText;
    Ref<Text> bestScoreText;

    // currentScoreText = score in general decimal form; returns that label (nullptr without a
    // live instance).
    static Text* UpdateCurrentScore(double score);
    // bestScoreText = score in plain digits; returns that label.
    static Text* UpdateBestScore(int score);

    // Up to 15 significant digits, '.' before a fraction, no point for a whole number, an
    // exponent as "E+15" beyond that.
    static std::string FormatScore(double score);

protected:
    void Awake() override;
};
