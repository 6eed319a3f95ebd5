// Every key of the shipped levels, once its level has arrived, rides its own rope's body clear of
// every other rope's pins and of every lock, and wears its rope's colour, so a player can tell
// which rope carries it; on the skins whose bands are white or dark as well.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "Controller/Controller.h"
#include "Controller/LevelController.h"
#include "Views/KeyView.h"
#include "Views/LevelView.h"
#include "Views/LockView.h"
#include "Views/PinView.h"
#include "Views/RopeView.h"
#include "platform/Core/SceneObjects.h"
#include "platform/Core/Transform.h"
#include "platform/Platform.h"
#include "platform/Presentation/Renderer.h"
#include "platform/Rope/Rope.h"
#include "support/EngineTest.h"
#include "support/RopeBody.h"
#include "support/ShippedLevels.h"

namespace {

// A pin's disc is half a unit across and so is the key's badge: nearer than this they overlap.
constexpr float kClearOfPins = 0.5f;
// The lock is wider than a pin.
constexpr float kClearOfLocks = 0.55f;
// The key sits on one of its rope's particles.
constexpr float kOnTheBody = 0.05f;

float Flat(const Vector3& a, const Vector3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

struct Case {
    std::string level;
    std::string skin;  // "" for a new player's
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.level << (c.skin.empty() ? "" : " with " + c.skin);
}

class KeysOnTheirRopesTest : public EngineTest, public ::testing::WithParamInterface<Case> {};

TEST_P(KeysOnTheirRopesTest, RidesItsOwnRopeClearOfOtherPinsInItsColour) {
    const Case& c = GetParam();
    if (!c.skin.empty()) PlayerPrefs::SetString("rope", c.skin);
    test_support::ChooseLevel(c.level);
    ASSERT_TRUE(Engine::LoadFirstScene());
    Step(10, test_support::kPlayFrame);
    ASSERT_TRUE(Controller::self);
    LevelView* level = Controller::self->levelController->currentLevelView.get();
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(level->gameObject()->name(), c.level);

    const std::vector<KeyView*> keys = FindObjectsOfType<KeyView>();
    ASSERT_FALSE(keys.empty()) << "a level with a lock has its key";
    const std::vector<RopeView*> ropes = FindObjectsOfType<RopeView>();
    const std::vector<LockView*> locks = FindObjectsOfType<LockView>();
    for (KeyView* key : keys) {
        SCOPED_TRACE(key->gameObject()->name());
        ASSERT_TRUE(key->ropeView);
        const RopeView& own = *key->ropeView;
        ASSERT_FALSE(own.solverIndexes.empty()) << "its rope has started";
        const Vector3 p = key->transform()->position();
        const float onBody = test_support::ToRopeBody(own, p);
        EXPECT_LT(onBody, kOnTheBody) << "on its own rope's body";
        for (const RopeView* other : ropes) {
            if (other == &own) continue;
            for (const Ref<PinView>& pin : other->pinViews) {
                ASSERT_TRUE(pin);
                const float d = Flat(p, pin->transform()->position());
                EXPECT_GE(d, kClearOfPins) << "clear of " << pin->gameObject()->name() << " of "
                                           << other->gameObject()->name();
                EXPECT_LT(onBody, d);
            }
        }
        for (const LockView* lock : locks)
            EXPECT_GE(Flat(p, lock->transform()->position()), kClearOfLocks)
                << "clear of " << lock->gameObject()->name();

        ASSERT_TRUE(key->badge) << "the key is drawn";
        EXPECT_TRUE(key->badge->enabled());
        EXPECT_TRUE(key->badge->sprite);
        ASSERT_TRUE(own.ropeRenderer);
        const Material* ropeMaterial = own.ropeRenderer->sharedMaterial();
        ASSERT_NE(ropeMaterial, nullptr);
        EXPECT_EQ(key->badge->color, ropeMaterial->color()) << "the colour of its rope";
    }
}

// The shipped levels that hold a key, read from their scenes: a level that gains a lock is
// checked without a change here.
std::vector<Case> Cases() {
    std::vector<Case> cases;
    for (const std::string& name : test_support::ShippedLevelNames()) {
        std::ifstream in(std::string(QUORVANE_ASSETS_DIR) + "/Scenes/" + name + ".json");
        std::stringstream scene;
        scene << in.rdbuf();
        if (scene.str().find("\"KeyView\"") == std::string::npos) continue;
        cases.push_back({name, ""});
    }
    // White bands (CANDY) and dark ones (NIGHT) over a level with two locks.
    for (const char* skin : {"rope2", "rope4"}) cases.push_back({"Level 23", skin});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Shipped, KeysOnTheirRopesTest, ::testing::ValuesIn(Cases()),
                         [](const auto& param) {
                             const std::string n = test_support::TestNameOf(param.param.level);
                             return param.param.skin.empty() ? n : n + "_" + param.param.skin;
                         });

}  // namespace
