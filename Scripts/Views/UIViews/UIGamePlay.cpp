/*
 * Marks the game as in play and writes health and score into the HUD when asked. Instance is
 * claimed at each enable, while the in-play flag is set once, in Start; UIButton::Play reads that
 * flag to refuse another start.
 */
#include "Views/UIViews/UIGamePlay.h"

#include <algorithm>
#include <string>

#include "Global/GlobalData.h"
#include "Services/ScoreManager.h"
#include "Services/SoundManager.h"
#include "platform/Presentation/Animator.h"
#include "platform/Scene/TypeRegistry.h"
#include "platform/UI/Graphic.h"

namespace {
constexpr float kFullHp = 100.0f;

const RegisterComponent<UIGamePlay> registration("UIGamePlay", 0, [](auto& t) {
    t.Field("anim", &UIGamePlay::anim);
    t.Field("currentLevel", &UIGamePlay::currentLevel);
    t.Field("score", &UIGamePlay::score);
    t.Field("progress", &UIGamePlay::progress);
    t.Field("progressImage", &UIGamePlay::progressImage);
    t.Field("giantButtons", &UIGamePlay::giantButtons);
    t.Field("giantUI", &UIGamePlay::giantUI);
    t.Field("enemyRemaining", &UIGamePlay::enemyRemaining);
    t.Field("playerHpFill", &UIGamePlay::playerHpFill);
    t.Method("UpdateHp", &UIGamePlay::UpdateHp);
    t.Method("UpdateScore", &UIGamePlay::UpdateScore);
    t.Method("GoToGameOver", &UIGamePlay::GoToGameOver);
    t.Method("OnExit", &UIGamePlay::OnExit);
});
}  // namespace

void UIGamePlay::OnEnable() {
    Instance.Claim(this);
}

void UIGamePlay::Start() {
    GlobalData::isInGamePlay = true;
}

void UIGamePlay::OnUIDisabling(const std::function<void(bool)>& finished) {
    // Answers within the call, so hiding waits for no animation. The test matters because calling
    // an empty std::function throws.
    if (finished) finished(true);
}

void UIGamePlay::UpdateHp(int hp) {
    // The cast comes before the division because whole-number division would turn 45 / 100 into 0.
    // So 45 gives 0.45, 130 gives 1 and -5 gives 0.
    if (playerHpFill)
        playerHpFill->fillAmount = std::clamp(static_cast<float>(hp) / kFullHp, 0.0f, 1.0f);
}

void UIGamePlay::UpdateScore() {
    if (score) score->text = std::to_string(ScoreManager::score);
}

void UIGamePlay::GoToGameOver() {
    SoundManager::Play(&SoundManager::button);
}

void UIGamePlay::OnExit() {
    if (isFinished) isFinished(true);
}
