#include "Views/UIViews/UIMenu.h"

#include "platform/Runtime/Engine.h"
#include "platform/Scene/TypeRegistry.h"

namespace {
const RegisterComponent<UIMenu> registration("UIMenu", 0);
}  // namespace

void UIMenu::Awake() {
    Instance.Claim(this);
}
