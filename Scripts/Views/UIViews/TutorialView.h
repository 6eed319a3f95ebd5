// TutorialView: the tutorial hint of one level, stepped by the pin input.
#pragma once

#include <vector>

#include "platform/Core/Component.h"
#include "platform/Core/RunState.h"

// Shown only on the level it belongs to: on any other it hides itself when it starts.
class TutorialView : public Component {
public:
    // The last tutorial created (a destroyed one counts as absent).
    static inline StaticInstance<TutorialView, InstanceClaim::NewestWins> instance;

    std::vector<Ref<GameObject>> tutorialSteps;
    int showOnLevel = 0;
    int currentStep = 0;

    // Hides every step, then shows step `index`; an index outside the list shows none.
    void Show(int index);
    // Hides the tutorial's own object.
    void Deactivate();

protected:
    void Awake() override;
    // Hides itself unless the number of normal levels won is showOnLevel.
    void Start() override;
};
