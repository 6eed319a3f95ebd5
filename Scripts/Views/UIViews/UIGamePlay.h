// UIGamePlay: the in-play HUD page. It marks the game as in play when it starts and answers the
// page manager's hide message; its other members serve HUD elements that no code drives.
#pragma once

#include <functional>

#include "Services/UI/IPageMessages.h"
#include "platform/Core/Component.h"
#include "platform/Core/RunState.h"

class Animator;
class Image;
class Text;

class UIGamePlay : public Component, public IPageMessages {
public:
    // The page enabled last; a page destroyed by a reload counts as absent.
    static inline StaticInstance<UIGamePlay, InstanceClaim::NewestWins> Instance;

    Ref<Animator> anim;            // read by nothing
    Ref<Text> currentLevel;        // read by nothing
    Ref<Text> score;               // the score text
    Ref<Text> progress;            // read by nothing
    Ref<Image> progressImage;      // read by nothing
    Ref<GameObject> giantButtons;  // read by nothing
    Ref<GameObject> giantUI;       // read by nothing
    Ref<Text> enemyRemaining;      // read by nothing
    Ref<Image> playerHpFill;       // the health bar
    // A stored page callback; nothing sets it.
    std::function<void(bool)> isFinished;

    // The page manager's hide message: answers true at once.
    void OnUIDisabling(const std::function<void(bool)>& finished) override;
    // Fill of playerHpFill = hp / 100, clamped to 0..1.
    void UpdateHp(int hp);
    // The score keeper's running score (ScoreManager::score) in plain decimal in `score`;
    // nothing without a label. Called by nothing; a scene may bind it.
    void UpdateScore();
    // The button sound; nothing else.
    void GoToGameOver();
    // Calls isFinished(true) when one is stored.
    void OnExit();

protected:
    void OnEnable() override;
    void Start() override;
};
