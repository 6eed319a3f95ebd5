#include "Components/BackToMainScene.h"

#include "Services/Navigation.h"
#include "platform/Scene/SceneManager.h"
#include "platform/Scene/TypeRegistry.h"

namespace {
const RegisterComponent<BackToMainScene> registration("BackToMainScene", 0, [](auto& t) {
    t.Method("Go", &BackToMainScene::Go);
});
}

void BackToMainScene::Go() {
    // The fade lives in the main scene; from elsewhere there may be none to go through.
    if (Navigation::Instance)
        Navigation::Instance->LoadScene(0, true, 0);
    else
        SceneManager::LoadScene(0);
}
