// Every shipped level, once it has arrived, shows each rope as a rope of its own: no pin stands
// on another rope's body, so two ropes never lie along one row as if they were one, and a pin
// never reads as the end of the rope it sits on.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Controller/Controller.h"
#include "Controller/LevelController.h"
#include "Views/LevelView.h"
#include "Views/PinView.h"
#include "Views/RopeView.h"
#include "platform/Core/Transform.h"
#include "platform/Platform.h"
#include "platform/Rope/Rope.h"
#include "support/EngineTest.h"
#include "support/RopeBody.h"
#include "support/ShippedLevels.h"

namespace {

// A pin's disc is half a unit across and a rope a fifth: nearer than this the disc covers the
// other rope's body.
constexpr float kClearOfBodies = 0.3f;

class PinsOffOtherRopesTest : public EngineTest,
                              public ::testing::WithParamInterface<std::string> {};

TEST_P(PinsOffOtherRopesTest, NoPinStandsOnAnotherRopesBody) {
    const std::string level = GetParam();
    test_support::ChooseLevel(level);
    ASSERT_TRUE(Engine::LoadFirstScene());
    Step(10, test_support::kPlayFrame);
    ASSERT_TRUE(Controller::self);
    LevelView* root = Controller::self->levelController->currentLevelView.get();
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->gameObject()->name(), level);

    const std::vector<RopeView*> ropes = FindObjectsOfType<RopeView>();
    ASSERT_FALSE(ropes.empty());
    for (const RopeView* rope : ropes) {
        ASSERT_FALSE(rope->solverIndexes.empty()) << rope->gameObject()->name() << " has started";
        for (const RopeView* other : ropes) {
            if (other == rope) continue;
            for (const Ref<PinView>& pin : other->pinViews) {
                ASSERT_TRUE(pin);
                EXPECT_GE(test_support::ToRopeBody(*rope, pin->transform()->position()),
                          kClearOfBodies)
                    << pin->gameObject()->name() << " of " << other->gameObject()->name() << " on "
                    << rope->gameObject()->name();
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, PinsOffOtherRopesTest,
                         ::testing::ValuesIn(test_support::ShippedLevelNames()),
                         [](const auto& param) { return test_support::TestNameOf(param.param); });

}  // namespace
