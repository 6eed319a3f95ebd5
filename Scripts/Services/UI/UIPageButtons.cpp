/*
 * Holds the click handlers that a page's buttons reach by their registered names. Open and Close
 * take the panel as an argument, so one component can serve several panels.
 */
#include "Services/UI/UIPageButtons.h"

#include "Services/Navigation.h"
#include "Services/SoundManager.h"
#include "platform/Scene/TypeRegistry.h"

namespace {
const RegisterComponent<UIPageButtons> registration("UIPageButtons", 0, [](auto& t) {
    t.Method("Back", &UIPageButtons::Back);
    t.Method("Open", &UIPageButtons::Open);
    t.Method("Close", &UIPageButtons::Close);
});
}  // namespace

void UIPageButtons::Back() {
    Navigation::Back();
}

void UIPageButtons::Open(GameObject* panel) {
    // Plays even when no panel is given.
    SoundManager::Play(&SoundManager::button);
    if (panel) panel->SetActive(true);
}

void UIPageButtons::Close(GameObject* panel) {
    if (panel) panel->SetActive(false);
}
