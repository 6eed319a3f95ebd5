#include "Views/UIViews/UIMenu.h"

#include "platform/Runtime/Engine.h"
#include "platform/Scene/TypeRegistry.h"

namespace {
const RegisterComponent<UIMenu> registration("UIMenu", 0);

const bool resetRegistered = [] {
    Engine::RegisterReset([] { UIMenu::Instance = nullptr; });
    return true;
}();
}  // namespace

void UIMenu::Awake() {
    if (!Instance) Instance = this;
}
