/*
 * Shows one message object at a time and hides it once dt, advanced by Update, reaches 1.
 */
#include "Views/UIViews/UIMessage.h"

#include "platform/Core/Time.h"
#include "platform/Scene/TypeRegistry.h"

namespace {
const RegisterComponent<UIMessage> registration("UIMessage", 0, [](auto& t) {
    t.Field("emptyCartWarning", &UIMessage::emptyCartWarning);
    t.Method("Show", &UIMessage::Show);
});
}  // namespace

void UIMessage::Awake() {
    Instance.Claim(this);
}

void UIMessage::Show(GameObject* g) {
    if (!g) return;
    // Showing the same object again does not switch it off first; it only restarts its time.
    if (isShowing && currentMessageOb && currentMessageOb.get() != g)
        currentMessageOb->SetActive(false);
    currentMessageOb = g;
    g->SetActive(true);
    dt = 0;
    isShowing = true;
}

void UIMessage::Update() {
    if (!isShowing) return;
    if (dt < 1) {
        dt += Time::deltaTime() / kShowSeconds;
        return;
    }
    isShowing = false;
    if (currentMessageOb) currentMessageOb->SetActive(false);
}
