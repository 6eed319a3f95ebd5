/*
 * Registers the hub's scene references and gives other code access to some of them through one
 * static slot. Awake claims the slot, and the accessors read it afresh on each call, so a caller
 * gets the controllers of whichever hub holds it at that moment. A result can be nullptr and may
 * change when the scene reloads, so callers should test it and not keep it.
 */
#include "Controller/Controller.h"

#include "Controller/CameraController.h"
#include "Controller/CurrencyController.h"
#include "Controller/EffectController.h"
#include "Controller/EnvironmentController.h"
#include "Controller/GameController.h"
#include "Controller/GameplayController.h"
#include "Controller/LevelController.h"
#include "Controller/PlayerController.h"
#include "Controller/UIController.h"
#include "platform/Runtime/Engine.h"
#include "platform/Scene/TypeRegistry.h"

namespace {
const RegisterComponent<Controller> registration("Controller", 0, [](auto& t) {
    t.Field("gameController", &Controller::gameController);
    t.Field("cameraController", &Controller::cameraController);
    t.Field("playerController", &Controller::playerController);
    t.Field("uiController", &Controller::uiController);
    t.Field("levelController", &Controller::levelController);
    t.Field("effectController", &Controller::effectController);
    t.Field("environmentController", &Controller::environmentController);
    t.Field("currencyController", &Controller::currencyController);
    t.Field("gameplayController", &Controller::gameplayController);
});
}  // namespace

void Controller::Awake() {
    // GameController::Start may dereference self without a test, so the claim has to be made
    // before that runs.
    self.Claim(this);
}

GameController* Controller::Game() {
    return self ? self->gameController.TryGet() : nullptr;
}

PlayerController* Controller::Player() {
    return self ? self->playerController.TryGet() : nullptr;
}

UIController* Controller::Ui() {
    return self ? self->uiController.TryGet() : nullptr;
}

LevelController* Controller::Level() {
    return self ? self->levelController.TryGet() : nullptr;
}

CurrencyController* Controller::Currency() {
    return self ? self->currencyController.TryGet() : nullptr;
}
