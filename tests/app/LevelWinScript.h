// An input script for the headless front end that wins a shipped normal level with its recorded
// one-move solution: the pixels are worked out by running the same frames in this process, so the
// script follows the content wherever the generator puts the pins and slots.
#pragma once

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "Controller/CameraController.h"
#include "Controller/Controller.h"
#include "platform/Camera/Camera.h"
#include "platform/Camera/Screen.h"
#include "platform/Core/SceneObjects.h"
#include "platform/Core/Transform.h"
#include "platform/Prefs/PlayerPrefs.h"
#include "platform/Runtime/Engine.h"
#include "support/ShippedLevels.h"

namespace apptest {

// The frame time the script is made for (pass it as --frame-time).
inline constexpr float kScriptFrameTime = 0.02f;
inline constexpr int kPressFrame = 160;  // past the start, when every rope lies still
// By this frame the level is won and the new level number stored (it is near frame 260).
inline constexpr int kWonByFrame = 320;
// A small screen, so the frames the front end draws cost little.
inline constexpr int kWidth = 270, kHeight = 480;

// Writes the script that wins "Level <level>" (when the stored level is `level`) to `file`, for a
// screen of width × height; false when the level or its solution cannot be found, or the
// solution takes more than one move. Runs the engine on `scratchData` and shuts it down again.
inline bool WriteLevelWin(int level, const std::filesystem::path& file,
                          const std::filesystem::path& scratchData, int width = kWidth,
                          int height = kHeight) {
    const nlohmann::json moves =
        test_support::LevelSolutions().at("Level " + std::to_string(level));
    if (moves.size() != 1) return false;
    const nlohmann::json move = moves.at(0);

    Engine::Options options;
    options.dataDir = scratchData;
    options.echoLog = false;
    Engine::Init(options);
    PlayerPrefs::SetInt("Level", level);
    Screen::SetResolution(width, height);
    bool ok = Engine::LoadFirstScene();
    for (int frame = 0; ok && frame < kPressFrame; ++frame) Engine::Step(kScriptFrameTime);

    GameObject* rope = FindGameObject("Rope " + move["rope"].get<std::string>().substr(1));
    Transform* pin = rope ? rope->transform()->Find(move["pin"].get<std::string>()) : nullptr;
    GameObject* slotObject =
        ok && FindGameObject("Slot Sets") ? test_support::SlotObject(move["to"]) : nullptr;
    Transform* slot = slotObject ? slotObject->transform() : nullptr;
    ok = ok && pin && slot && Controller::self && Controller::self->cameraController;
    std::ofstream out(file);
    if (ok) {
        Camera* camera = Controller::self->cameraController->touchCamera.get();
        // Script pixels count from the top, the engine's from the bottom.
        auto pixel = [&](const Vector3& world) {
            const Vector3 s = camera->WorldToScreenPoint(world);
            return std::to_string(s.x) + " " + std::to_string(static_cast<float>(height) - s.y);
        };
        const Vector3 from = pin->position(), to = slot->position();
        out << "# wins Level " << level << ": " << move.dump() << "\n";
        out << kPressFrame << " down " << pixel(from) << "\n";
        for (int i = 1; i <= 30; ++i)
            out << kPressFrame + i << " move "
                << pixel(Vector3::Lerp(from, to, static_cast<float>(i) / 30)) << "\n";
        out << kPressFrame + 91 << " up " << pixel(to) << "\n";
    }
    Engine::Shutdown();
    return ok && out.good();
}

}  // namespace apptest
