// The shipped main scene's dialogs, store and coin labels: wired, closed at the start, the coin
// box on the C key, and the hearts of a first run in the preference file.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "Components/SimplePopUp.h"
#include "Controller/Controller.h"
#include "Controller/UIController.h"
#include "Services/IncentivePopUp.h"
#include "Services/LoaderService.h"
#include "Services/PopUp.h"
#include "Services/Shop/StoreManager.h"
#include "Services/UI/UIGameCurrencyBalance.h"
#include "Services/UI/UIGamePlayCurrency.h"
#include "platform/Input/Input.h"
#include "platform/Platform.h"
#include "platform/UI/Canvas.h"
#include "platform/UI/Graphic.h"
#include "support/EngineTest.h"

namespace {

// Loads the shipped first scene and checks its pop-ups, loader, store and coin labels through
// their static instances. Load() comes before those checks because the scene brings the objects
// behind the instances; a stored value the scene is meant to find is written to PlayerPrefs before
// that call. After it, queued input and further steps move the screens on, and results are read
// from the live objects or the saved file.
class DialogsSceneTest : public EngineTest {
protected:
    void Load() {
        ASSERT_TRUE(Engine::LoadFirstScene());
        Step(5, 0.02f);
        ASSERT_TRUE(Controller::self);
    }
};

TEST_F(DialogsSceneTest, EveryDialogIsWiredAndClosedAtTheStart) {
    Load();
    ASSERT_TRUE(PopUp::Instance);
    ASSERT_TRUE(IncentivePopUp::Instance);
    ASSERT_TRUE(LoaderService::Instance);
    ASSERT_TRUE(StoreManager::instance);
    ASSERT_TRUE(UIGamePlayCurrency::Instance);
    EXPECT_FALSE(PopUp::Instance->canvas->gameObject()->activeSelf());
    EXPECT_FALSE(IncentivePopUp::Instance->canvas->gameObject()->activeSelf());
    EXPECT_FALSE(LoaderService::Instance->loader->activeSelf());
    UIController& ui = *Controller::self->uiController;
    ASSERT_TRUE(ui.simplePopUp);
    ASSERT_TRUE(ui.noAdsPopUp);
    EXPECT_FALSE(ui.simplePopUp->gameObject()->activeSelf());
    EXPECT_FALSE(StoreManager::instance->nonConsumableProducts.empty());
    EXPECT_EQ(StoreManager::instance->nonConsumableProducts.front().id, "rope1");
    for (const auto& line : LogCapture::Lines())
        EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

TEST_F(DialogsSceneTest, TheCKeyShowsTheCoinBoxWithTheStoredBalance) {
    PlayerPrefs::SetInt("VIRTUAL_CURRENCY", 1234);
    Load();
    // Both key events are queued before a frame runs; the 30 steps that follow cover 0.6 s, enough
    // for the panel to reach its 0.7 alpha.
    InputQueue::KeyDown(KeyCode::C);
    InputQueue::KeyUp(KeyCode::C);
    Step(30, 0.02f);
    IncentivePopUp& reward = *IncentivePopUp::Instance;
    EXPECT_TRUE(reward.IsOpen());
    EXPECT_TRUE(reward.coinPopUpBox->activeInHierarchy());
    EXPECT_FALSE(reward.popUpBox->activeSelf());
    EXPECT_FLOAT_EQ(reward.panel->color.a, 0.7f);
    auto* balance = FindObjectOfType<UIGameCurrencyBalance>();
    ASSERT_NE(balance, nullptr);
    EXPECT_EQ(balance->currencyText->text, "1234");
    // The two labels format differently: the balance label above prints 1234 in full, while this
    // one shortens 1500 to 1.5K, and does so with no frame stepped in between.
    UIGamePlayCurrency::UpdateCurrency(1500);
    EXPECT_EQ(UIGamePlayCurrency::Instance->currencyText->text, "1.5K");
}

TEST_F(DialogsSceneTest, TheFirstRunWritesFiveHearts) {
    Load();
    Step(1, 0.02f);
    // The file itself is read, not PlayerPrefs, so the test proves that the value reached the
    // disk.
    std::ifstream file(dataDir / "prefs.json");
    ASSERT_TRUE(file);
    const auto prefs = nlohmann::json::parse(file);
    EXPECT_EQ(prefs["values"]["hearts"]["int"], 5);
}

}  // namespace
