// UIMessage: shows one message object for 3 s, then hides it.
#pragma once

#include "platform/Core/Component.h"
#include "platform/Core/RunState.h"

class UIMessage : public Component {
public:
    static constexpr float kShowSeconds = 3.0f;

    // The first live one.
    static inline StaticInstance<UIMessage, InstanceClaim::FirstLiveWins> Instance;

    Ref<GameObject> emptyCartWarning;  // read by nothing
    // Share of the showing time passed, 0..1.
    float dt = 0;
    bool isShowing = false;
    Ref<GameObject> currentMessageOb;

    // Shows `g` for 3 s. A message still shown is hidden first, so one message shows at a time.
    void Show(GameObject* g);

protected:
    void Awake() override;
    void Update() override;
};
