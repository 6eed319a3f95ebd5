// Run-state statics: reset at every Init, and the three claim rules of a static instance.
#include <gtest/gtest.h>

#include "platform/Core/GameObject.h"
#include "platform/Core/RunState.h"
#include "platform/Scene/TypeRegistry.h"
#include "support/EngineTest.h"

namespace {

class Holder : public Component {};
const RegisterComponent<Holder> holderType("TestInstanceHolder", 0);

int counter = 7;
std::string label = "start";
const RunStatics resets{counter, label};

StaticInstance<Holder, InstanceClaim::FirstLiveWins> firstWins;
StaticInstance<Holder, InstanceClaim::NewestWins> newestWins;
StaticInstance<Holder, InstanceClaim::WhileEnabled> whileEnabled;

class RunStateTest : public EngineTest {
protected:
    Holder* Make(const std::string& name) {
        return GameObject::Create(name)->AddComponent<Holder>();
    }
};

TEST_F(RunStateTest, StaticsGetTheirInitialValuesBackOnRestart) {
    counter = 42;
    label = "changed";
    firstWins.Claim(Make("a"));
    Restart();
    EXPECT_EQ(counter, 7);
    EXPECT_EQ(label, "start");
    EXPECT_FALSE(firstWins);
}

TEST_F(RunStateTest, ClaimRules) {
    Holder* a = Make("a");
    Holder* b = Make("b");

    EXPECT_TRUE(firstWins.Claim(a));
    EXPECT_FALSE(firstWins.Claim(b));
    EXPECT_EQ(firstWins.TryGet(), a);

    newestWins.Claim(a);
    newestWins.Claim(b);
    EXPECT_EQ(newestWins.TryGet(), b);

    whileEnabled.Claim(a);
    whileEnabled.Release(b);  // not the holder: nothing changes
    EXPECT_EQ(whileEnabled.TryGet(), a);
    whileEnabled.Release(a);
    EXPECT_FALSE(whileEnabled);

    // Once the first holder is gone, a later copy takes over (each reload brings a new one).
    DestroyImmediate(a->gameObject());
    EXPECT_FALSE(firstWins);
    EXPECT_THROW(firstWins->name(), MissingReferenceError);
    EXPECT_TRUE(firstWins.Claim(b));
    EXPECT_EQ(firstWins.TryGet(), b);
}

}  // namespace
