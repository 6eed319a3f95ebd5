/*
 * Ties a tutorial to one level and shows its steps one at a time. Start makes the level check
 * once, and Show swaps the visible step without touching currentStep.
 */
#include "Views/UIViews/TutorialView.h"

#include "Controller/Controller.h"
#include "Controller/LevelController.h"
#include "platform/Runtime/Engine.h"
#include "platform/Scene/TypeRegistry.h"

namespace {
const RegisterComponent<TutorialView> registration("TutorialView", 0, [](auto& t) {
    t.Field("tutorialSteps", &TutorialView::tutorialSteps);
    t.Field("showOnLevel", &TutorialView::showOnLevel);
    t.Field("currentStep", &TutorialView::currentStep);
    t.Method("Show", &TutorialView::Show);
    t.Method("Deactivate", &TutorialView::Deactivate);
});
}  // namespace

void TutorialView::Awake() {
    instance.Claim(this);
}

void TutorialView::Start() {
    // Without a level controller the level counts as 0, so a tutorial with showOnLevel 0 stays.
    const int level = Controller::self && Controller::self->levelController
                          ? Controller::self->levelController->GetCurrentLevelIndex()
                          : 0;
    if (level != showOnLevel) Deactivate();
}

void TutorialView::Show(int index) {
    for (const Ref<GameObject>& step : tutorialSteps)
        if (step) step->SetActive(false);
    // The sign is tested before the cast, since -1 as size_t would become a huge index.
    if (index >= 0 && index < static_cast<int>(tutorialSteps.size()) &&
        tutorialSteps[static_cast<size_t>(index)])
        tutorialSteps[static_cast<size_t>(index)]->SetActive(true);
}

void TutorialView::Deactivate() {
    gameObject()->SetActive(false);
}
