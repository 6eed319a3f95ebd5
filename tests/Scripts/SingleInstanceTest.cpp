// Which copy of each single-instance component holds its static slot, and when it lets go.
#include <gtest/gtest.h>

#include <string>

#include "Controller/Controller.h"
#include "Controller/RopeController.h"
#include "Services/AdService/AdService.h"
#include "Services/Navigation.h"
#include "Services/SoundManager.h"
#include "Services/UI/UISound.h"
#include "Views/Ropes.h"
#include "Views/UIViews/TutorialView.h"
#include "Views/UIViews/UIGameOver.h"
#include "Views/UIViews/UIGamePlay.h"
#include "Views/UIViews/UIMenu.h"
#include "platform/Core/GameObject.h"
#include "support/EngineTest.h"

namespace {

// Runs one scenario over many components that keep a static reference to a single live copy. Each
// case names the type, tells how to read its slot and says whether a newer copy replaces the
// holder or is turned away. The scenario creates copies by type name, destroys the holder and
// restarts, reading the slot after each step. A separate test covers the rope controller, which
// can also claim the slot when it is enabled.
struct SlotCase {
    const char* type;
    // A plain function pointer; the lambdas in the list below capture nothing and so convert to
    // it.
    Component* (*holder)();
    bool newestWins;
};

// EngineTest already brings the gtest base class, so only the parameter interface is added here.
class SingleInstanceTest : public EngineTest, public ::testing::WithParamInterface<SlotCase> {
protected:
    static Component* Make(const char* type, const std::string& name) {
        return GameObject::Create(name)->AddComponent(type);
    }
};

TEST_P(SingleInstanceTest, ClaimRuleThenHandOverOnceTheHolderIsGone) {
    const SlotCase& c = GetParam();
    Component* first = Make(c.type, "First");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(c.holder(), first);
    Component* second = Make(c.type, "Second");
    // With newestWins the second copy has replaced the first, otherwise the first has stayed. The
    // holder is the one destroyed next, so in both cases a live copy remains outside the slot.
    Component* holder = c.newestWins ? second : first;
    EXPECT_EQ(c.holder(), holder);

    DestroyImmediate(holder->gameObject());
    EXPECT_EQ(c.holder(), nullptr) << "the copy left alive does not take over by itself";
    Component* third = Make(c.type, "Third");
    EXPECT_EQ(c.holder(), third) << "the next one created takes the empty slot";

    // The third copy is alive and holds the slot at this point, so the empty slot afterwards is
    // the work of the restart.
    Restart();
    EXPECT_EQ(c.holder(), nullptr) << "every start of the application begins empty";
}

// The list mixes both rules: the views that end in true hand the slot to the newest copy, the
// others keep the first. The last lambda names each test after its type, so types in the list must
// be unique and valid in a test name.
INSTANTIATE_TEST_SUITE_P(
    Scripts, SingleInstanceTest,
    ::testing::Values(
        SlotCase{"Controller", []() -> Component* { return Controller::self.TryGet(); }, false},
        SlotCase{"RopeController", []() -> Component* { return RopeController::instance.TryGet(); },
                 false},
        SlotCase{"Ropes", []() -> Component* { return Ropes::instance.TryGet(); }, false},
        SlotCase{"Navigation", []() -> Component* { return Navigation::Instance.TryGet(); }, false},
        SlotCase{"SoundManager", []() -> Component* { return SoundManager::Instance.TryGet(); },
                 false},
        SlotCase{"UISound", []() -> Component* { return UISound::Instance.TryGet(); }, false},
        SlotCase{"AdService", []() -> Component* { return AdService::Instance.TryGet(); }, false},
        SlotCase{"UIGameOver", []() -> Component* { return UIGameOver::Instance.TryGet(); }, true},
        SlotCase{"UIMenu", []() -> Component* { return UIMenu::Instance.TryGet(); }, true},
        SlotCase{"UIGamePlay", []() -> Component* { return UIGamePlay::Instance.TryGet(); }, true},
        SlotCase{"TutorialView", []() -> Component* { return TutorialView::instance.TryGet(); },
                 true}),
    [](const auto& param) { return std::string(param.param.type); });

// A plain fixture of its own, because tests of the parameterized one would need a case.
class SingleInstanceEnableTest : public EngineTest {};

TEST_F(SingleInstanceEnableTest, RopeControllerAlsoClaimsItsSlotWhenEnabled) {
    GameObject::Create("First")->AddComponent<RopeController>();
    auto* second = GameObject::Create("Second")->AddComponent<RopeController>();
    DestroyImmediate(RopeController::instance.get()->gameObject());
    ASSERT_FALSE(RopeController::instance);
    // The component is enabled already, so it has to be switched off first for the next line to
    // count as enabling it.
    second->setEnabled(false);
    second->setEnabled(true);
    EXPECT_EQ(RopeController::instance.TryGet(), second);
}

}  // namespace
