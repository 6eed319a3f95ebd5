// The button handlers that need no screen: what each level handler leaves of the level kind, the
// test-currency button held back by its setting, and the Like page taken from the settings.
#include <gtest/gtest.h>

#include "Controller/LevelController.h"
#include "Services/Shop/StoreManager.h"
#include "Views/UIViews/UIButton.h"
#include "platform/Core/Application.h"
#include "platform/Platform.h"
#include "platform/Services/ServiceSettings.h"
#include "support/EngineTest.h"

namespace {

// Presses UIButton handlers on a bare object, with no scene loaded, and reads what they leave
// behind in static or service state: the level flags, the currency balance, the log and the list
// of opened addresses. The settings are changed between presses on the same object, so a handler
// has to read them at each press.
class UIButtonTest : public EngineTest {
protected:
    // Creates the component on first use and then returns the same one. The test framework builds
    // a new fixture for each test, so the pointer starts out null every time.
    UIButton& Buttons() {
        if (!buttons_) buttons_ = GameObject::Create("Buttons")->AddComponent<UIButton>();
        return *buttons_;
    }

private:
    UIButton* buttons_ = nullptr;
};

TEST_F(UIButtonTest, EachLevelHandlerKeepsTheLevelKindItLeadsTo) {
    struct Case {
        const char* name;
        void (UIButton::*press)();
        bool boss, challenge, completed;  // after the press, all three set before it
    };
    const Case cases[] = {
        {"Home", &UIButton::Home, false, true, true},
        {"NextLevel", &UIButton::NextLevel, false, true, true},
        {"NoThanks", &UIButton::NoThanks, false, false, true},
        {"CancelAllChalengeAndBoss", &UIButton::CancelAllChalengeAndBoss, false, false, false},
        {"Replay", &UIButton::Replay, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All three are raised again before each press, because the flags are static and the row
        // before may have cleared them. A false afterwards is therefore this handler's doing: Home
        // drops only the boss flag, Replay none.
        LevelController::isBossLevel = LevelController::isChallengeLevel =
            LevelController::challengeCompleted = true;
        (Buttons().*c.press)();
        EXPECT_EQ(LevelController::isBossLevel, c.boss);
        EXPECT_EQ(LevelController::isChallengeLevel, c.challenge);
        EXPECT_EQ(LevelController::challengeCompleted, c.completed);
    }
}

// The refused press must leave the balance at 0, so the 1000 at the end comes from the second
// press alone.
TEST_F(UIButtonTest, TestCurrencyNeedsTheDebugSetting) {
    Buttons().GiveTestCurrency();
    EXPECT_EQ(StoreManager::GetBalance("VIRTUAL_CURRENCY"), 0) << "off in the shipped settings";
    EXPECT_TRUE(Logged("GiveTestCurrency ignored"));

    ServiceSettings::Set(UIButton::kTestCurrencySetting, true);
    Buttons().GiveTestCurrency();
    EXPECT_EQ(StoreManager::GetBalance("VIRTUAL_CURRENCY"), 1000);
}

TEST_F(UIButtonTest, LikeOpensTheSocialPageOfTheSettings) {
    Buttons().Like();
    // Asserted, not just expected, because back() on an empty list is undefined.
    ASSERT_EQ(Application::openedUrls().size(), 1u);
    EXPECT_EQ(Application::openedUrls().back(), "https://example.invalid/social/quorvane");

    ServiceSettings::Set("links.socialPage", "https://example.invalid/other");
    Buttons().Like();
    EXPECT_EQ(Application::openedUrls().back(), "https://example.invalid/other");

    ServiceSettings::Set("links.socialPage", "");
    Buttons().Like();
    EXPECT_EQ(Application::openedUrls().size(), 2u) << "no address: nothing opened";
}

}  // namespace
