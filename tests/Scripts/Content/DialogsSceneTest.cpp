// The shipped main scene's dialogs, store and coin labels: wired, closed at the start, the coin
// box on the C key, the hearts of a first run in the preference file, and dialog buttons that
// answer one press per opening.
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
#include "Services/SoundManager.h"
#include "Services/UI/UIGameCurrencyBalance.h"
#include "Services/UI/UIGamePlayCurrency.h"
#include "platform/Input/Input.h"
#include "platform/Platform.h"
#include "platform/Presentation/Audio.h"
#include "platform/UI/Canvas.h"
#include "platform/UI/Graphic.h"
#include "support/EngineTest.h"
#include "support/ScreenTap.h"
#include "support/ShippedLevels.h"

namespace {

// Drives the dialogs of the loaded main scene through key presses and pointer taps, then reads
// back their state. A test prepares stored preferences or the sound hook first, then calls Load,
// and after that reaches the dialogs through their singletons. Find turns a scene path into an
// object and Tap presses it. The last test runs a table of dialog buttons through one shared press
// sequence, counting callbacks and button sounds.
class DialogsSceneTest : public EngineTest {
protected:
    void Load() {
        ASSERT_TRUE(Engine::LoadFirstScene());
        // Five frames of 0.02 s, 0.1 s of game time, let the scene start up before the tests look
        // for its singletons.
        Step(5, 0.02f);
        ASSERT_TRUE(Controller::self);
    }
    GameObject* Find(const std::string& path) {
        // The first segment names a root object and the rest is looked up below it: "Pop
        // Up/Canvas/Box" gives the root "Pop Up" and the child path "Canvas/Box". A path needs a
        // slash; without one, npos + 1 wraps to 0 and the whole path is sought below the root of
        // that name.
        const size_t cut = path.find('/');
        for (GameObject* root : SceneManager::GetActiveScene().GetRootGameObjects())
            if (root->name() == path.substr(0, cut))
                if (Transform* t = root->transform()->Find(path.substr(cut + 1)))
                    return t->gameObject();
        ADD_FAILURE() << path;
        return nullptr;
    }
    void Tap(GameObject* button) {
        ASSERT_NE(button, nullptr);
        // A hidden button fails here, by name, instead of as a missing reaction further on.
        ASSERT_TRUE(button->activeInHierarchy()) << button->name();
        test_support::Tap(button, [this](int frames) { Step(frames, 0.02f); });
    }
};

TEST_F(DialogsSceneTest, EveryDialogIsWiredAndClosedAtTheStart) {
    Load();
    ASSERT_TRUE(PopUp::Instance);
    ASSERT_TRUE(IncentivePopUp::Instance);
    ASSERT_TRUE(LoaderService::Instance);
    ASSERT_TRUE(StoreManager::instance);
    ASSERT_TRUE(UIGamePlayCurrency::Instance);
    // A closed dialog has its canvas switched off while its component stays reachable through
    // Instance, so both can be checked without opening it.
    EXPECT_FALSE(PopUp::Instance->canvas->gameObject()->activeSelf());
    EXPECT_FALSE(IncentivePopUp::Instance->canvas->gameObject()->activeSelf());
    EXPECT_FALSE(LoaderService::Instance->loader->activeSelf());
    UIController& ui = *Controller::self->uiController;
    ASSERT_TRUE(ui.simplePopUp);
    ASSERT_TRUE(ui.noAdsPopUp);
    EXPECT_FALSE(ui.simplePopUp->gameObject()->activeSelf());
    EXPECT_FALSE(StoreManager::instance->nonConsumableProducts.empty());
    EXPECT_EQ(StoreManager::instance->nonConsumableProducts.front().id, "rope1");
    // An error logged during loading fails the test even when the wiring above is complete.
    for (const auto& line : LogCapture::Lines())
        EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

TEST_F(DialogsSceneTest, TheCKeyShowsTheCoinBoxWithTheStoredBalance) {
    // Stored before the scene loads, so the 1234 expected in the coin box has to come from the
    // preferences.
    PlayerPrefs::SetInt("VIRTUAL_CURRENCY", 1234);
    Load();
    InputQueue::KeyDown(KeyCode::C);
    InputQueue::KeyUp(KeyCode::C);
    // 30 frames, 0.6 s, for the box to open and the panel behind it to reach its 0.7 alpha.
    Step(30, 0.02f);
    IncentivePopUp& reward = *IncentivePopUp::Instance;
    EXPECT_TRUE(reward.IsOpen());
    // The coin box and the reward box belong to the same dialog, so the key must show one and
    // leave the other off.
    EXPECT_TRUE(reward.coinPopUpBox->activeInHierarchy());
    EXPECT_FALSE(reward.popUpBox->activeSelf());
    EXPECT_FLOAT_EQ(reward.panel->color.a, 0.7f);
    auto* balance = FindObjectOfType<UIGameCurrencyBalance>();
    ASSERT_NE(balance, nullptr);
    EXPECT_EQ(balance->currencyText->text, "1234");
    // The play-screen label shortens thousands, 1500 to "1.5K", whereas the coin box above shows
    // its balance in full digits.
    UIGamePlayCurrency::UpdateCurrency(1500);
    EXPECT_EQ(UIGamePlayCurrency::Instance->currencyText->text, "1.5K");
}

TEST_F(DialogsSceneTest, TheFirstRunWritesFiveHearts) {
    Load();
    Step(1, 0.02f);
    // Read from the file instead of through PlayerPrefs, which could answer with a value that was
    // not yet saved.
    std::ifstream file(dataDir / "prefs.json");
    ASSERT_TRUE(file);
    const auto prefs = nlohmann::json::parse(file);
    // A stored value sits below its key and then its type: values, hearts, int. The test sets no
    // hearts itself, so the 5 comes from the game's start.
    EXPECT_EQ(prefs["values"]["hearts"]["int"], 5);
}

TEST_F(DialogsSceneTest, APressWhileADialogClosesDoesNothingAndEachOpeningCallsBackOnce) {
    int buttonSounds = 0;
    AudioSource::SetOutput([&](const AudioSource& source, const AudioClip&, float) {
        // The button sound is recognised by the identity of its source; the Instance check covers
        // sounds played while there is no SoundManager.
        if (SoundManager::Instance && &source == SoundManager::Instance->button.TryGet())
            ++buttonSounds;
    });
    Load();
    // The fade cover takes UI presses, so the taps below would not reach a dialog until it has
    // gone.
    ASSERT_TRUE(test_support::FadeCoverGoes([this](int frames) { Step(frames, 0.02f); }));
    int calls = 0;
    const auto counter = [&calls](bool) { ++calls; };
    // Given to the button that is not pressed, so a swapped callback fails at once instead of
    // being counted.
    const auto noCall = [](bool) { ADD_FAILURE() << "the other button's callback"; };
    struct Case {
        const char* name;
        const char* button;
        std::function<void()> open;
        std::function<bool()> isOpen;
        bool clicks;  // whether the button plays the button sound
    };
    PopUp& question = *PopUp::Instance;
    IncentivePopUp& reward = *IncentivePopUp::Instance;
    // The first and third rows differ in the last flag before the callbacks, so YES is tried with
    // and without the opening animation.
    const Case cases[] = {
        {"question YES", "Pop Up/Canvas/Box/Buttons/Submit",
         [&] { question.Open("", "SURE?", "YES", "NO", false, counter, noCall); },
         [&] { return question.isOpen; }, true},
        {"question NO", "Pop Up/Canvas/Box/Buttons/Cancel",
         [&] { question.Open("", "SURE?", "YES", "NO", false, noCall, counter); },
         [&] { return question.isOpen; }, true},
        {"question YES without animation", "Pop Up/Canvas/Box/Buttons/Submit",
         [&] { question.Open("", "SURE?", "YES", "NO", true, counter, noCall); },
         [&] { return question.isOpen; }, true},
        {"reward OK", "Incentive Pop Up/Canvas/Reward Box/OK",
         [&] { reward.Open("", "50 COINS!", "OK", false, counter); }, [&] { return reward.isOpen; },
         false},
        {"coin box CLOSE", "Incentive Pop Up/Canvas/Coin Box/Close",
         [&] {
             // Opening by key passes no callback, so the counter is put straight into the field
             // that CLOSE is expected to run.
             reward.isSubmitClicked = counter;  // what the last reward box left
             InputQueue::KeyDown(KeyCode::C);
             InputQueue::KeyUp(KeyCode::C);
         },
         [&] { return reward.isOpen; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset per case and not per opening, so the totals must read 1 after the first opening
        // and 2 after the second. A counted second press would already give 2 in the first round.
        calls = 0;
        buttonSounds = 0;
        for (int opening = 1; opening <= 2; ++opening) {
            c.open();
            Step(20, 0.02f);
            ASSERT_TRUE(c.isOpen());
            Tap(Find(c.button));
            Step(3, 0.02f);  // the second press 0.1 s after the first, as the box zooms out
            // Without this check the second tap could land after the box had gone and would prove
            // nothing about presses during the closing.
            ASSERT_TRUE(Find(c.button)->activeInHierarchy()) << "still closing";
            Tap(Find(c.button));
            // 0.8 s, enough for the closing to end before the state is read and the dialog is
            // opened again.
            Step(40, 0.02f);
            EXPECT_FALSE(c.isOpen());
            EXPECT_EQ(calls, opening) << "one callback per opening";
            EXPECT_EQ(buttonSounds, c.clicks ? opening : 0) << "a refused press is silent";
        }
    }
}

}  // namespace
