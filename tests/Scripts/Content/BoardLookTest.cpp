// What the shipped board leaves on screen: once a freed rope's pop has ended, nothing of it
// (its pins, the flash where they merged) is still drawn.
#include <gtest/gtest.h>

#include <string>

#include "Controller/RopeController.h"
#include "Global/GlobalData.h"
#include "Views/CirclePointView.h"
#include "Views/PinItem.h"
#include "Views/PinView.h"
#include "Views/RopeView.h"
#include "platform/Core/Transform.h"
#include "support/ShippedSceneTest.h"

namespace {

class BoardLookTest : public ShippedSceneTest {
protected:
    // Drawn: active, and not shrunk to nothing.
    static bool Drawn(GameObject* object) {
        return object && object->activeInHierarchy() && object->transform()->lossyScale().x > 0.01f;
    }
};

TEST_F(BoardLookTest, NothingOfAFreedRopeStaysOnceItsPopHasEnded) {
    ASSERT_NO_FATAL_FAILURE(ArriveUncovered());
    std::vector<Ref<RopeView>> ropes(
        Controller::self->levelController->currentLevelView->ropeViews.begin(),
        Controller::self->levelController->currentLevelView->ropeViews.end());
    test_support::PlaySolution(LevelName(), stepper());
    ASSERT_TRUE(StepUntil([] { return GlobalData::isGameOver; }, 400));
    Step(60, test_support::kPlayFrame);  // past every pop (0.9 s) and the merge flash

    for (const Ref<CirclePointView>& slot : RopeController::instance->circlePointViews)
        EXPECT_FALSE(slot && Drawn(slot->effect.TryGet())) << slot->gameObject()->name();
    for (const Ref<RopeView>& rope : ropes) {
        ASSERT_TRUE(rope);
        for (const Ref<PinView>& pin : rope->pinViews) {
            GameObject* item = pin && pin->pinItem ? pin->pinItem->gameObject() : nullptr;
            EXPECT_FALSE(pin && Drawn(pin->gameObject()) && Drawn(item))
                << rope->gameObject()->name() << " " << pin->gameObject()->name();
        }
    }
}

}  // namespace
