/*
 * Hands a newly arrived level over to the level controller and the rope system. Start first
 * gathers the ropes and posts below the root, then publishes itself with its move and time budget,
 * and only then announces the level, so that listeners find the lists and the budget in place.
 * Controller::self, its level controller and RopeController::instance are used without a test and
 * must exist by then.
 */
#include "Views/LevelView.h"

#include "Controller/Controller.h"
#include "Controller/EventController.h"
#include "Controller/LevelController.h"
#include "Views/RopeView.h"
#include "Views/StaticColliderView.h"
#include "platform/Core/Clock.h"
#include "platform/Rope/RopeFixedUpdater.h"
#include "platform/Scene/TypeRegistry.h"

namespace {
// Rope solver substeps per fixed step while a level is in.
constexpr int kRopeSubsteps = 3;

const RegisterComponent<LevelView> registration("LevelView", 101, [](auto& t) {
    t.Field("circleDimension", &LevelView::circleDimension);
    t.Field("ropeViews", &LevelView::ropeViews);
    t.Field("staticColliderViews", &LevelView::staticColliderViews);
    t.Field("moves", &LevelView::moves);
    t.Field("time", &LevelView::time);
});
}  // namespace

void LevelView::Start() {
    for (RopeView* rope : GetComponentsInChildren<RopeView>()) ropeViews.emplace_back(rope);
    // Emptied first, so that posts listed in the scene data are not held twice.
    staticColliderViews.clear();
    for (StaticColliderView* post : GetComponentsInChildren<StaticColliderView>())
        staticColliderViews.emplace_back(post);

    LevelController* levelController = Controller::self->levelController.get();
    levelController->currentLevelView = this;
    levelController->movesLeft = moves;
    levelController->timeLeft = time;
    // The play time is measured from the level's arrival.
    levelController->levelStartTime = Clock::Now();

    EventController::OnLevelLoaded.Invoke(this);

    // The updater is optional; without one under the root no substep count is set.
    if (auto* updater = GetComponentInChildren<RopeFixedUpdater>())
        updater->substeps = kRopeSubsteps;

    RopeController::instance->EnableCircle(circleDimension);
}
