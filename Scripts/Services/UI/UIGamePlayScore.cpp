/*
 * Writes the running and best scores through static calls into the claimed label pair, and holds
 * the score format that the game-over screen shares. Each update returns the label it wrote, or
 * null when there was none to write.
 */
#include "Services/UI/UIGamePlayScore.h"

#include <algorithm>
#include <cstdio>

#include "platform/Scene/TypeRegistry.h"
#include "platform/UI/Graphic.h"

namespace {
const RegisterComponent<UIGamePlayScore> registration("UIGamePlayScore", 0, [](auto& t) {
    t.Field("currentScoreText", &UIGamePlayScore::currentScoreText);
    t.Field("bestScoreText", &UIGamePlayScore::bestScoreText);
});
}  // namespace

void UIGamePlayScore::Awake() {
    Instance.Claim(this);
}

std::string UIGamePlayScore::FormatScore(double score) {
    char buffer[64];
    // 1500 gives "1500" and 0.5 gives "0.5"; 1e15 needs 16 digits, so it gives "1e+15", which the
    // replacement below turns into "1E+15".
    std::snprintf(buffer, sizeof buffer, "%.15g", score);
    std::string text(buffer);
    std::replace(text.begin(), text.end(), 'e', 'E');
    return text;
}

Text* UIGamePlayScore::UpdateCurrentScore(double score) {
    if (!Instance || !Instance->currentScoreText) return nullptr;
    Instance->currentScoreText->text = FormatScore(score);
    return Instance->currentScoreText.get();
}

Text* UIGamePlayScore::UpdateBestScore(int score) {
    if (!Instance || !Instance->bestScoreText) return nullptr;
    Instance->bestScoreText->text = std::to_string(score);
    return Instance->bestScoreText.get();
}
