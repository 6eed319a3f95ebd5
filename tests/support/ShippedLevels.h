// Plays the shipped levels the way a player does: pointer drags through the touch camera from a
// pin to a slot, and the recorded solutions (tests/data/level_solutions.json, written by the
// content generator) one drag after another.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "Controller/CameraController.h"
#include "Controller/Controller.h"
#include "Controller/LevelController.h"
#include "Services/Navigation.h"
#include "Views/RopeView.h"
#include "platform/Camera/Camera.h"
#include "platform/Core/Transform.h"
#include "platform/Input/Input.h"
#include "platform/Prefs/PlayerPrefs.h"
#include "platform/Runtime/Engine.h"
#include "platform/UI/Canvas.h"

namespace test_support {

// Frames of this length: one fixed step each.
constexpr float kPlayFrame = 0.02f;

// Once a reload has been asked for: steps one frame at a time until the main scene has been
// replaced and its level has arrived, at most `frames` frames; whether it did.
inline bool NextLevelArrives(const std::function<void(int)>& step, int frames = 300) {
    const Ref<Controller> hub = Controller::self;
    const auto arrived = [&] {
        return !hub && Controller::self && Controller::self->levelController->currentLevelView;
    };
    for (int i = 0; i < frames && !arrived(); ++i) step(1);
    return arrived();
}

// After a scene load: steps until the fade cover has gone (it takes UI presses while it is
// shown), at most `frames` frames; whether it went.
inline bool FadeCoverGoes(const std::function<void(int)>& step, int frames = 100) {
    const auto gone = [] {
        Navigation* fade = Navigation::Instance.TryGet();
        return !fade || !fade->canvas || !fade->canvas->gameObject()->activeSelf();
    };
    for (int i = 0; i < frames && !gone(); ++i) step(1);
    return gone();
}

// Makes the next load of the main scene bring `level` ("Level 7", "Level Boss 1", "Level
// Challenge 2"), as the level counter, the boss offer or a challenge card would.
inline void ChooseLevel(const std::string& level) {
    if (level.rfind("Level Boss ", 0) == 0) {
        LevelController::isBossLevel = true;
        PlayerPrefs::SetInt("BossLevel", std::stoi(level.substr(11)));
        LevelController::challengeBossLevelCoinGetAmount = 200;  // as the boss offer sets it
    } else if (level.rfind("Level Challenge ", 0) == 0) {
        LevelController::isChallengeLevel = true;
        LevelController::challengeLevelIndex = std::stoi(level.substr(16));
        LevelController::challengeBossLevelCoinGetAmount = 60;
    } else {
        PlayerPrefs::SetInt("Level", std::stoi(level.substr(6)));
    }
}

inline nlohmann::json LevelSolutions() {
    std::ifstream in(std::string(QUORVANE_TEST_DATA_DIR) + "/level_solutions.json");
    return nlohmann::json::parse(in);
}

// Every shipped level by its scene name ("Level 0", "Boss Level 2", ...).
inline std::vector<std::string> ShippedLevelNames() {
    std::vector<std::string> names;
    const nlohmann::json levels = LevelSolutions();
    for (auto& [name, moves] : levels.items()) names.push_back(name);
    return names;
}

// A level's name as a test name: spaces become underscores.
inline std::string TestNameOf(std::string level) {
    std::replace(level.begin(), level.end(), ' ', '_');
    return level;
}

// The pixel under a world point, as the touch camera sees it.
inline Vector2 TouchScreenPoint(const Vector3& world) {
    Camera* camera = Controller::self->cameraController->touchCamera.get();
    const Vector3 s = camera->WorldToScreenPoint(world);
    return {s.x, s.y};
}

// A slot of the main scene by its id in the solutions: "d6_7_8" is slot 8 of the set D6_7.
inline GameObject* SlotObject(const std::string& id) {
    const size_t cut = id.rfind('_');
    std::string set = id.substr(0, cut);
    set[0] = 'D';
    Transform* slot =
        FindGameObject("Slot Sets")->transform()->Find(set + "/Slot " + id.substr(cut + 1));
    return slot ? slot->gameObject() : nullptr;
}

// Press on the pin, drag to the slot, hold until the pin is over it, release, let it settle.
// `step(frames)` advances the engine in frames of kPlayFrame.
inline void DragPin(GameObject* pin, GameObject* slot, const std::function<void(int)>& step) {
    const Vector3 from = pin->transform()->position(), to = slot->transform()->position();
    InputQueue::PointerDown(0, TouchScreenPoint(from));
    step(1);
    for (int i = 1; i <= 30; ++i) {
        InputQueue::PointerMove(
            TouchScreenPoint(Vector3::Lerp(from, to, static_cast<float>(i) / 30)));
        step(1);
    }
    step(60);
    InputQueue::PointerUp(0, TouchScreenPoint(to));
    step(40);
}

// One drag of a solution: the pin of the rope, unless that rope is gone or freed already.
// Returns whether it dragged.
inline bool PlayMove(const nlohmann::json& move, const std::function<void(int)>& step) {
    GameObject* rope = FindGameObject("Rope " + move["rope"].get<std::string>().substr(1));
    if (!rope) return false;
    auto* view = rope->GetComponent<RopeView>();
    if (!view || view->untangled) return false;
    // A solution naming a pin or slot the scene lacks fails its level, not the whole run.
    Transform* pin = rope->transform()->Find(move["pin"].get<std::string>());
    GameObject* slot = SlotObject(move["to"].get<std::string>());
    EXPECT_NE(pin, nullptr) << move.dump();
    EXPECT_NE(slot, nullptr) << move.dump();
    if (!pin || !slot) return false;
    DragPin(pin->gameObject(), slot, step);
    return true;
}

// Plays the level's recorded solution; returns the number of drags.
inline int PlaySolution(const std::string& level, const std::function<void(int)>& step) {
    int drags = 0;
    const nlohmann::json solutions = LevelSolutions();
    for (const auto& move : solutions[level]) drags += PlayMove(move, step) ? 1 : 0;
    return drags;
}

}  // namespace test_support
