// The hub and the scene controllers that every small main scene of the tests holds, wired by id.
#pragma once

#include <nlohmann/json.hpp>

namespace test_support {

// `player` and `cameras` are the PlayerController and CameraController component entries.
inline nlohmann::json HubObjects(int maxLevel, int maxBossLevel,
                                 nlohmann::json player = {{"type", "PlayerController"}},
                                 nlohmann::json cameras = {{"type", "CameraController"}}) {
    // The Controller entry refers to its siblings by id, so "level" there has to equal the "id" of
    // the Level object appended below; changing one side alone breaks the link. Events carries no
    // id because the hub does not refer to it.
    nlohmann::json objects = nlohmann::json::parse(R"([
        {"name": "Hub", "components": [{"type": "Controller",
            "gameController": "game", "levelController": "level", "uiController": "ui",
            "environmentController": "env", "playerController": "player",
            "currencyController": "currency", "gameplayController": "gameplay",
            "effectController": "effects", "cameraController": "cams"}]},
        {"name": "Events", "components": [{"type": "EventController"}]},
        {"name": "Game", "id": "game", "components": [{"type": "GameController"}]},
        {"name": "Env", "id": "env", "components": [{"type": "EnvironmentController"}]},
        {"name": "Currency", "id": "currency", "components": [{"type": "CurrencyController"}]},
        {"name": "Gameplay", "id": "gameplay", "components": [{"type": "GameplayController"}]},
        {"name": "Effects", "id": "effects", "components": [{"type": "EffectController"}]}
    ])");
    // Added in code because it carries the arguments. The brace depth matters: the inner pairs
    // form one object and the extra braces make a one-element array, so HubObjects(50, 10) gives
    // "components": [{"type": "LevelController", "maxLevel": 50, "maxBossLevel": 10}].
    objects.push_back({{"name", "Level"},
                       {"id", "level"},
                       {"components",
                        {{{"type", "LevelController"},
                          {"maxLevel", maxLevel},
                          {"maxBossLevel", maxBossLevel}}}}});
    // The caller's entry goes in whole, extra fields included, as the only component, so it must
    // keep its own "type".
    objects.push_back({{"name", "Player"}, {"id", "player"}, {"components", {player}}});
    objects.push_back({{"name", "Cameras"}, {"id", "cams"}, {"components", {cameras}}});
    return objects;
}

}  // namespace test_support
