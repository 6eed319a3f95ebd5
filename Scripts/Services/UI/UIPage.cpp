/*
 * Finds a page's answering components by their interface and hands each the same callback, while
 * the start notice goes out by message name. The callback may therefore run several times, and
 * callers must allow for that.
 */
#include "Services/UI/UIPage.h"

#include "Services/UI/IPageMessages.h"
#include "platform/Scene/TypeRegistry.h"

namespace {
const RegisterComponent<UIPage> registration("UIPage");
}  // namespace

void UIPage::Start() {
    gameObject()->SendMessage("OnUIEnable", SendMessageOptions::DontRequireReceiver);
}

void UIPage::Hide(const std::function<void(bool)>& isFinished) {
    // Collected first: an answer may destroy the page and its components.
    std::vector<IPageMessages*> receivers;
    for (const auto& c : gameObject()->components())
        if (auto* r = dynamic_cast<IPageMessages*>(c.get())) receivers.push_back(r);
    for (IPageMessages* r : receivers) r->OnUIDisabling(isFinished);
}
