// UIPurchase: the coin shop page: its rope-skin cells and the badge that shows while one of them
// is affordable and not owned yet.
#pragma once

#include <vector>

#include "Services/UI/IPageMessages.h"
#include "platform/Core/Component.h"
#include "platform/Core/RunState.h"

class ItemInfo;

class UIPurchase : public Component, public IPageMessages {
public:
    // Taken when made while no live page holds it; a shop page destroyed with its scene counts
    // as absent. While it is held, PLAY is refused.
    static inline StaticInstance<UIPurchase, InstanceClaim::FirstLiveWins> Instance;

    // The affordable-item badge.
    Ref<GameObject> notification;
    // The shop's coin-priced rope skins.
    std::vector<Ref<ItemInfo>> snakeNormalItems;

    // The badge shows when some cell is not owned and costs at most the coin balance.
    void CheckToShowNotification();
    // The shop page may always go at once.
    void OnUIDisabling(const std::function<void(bool)>& isFinished) override;

protected:
    void Awake() override;
    void Start() override;
};
