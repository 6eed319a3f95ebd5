// LoaderService: the busy indicator.
#pragma once

#include "platform/Core/Component.h"
#include "platform/Core/RunState.h"

class LoaderService : public Component {
public:
    // The first live indicator.
    static inline StaticInstance<LoaderService, InstanceClaim::FirstLiveWins> Instance;

    // The indicator's object, shown while busy (editor-set).
    Ref<GameObject> loader;

    void Show();
    void Hide();

protected:
    void Awake() override;
};
