// The hub's slot across reloads of the main scene, and the statics that outlive them.
#include <gtest/gtest.h>

#include "Controller/Controller.h"
#include "Controller/EventController.h"
#include "Global/GlobalData.h"
#include "Scripts/Controller/LevelScenario.h"

namespace {

// Follows Controller::self while the main scene is reloaded and while a second hub is added beside
// a living one. The static flags are set before the reload and read after it, which separates
// those the load clears from those it keeps.
class ControllerTest : public LevelScenario {};

TEST_F(ControllerTest, ReloadOfTheMainSceneHandsTheSlotToTheNewHub) {
    LoadMainAndLevel();
    // Held as a Ref because it turns false when its object is destroyed; a raw pointer would still
    // be non-null after the reload.
    Ref<Controller> first = Controller::self;
    ASSERT_TRUE(first);
    GlobalData::isReviveTaken = true;
    GlobalData::isGameOver = true;
    SceneManager::LoadScene(0);
    Step(1);
    EXPECT_FALSE(first) << "the old hub died with its scene";
    ASSERT_TRUE(Controller::self);
    EXPECT_EQ(Controller::self.TryGet(), FindGameObject("Hub")->GetComponent<Controller>());
    EXPECT_TRUE(Controller::self->levelController) << "the new hub's wiring";
    Step(1);
    EXPECT_TRUE(GlobalData::isReviveTaken);
    EXPECT_FALSE(GlobalData::isGameOver);
}

TEST_F(ControllerTest, ASecondHubInTheSameSceneLeavesTheFirst) {
    LoadMain();
    Controller* first = Controller::self.TryGet();
    // The slot is already taken when this hub is added, so the newcomer must not replace the
    // holder.
    GameObject::Create("Second Hub")->AddComponent<Controller>();
    EXPECT_EQ(Controller::self.TryGet(), first);
}

TEST_F(ControllerTest, RaisingEventsWithoutHandlersDoesNothing) {
    EXPECT_NO_THROW({
        EventController::OnGameStart.Invoke();
        EventController::OnGameFinished.Invoke(true);
        EventController::OnLevelLoaded.Invoke(nullptr);
    });
}

}  // namespace
