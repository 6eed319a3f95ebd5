#include "Services/Navigation.h"

#include "platform/Core/Engine.h"
#include "platform/Scene/SceneManager.h"
#include "platform/Scene/TypeRegistry.h"

namespace {
const RegisterComponent<Navigation> registration("Navigation", 0, [](auto& t) {
    t.Field("loadingTime", &Navigation::loadingTime);
    t.Field("autoHideLoadingPanel", &Navigation::autoHideLoadingPanel);
});

const bool resetRegistered = [] {
    Engine::RegisterReset([] { Navigation::Instance = nullptr; });
    return true;
}();
}  // namespace

void Navigation::Awake() {
    if (!Instance) Instance = this;
}

void Navigation::LoadScene(int level, bool /*isToAnimate*/, float /*delay*/) {
    if (isLoading) return;
    isLoading = true;
    SceneManager::LoadScene(level, LoadSceneMode::Single);
}

void Navigation::FullFade() {}

void Navigation::EndLoad() {
    isLoading = false;
}
