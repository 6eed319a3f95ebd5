// Fixture for tests played on the shipped main scene: frames of kPlayFrame, pointer taps, and the
// waits for a level to arrive or the next one to come in.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Controller/Controller.h"
#include "Controller/LevelController.h"
#include "Views/LevelView.h"
#include "platform/Core/Transform.h"
#include "platform/Runtime/Engine.h"
#include "platform/Scene/SceneManager.h"
#include "support/EngineTest.h"
#include "support/ScreenTap.h"
#include "support/ShippedLevels.h"

class ShippedSceneTest : public EngineTest {
protected:
    // Advances the engine by a number of frames of kPlayFrame.
    std::function<void(int)> stepper() {
        return [this](int frames) { Step(frames, test_support::kPlayFrame); };
    }
    // Steps until `done` holds; false when it did not within `frames`.
    bool StepUntil(const std::function<bool()>& done, int frames) {
        return EngineTest::StepUntil(done, frames, test_support::kPlayFrame);
    }
    void Tap(GameObject* button) { test_support::Tap(button, stepper()); }
    // An object of the active scene by its path from a root ("Screens/Shop/Close"), inactive
    // ones included; nullptr when there is none.
    static GameObject* FindInScene(const std::string& path) {
        const size_t cut = path.find('/');
        for (GameObject* root : SceneManager::GetActiveScene().GetRootGameObjects()) {
            if (root->name() != path.substr(0, cut)) continue;
            if (cut == std::string::npos) return root;
            if (Transform* t = root->transform()->Find(path.substr(cut + 1)))
                return t->gameObject();
        }
        return nullptr;
    }

    // Loads the main scene and lets its level arrive. Call as ASSERT_NO_FATAL_FAILURE(Arrive()):
    // a failed check here must end the test, not only this helper.
    void Arrive() {
        ASSERT_TRUE(Engine::LoadFirstScene());
        Step(5, test_support::kPlayFrame);
        ASSERT_TRUE(Controller::self);
        ASSERT_TRUE(Controller::self->levelController->currentLevelView);
    }
    // The same, then on until the fade cover has gone (it takes UI presses while it is shown).
    void ArriveUncovered() {
        ASSERT_NO_FATAL_FAILURE(Arrive());
        ASSERT_TRUE(test_support::FadeCoverGoes(stepper()));
    }
    // Steps until the main scene has reloaded and the next level has arrived.
    bool NextLevelArrives() { return test_support::NextLevelArrives(stepper()); }
    std::string LevelName() {
        return Controller::self->levelController->currentLevelView->gameObject()->name();
    }
};
