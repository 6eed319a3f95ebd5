/*
 * Fills a message box and switches its whole scene object on or off. Both labels are optional: one
 * that is not wired is skipped, and the box still opens with the other.
 */
#include "Components/SimplePopUp.h"

#include "Services/SoundManager.h"
#include "platform/Scene/TypeRegistry.h"
#include "platform/UI/Graphic.h"

namespace {
const RegisterComponent<SimplePopUp> registration("SimplePopUp", 0, [](auto& t) {
    t.Field("titleText", &SimplePopUp::titleText);
    t.Field("text", &SimplePopUp::text);
    t.Method("Disable", &SimplePopUp::Disable);
});
}  // namespace

void SimplePopUp::Show(const std::string& title, const std::string& message) {
    if (titleText) titleText->text = title;
    if (text) text->text = message;
    gameObject()->SetActive(true);
}

void SimplePopUp::Disable() {
    SoundManager::Play(&SoundManager::button);
    gameObject()->SetActive(false);
}
