// Copying a component's settings: the fields its own type registers, not those of its bases;
// references keep their targets; components of different types copy nothing.
#include <gtest/gtest.h>

#include "Components/Helper/Copier.h"
#include "platform/Scene/TypeRegistry.h"
#include "support/EngineTest.h"

namespace {

// Registers three small component types and copies settings between instances of them. Two types
// derive from the first, so the tests can tell a type's own fields from inherited ones. The
// registrations are namespace-scope objects, built before the tests run, and they decide which
// fields count as settings. The copy returns its target on success and null when the types differ.
class Mover : public Component {
public:
    float speed = 1;
};
class Spinner : public Mover {
public:
    float degrees = 0;
    std::vector<int> steps;
    Ref<GameObject> pivot;
    int hidden = 0;  // not registered: not a setting
};
class Other : public Mover {};

const RegisterComponent<Mover> moverRegistration("CopierTestMover", 0,
                                                 [](auto& t) { t.Field("speed", &Mover::speed); });
// Names Mover as the base but does not list its speed field again. That is why a Spinner copy
// leaves speed alone.
const RegisterComponent<Spinner, Mover> spinnerRegistration("CopierTestSpinner", 0, [](auto& t) {
    t.Field("degrees", &Spinner::degrees)
        .Field("steps", &Spinner::steps)
        .Field("pivot", &Spinner::pivot);
});
const RegisterComponent<Other, Mover> otherRegistration("CopierTestOther", 0);

class CopierTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A fatal failure here makes the test framework skip the test body, so no test runs
        // without its scene.
        ASSERT_TRUE(Engine::LoadFirstScene());
    }
};

// Each source field differs from its default, so a field that was copied or left out is visible in
// the target.
TEST_F(CopierTest, CopiesTheFieldsTheExactTypeRegistersAndNoOthers) {
    GameObject* pivot = GameObject::Create("Pivot");
    auto* source = GameObject::Create("Source")->AddComponent<Spinner>();
    source->speed = 7;
    source->degrees = 45;
    source->steps = {1, 2, 3};
    source->pivot = pivot;
    source->hidden = 5;
    auto* target = GameObject::Create("Target")->AddComponent<Spinner>();

    Spinner* result = Copier::GetCopyOf(target, source);
    EXPECT_EQ(result, target);
    EXPECT_EQ(target->degrees, 45);
    EXPECT_EQ(target->steps, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(target->pivot.TryGet(), pivot) << "a reference keeps its target";
    EXPECT_EQ(target->speed, 1) << "the base type's field is left alone";
    EXPECT_EQ(target->hidden, 0) << "only registered fields are settings";
    source->steps.push_back(4);
    EXPECT_EQ(target->steps.size(), 3u) << "a copy, not a share";
}

// The template argument is given explicitly because the two pointers have different static types.
// The comparison goes by the actual type of each object: sharing the base and its speed field is
// not enough, and the target stays at 3.
TEST_F(CopierTest, ComponentsOfDifferentTypesCopyNothing) {
    auto* spinner = GameObject::Create("Spinner")->AddComponent<Spinner>();
    spinner->speed = 3;
    auto* other = GameObject::Create("Other")->AddComponent<Other>();
    other->speed = 8;
    auto* mover = GameObject::Create("Mover")->AddComponent<Mover>();
    mover->speed = 9;

    EXPECT_EQ(Copier::GetCopyOf<Mover>(spinner, other), nullptr);
    EXPECT_EQ(Copier::GetCopyOf<Mover>(spinner, mover), nullptr) << "a base is not the same type";
    EXPECT_EQ(spinner->speed, 3);

    // Between two plain Movers speed is a field of their own type, so here it is copied, unlike in
    // the Spinner test.
    auto* second = GameObject::Create("Mover 2")->AddComponent<Mover>();
    EXPECT_EQ(Copier::GetCopyOf(second, mover), second);
    EXPECT_EQ(second->speed, 9) << "for the base type itself, its own fields are the declared ones";
}

}  // namespace
