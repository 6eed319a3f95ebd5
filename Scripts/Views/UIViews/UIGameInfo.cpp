/*
 * Claims the shared instance on waking and lets a button deactivate the panel through the
 * registered Hide.
 */
#include "Views/UIViews/UIGameInfo.h"

#include "platform/Scene/TypeRegistry.h"

namespace {
const RegisterComponent<UIGameInfo> registration("UIGameInfo", 0, [](auto& t) {
    t.Method("Hide", &UIGameInfo::Hide);
});
}  // namespace

void UIGameInfo::Awake() {
    Instance.Claim(this);
}

void UIGameInfo::Hide() {
    gameObject()->SetActive(false);
}
