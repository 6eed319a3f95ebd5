// Controller: the main scene's hub; other code reaches the scene controllers through `self`.
#pragma once

#include "platform/Core/Component.h"
#include "platform/Core/RunState.h"

class GameController;
class PlayerController;
class UIController;
class LevelController;
class EffectController;
class EnvironmentController;
class CurrencyController;
class GameplayController;
namespace Cam {
class CameraController;
}

class Controller : public Component {
public:
    // The live hub. Each load of the main scene brings a new hub, which takes the slot once the
    // previous one has been destroyed; a second hub in the same scene leaves it alone.
    static inline StaticInstance<Controller, InstanceClaim::FirstLiveWins> self;

    // Wired in the scene.
    Ref<GameController> gameController;
    Ref<Cam::CameraController> cameraController;
    Ref<PlayerController> playerController;
    Ref<UIController> uiController;
    Ref<LevelController> levelController;
    Ref<EffectController> effectController;
    Ref<EnvironmentController> environmentController;
    Ref<CurrencyController> currencyController;
    Ref<GameplayController> gameplayController;

    // The live hub's controllers, or nullptr when there is no hub or the controller is gone.
    static GameController* Game();
    static PlayerController* Player();
    static UIController* Ui();
    static LevelController* Level();
    static CurrencyController* Currency();

protected:
    void Awake() override;
};
