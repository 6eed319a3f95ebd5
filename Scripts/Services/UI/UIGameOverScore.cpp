/*
 * Writes the final and best scores into the claimed label set through static calls, so callers
 * need no reference to the screen. A call made before Awake has claimed the slot is dropped, not
 * kept for later.
 */
#include "Services/UI/UIGameOverScore.h"

#include <string>

#include "Services/UI/UIGamePlayScore.h"
#include "platform/Scene/TypeRegistry.h"
#include "platform/UI/Graphic.h"

namespace {
const RegisterComponent<UIGameOverScore> registration("UIGameOverScore", 0, [](auto& t) {
    t.Field("currentScoreText", &UIGameOverScore::currentScoreText);
    t.Field("currentScoreText2", &UIGameOverScore::currentScoreText2);
    t.Field("bestScoreText", &UIGameOverScore::bestScoreText);
    t.Field("bestScoreText2", &UIGameOverScore::bestScoreText2);
});

void Write(const Ref<Text>& label, const std::string& value) {
    if (label) label->text = value;
}
}  // namespace

void UIGameOverScore::Awake() {
    Instance.Claim(this);
}

Text* UIGameOverScore::UpdateCurrentScore(double score) {
    if (!Instance) return nullptr;
    // Uses the in-play label's format, so the same score reads the same on both screens.
    const std::string text = UIGamePlayScore::FormatScore(score);
    Write(Instance->currentScoreText, text);
    Write(Instance->currentScoreText2, text);
    // Null when the first label is not set, even though the second was written.
    return Instance->currentScoreText.TryGet();
}

Text* UIGameOverScore::UpdateBestScore(int score) {
    if (!Instance) return nullptr;
    const std::string text = "BEST " + std::to_string(score);
    Write(Instance->bestScoreText, text);
    Write(Instance->bestScoreText2, text);
    return Instance->bestScoreText.TryGet();
}
