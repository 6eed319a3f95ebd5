// The shipped menu and challenge screen, played with the pointer: PLAY and its refusals, the free
// gift, the sound switch, and a challenge bought, played, lost, reopened and retried for a heart.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "Components/SimplePopUp.h"
#include "Controller/Controller.h"
#include "Controller/CurrencyController.h"
#include "Controller/GameController.h"
#include "Controller/LevelController.h"
#include "Controller/UIController.h"
#include "Global/GlobalData.h"
#include "Services/AdService/AdService.h"
#include "Services/IncentivePopUp.h"
#include "Services/Navigation.h"
#include "Services/PopUp.h"
#include "Services/ScoreManager.h"
#include "Services/Shop/StoreManager.h"
#include "Services/SoundManager.h"
#include "Services/UI/UISound.h"
#include "Views/ChallengeItemView.h"
#include "Views/ChallengeUIView.h"
#include "Views/LevelView.h"
#include "Views/UIViews/UIButton.h"
#include "Views/UIViews/UIGameOver.h"
#include "Views/UIViews/UIGamePlay.h"
#include "Views/UIViews/UIMenu.h"
#include "Views/UIViews/UIPurchase.h"
#include "platform/Core/Application.h"
#include "platform/Platform.h"
#include "platform/Presentation/Audio.h"
#include "platform/Services/DesktopAdMediation.h"
#include "platform/UI/Canvas.h"
#include "platform/UI/Graphic.h"
#include "platform/UI/RectTransform.h"
#include "platform/UI/Selectable.h"
#include "support/ChallengeCards.h"
#include "support/RewardedVideo.h"
#include "support/SdkCalls.h"
#include "support/ShippedSceneTest.h"

namespace {

using test_support::kPlayFrame;

// Coins are stored under the currency's own key in PlayerPrefs, so a test can set that key before
// the scene loads and read the same number back here: 100 stored and 60 spent gives 40.
int Balance() {
    return StoreManager::GetBalance(StoreManager::DEFAULT_VIRTUAL_CURENCY);
}

// Tests first write PlayerPrefs or static flags, then call Arrive, then press buttons. The lookup
// helpers search on each call instead of keeping pointers, so after Reloaded they give objects of
// the new scene. A GameObject* held by a test is for the scene it was taken from.
class MenuAndChallengesTest : public ShippedSceneTest {
protected:
    // Call as ASSERT_NO_FATAL_FAILURE(Arrive()).
    void Arrive() {
        // Counts the button sounds that reach the output (every Init clears the output).
        AudioSource::SetOutput([this](const AudioSource& source, const AudioClip&, float) {
            // Sources are matched by address, so other sounds do not count. The Instance check
            // comes first because audio may play while no SoundManager exists.
            if (SoundManager::Instance && &source == SoundManager::Instance->button.TryGet())
                ++buttonSounds;
        });
        // The output hook goes in before the scene loads, so sounds made during the load are
        // counted too. It has to be set again after each Restart, which is why it lives here and
        // not in a one-time setup.
        ASSERT_NO_FATAL_FAILURE(ArriveUncovered());
    }
    UIController& ui() { return *Controller::self->uiController; }
    // A wrong path records a failure and gives nullptr, since a function that returns a value
    // cannot use ASSERT. Tap stops on that nullptr, but a caller that reads a component straight
    // from the result needs a path that exists.
    GameObject* Under(const Ref<GameObject>& root, const std::string& path) {
        Transform* t = root->transform()->Find(path);
        EXPECT_NE(t, nullptr) << path;
        return t ? t->gameObject() : nullptr;
    }
    GameObject* Menu(const std::string& path) { return Under(ui().menu, path); }
    GameObject* Screen(const std::string& path) { return Under(ui().challengeUI, path); }
    // Positions count from 0. The lookup uses at(), so a position past the last card throws
    // instead of reading beyond the list, and a negative one turns into a huge index and throws as
    // well.
    ChallengeItemView& Card(int position) {
        return *ui().challengeUI->GetComponent<ChallengeUIView>()->challengeItemViews.at(
            static_cast<std::size_t>(position));
    }
    GameObject* OnCard(int position, const std::string& path) {
        return Under(Ref<GameObject>(Card(position).gameObject()), path);
    }
    // Hides the base Tap to add two checks: the button exists and is active with all its parents.
    // A failed ASSERT leaves only this helper, so the test is marked failed but goes on to its
    // next line. The base call must stay qualified, or this method would call itself without end.
    void Tap(GameObject* button) {
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->activeInHierarchy()) << button->name();
        ShippedSceneTest::Tap(button);
    }
    // Steps until the main scene has been replaced, its level has arrived and the fade cover
    // has gone.
    bool Reloaded() { return NextLevelArrives() && test_support::FadeCoverGoes(stepper()); }
    // Gives direct access to the button handlers. Calling one skips the pointer and the checks in
    // Tap, so a test can press a button that is hidden or covered and see what the handler itself
    // allows.
    UIButton& Buttons() { return *FindObjectOfType<UIButton>(); }
    // Reads the stored count, not the label on the screen, so tests that care about the display
    // check the label's text separately.
    int Hearts() { return PlayerPrefs::GetInt(CurrencyController::HEARTS); }
    // The card's one shown state object, by name; "" when none is shown.
    std::string CardState(int position) { return test_support::CardState(Card(position)); }

    // Nothing in this class resets the count, and it carries on through a Restart inside one test.
    // Tests that restart or have already pressed a button compare against a value saved just
    // before the step they examine.
    int buttonSounds = 0;
};

TEST_F(MenuAndChallengesTest, PlayFromAFreshLoadStartsPlayAndShowsTheHud) {
    ASSERT_NO_FATAL_FAILURE(Arrive());
    EXPECT_TRUE(ui().menu->activeSelf());
    EXPECT_FALSE(ui().gamePlay->activeSelf()) << "the in-play HUD waits for PLAY";
    // Gives the loaded scene thirty frames to run by itself, so a start triggered a little after
    // the load would be caught as well as one made at once.
    Step(30, kPlayFrame);
    EXPECT_FALSE(GlobalData::isInGamePlay) << "nothing marks the game in play before PLAY";

    Tap(Menu("Play"));
    EXPECT_TRUE(GlobalData::isInGamePlay);
    // The count is exact: zero would mean the start was not reported, and two that one press
    // reported it twice.
    EXPECT_EQ(
        LoggedCount("analytics_service: LevelStart: levelName: 0 level_random: False count 1"), 1);
    EXPECT_FALSE(ui().menu->activeSelf());
    EXPECT_TRUE(ui().gamePlay->activeSelf());
    EXPECT_TRUE(UIGamePlay::Instance);
    EXPECT_EQ(buttonSounds, 1);
    for (const auto& line : LogCapture::Lines())
        EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

TEST_F(MenuAndChallengesTest, PlayRefusesASecondPressAGameOverAndALiveShopPage) {
    enum class Refusal { SecondPress, GameOver, ShopAlive };
    // Each reason gets its own Restart and Arrive, so the state left by one refusal cannot be what
    // blocks the next. The trace prints the enum's number: 0 for SecondPress, 1 for GameOver, 2
    // for ShopAlive.
    for (Refusal refusal : {Refusal::SecondPress, Refusal::GameOver, Refusal::ShopAlive}) {
        SCOPED_TRACE(static_cast<int>(refusal));
        Restart();
        ASSERT_NO_FATAL_FAILURE(Arrive());
        switch (refusal) {
            case Refusal::SecondPress:
                Tap(Menu("Play"));
                break;
            case Refusal::GameOver:
                Controller::self->gameController->DoGameOver(false, false);
                break;
            case Refusal::ShopAlive:
                Tap(Menu("Shop"));
                ASSERT_TRUE(UIPurchase::Instance) << "the shipped shop page carries its own";
                ASSERT_EQ(UIPurchase::Instance->gameObject(), ui().shop.get());
                break;
        }
        // The baselines are taken after the setup because the setup may already have changed them.
        // In the SecondPress case the first press has logged one start, played one sound and shown
        // the HUD, so only a change from here on counts against the refusal.
        const int starts = LoggedCount("analytics_service: LevelStart");
        const int sounds = buttonSounds;
        const bool hud = ui().gamePlay->activeSelf();
        // The handler is called directly because the menu's button may be out of reach: after a
        // first PLAY the menu is inactive and Tap would fail on it.
        Buttons().Play();
        Step(2, kPlayFrame);
        EXPECT_EQ(LoggedCount("analytics_service: LevelStart"), starts);
        EXPECT_EQ(buttonSounds, sounds) << "a refused press is silent";
        EXPECT_EQ(ui().gamePlay->activeSelf(), hud);
    }
}

TEST_F(MenuAndChallengesTest, TheFreeGiftGrantsFiftyAndSaysSoOncePerWait) {
    ASSERT_NO_FATAL_FAILURE(Arrive());
    Tap(Menu("Free Gift"));
    // The coins are there right after the tap, before the reward box has opened. The box only
    // reports the gift, so the balance does not wait for it.
    EXPECT_EQ(Balance(), 50);
    ASSERT_TRUE(IncentivePopUp::Instance);
    EXPECT_TRUE(StepUntil([] { return IncentivePopUp::Instance->isOpen; }, 30)) << "the reward box";
    EXPECT_EQ(IncentivePopUp::Instance->detailsText->text, "50 COINS!");
    EXPECT_FALSE(PlayerPrefs::GetString("DAILY_OFFER_TIME").empty());
    EXPECT_EQ(PlayerPrefs::GetInt("FIRST_TIME_OFFER"), 1);
    // This goes straight to the handler, so the refusal has to come from the stored offer time and
    // not from a button that is hidden or covered by the reward box.
    Buttons().FreeGift();
    EXPECT_EQ(Balance(), 50) << "the next gift waits six hours, whatever calls the handler";
}

// The shipped HUD shows no score (nothing in the game raises it); a scene that binds one gets the
// score keeper's running score, kept across reloads, in plain digits.
TEST_F(MenuAndChallengesTest, AScoreBoundToTheHudFollowsTheScoreKeeper) {
    ASSERT_NO_FATAL_FAILURE(Arrive());
    // The start value is chosen for its size. Two raises of 10 give 2147483610 and 2147483620,
    // still below the 32-bit limit of 2147483647. Floats of this size lie 128 apart, so a score
    // passed through a float would lose the raise, and a shortened number format would not match
    // either.
    ScoreManager::score = 2147483600;  // a score kept from earlier loads
    Tap(Menu("Play"));
    ASSERT_TRUE(UIGamePlay::Instance);
    // A score label and a button that raises the score and shows it, on a canvas of the HUD.
    GameObject* canvas = GameObject::Create("Score Canvas");
    canvas->AddComponent<RectTransform>()->SetParent(ui().gamePlay->transform(), false);
    canvas->AddComponent<Canvas>()->sortingOrder = 90;
    // The raise button is pressed with the pointer, so this canvas needs its own raycaster, and
    // the button gets an Image below as the graphic to be hit.
    canvas->AddComponent<GraphicRaycaster>();
    const auto element = [&](const std::string& name, Vector2 at) {
        GameObject* g = GameObject::Create(name);
        auto* rect = g->AddComponent<RectTransform>();
        rect->SetParent(canvas->transform(), false);
        rect->SetSizeDelta({220, 80});
        rect->SetAnchoredPosition(at);
        return g;
    };
    UIGamePlay::Instance->score = element("Score", {0, 200})->AddComponent<Text>();
    GameObject* raise = element("Raise", {0, -200});
    raise->AddComponent<Image>();
    auto* button = raise->AddComponent<Button>();
    // The order of the two calls matters: the score is raised first and then copied to the label.
    // The other way round, the label would lag one press behind and show 2147483600 after the
    // first tap.
    button->onClick.calls = {
        {Ref<GameObject>(ScoreManager::Instance->gameObject()), "ScoreManager", "IncreaseScore", 3},
        {Ref<GameObject>(UIGamePlay::Instance->gameObject()), "UIGamePlay", "UpdateScore", {}}};
    // One frame lets the new canvas and its children take their places before the pointer aims at
    // the button.
    Step(1, kPlayFrame);

    for (const char* shown : {"2147483610", "2147483620"}) {
        Tap(raise);
        EXPECT_EQ(UIGamePlay::Instance->score->text, shown) << "10 a press, every digit shown";
    }
    for (const auto& line : LogCapture::Lines())
        EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

TEST_F(MenuAndChallengesTest, TheSoundSwitchTurnsTheIconAndStaysSilentWhenTurnedOff) {
    ASSERT_NO_FATAL_FAILURE(Arrive());
    ASSERT_TRUE(UISound::Instance);
    Image* icon = UISound::Instance->soundImage.get();
    EXPECT_EQ(icon->sprite.TryGet(), UISound::Instance->soundOnSprite.TryGet()) << "set at load";
    Tap(Menu("Sound"));
    EXPECT_EQ(icon->sprite.TryGet(), UISound::Instance->soundOffSprite.TryGet());
    // The switch takes effect before its own click would be heard, so turning the sound off makes
    // no sound, while turning it on does.
    EXPECT_EQ(buttonSounds, 0);
    // The stored value runs against its name: 1 means the sound is off.
    EXPECT_EQ(PlayerPrefs::GetInt("isSound"), 1);

    // PlayerPrefs survive a Restart, so the second run starts from the stored switch. The sound
    // count is still 0 here, so the 1 expected at the end comes from the second tap alone.
    Restart();
    ASSERT_NO_FATAL_FAILURE(Arrive());
    EXPECT_EQ(UISound::Instance->soundImage->sprite.TryGet(),
              UISound::Instance->soundOffSprite.TryGet())
        << "the switch outlives the run, and the icon shows it";
    Tap(Menu("Sound"));
    EXPECT_EQ(buttonSounds, 1) << "heard once turned on";
}

// The whole round: the badge, the purchase, the level, the loss, the reopened screen with the
// retry, and the retry for one heart.
TEST_F(MenuAndChallengesTest, AChallengeIsBoughtPlayedLostAndRetriedForOneHeart) {
    const int price = 60, reward = 150;
    PlayerPrefs::SetInt("Level", 2);  // the first card asks for level 3
    PlayerPrefs::SetInt("PrefabLevelIndex", 2);
    // 100 coins cover the price of 60 and leave 40. The reward of 150 is kept different from both,
    // so a mix-up of price and reward would show in the numbers.
    PlayerPrefs::SetInt(StoreManager::DEFAULT_VIRTUAL_CURENCY, 100);
    ASSERT_NO_FATAL_FAILURE(Arrive());
    GameObject* badge = Menu("Challenges/Badge");
    EXPECT_TRUE(badge->activeSelf()) << "a reachable challenge never looked at";

    Tap(Menu("Challenges"));
    ASSERT_TRUE(ui().challengeUI->activeSelf());
    // Opening the screen is enough to clear the badge; nothing has to be bought.
    EXPECT_FALSE(badge->activeSelf());
    EXPECT_EQ(Card(0).unlockAmount, price);
    EXPECT_EQ(CardState(0), "Ready Unlock");
    EXPECT_EQ(CardState(1), "Locked");
    EXPECT_EQ(Card(0).unlockAmountText->text, std::to_string(price));
    // No heart count was stored, so this is the starting state: five hearts is full, and a full
    // count shows MAX in place of a countdown.
    EXPECT_EQ(Screen("Hearts/Count")->GetComponent<Text>()->text, "5");
    EXPECT_EQ(Screen("Hearts/Timer")->GetComponent<Text>()->text, "MAX");

    Tap(OnCard(0, "Ready Unlock/Unlock"));
    EXPECT_EQ(Balance(), 100 - price);
    EXPECT_EQ(CardState(0), "Unlocked");
    EXPECT_FALSE(Navigation::Instance->isLoading) << "buying does not start it";
    // The unlock button is gone once the card shows Unlocked, so the handler is called directly to
    // prove that a second call does not charge again.
    Card(0).UnlockAndPlay();
    EXPECT_EQ(Balance(), 100 - price) << "bought once, paid once";

    Tap(OnCard(0, "Unlocked/Play"));
    // The choice is kept in static fields that are set by the tap, before the scene is replaced.
    // They carry the challenge and its reward across the load, where the new scene reads them.
    EXPECT_TRUE(LevelController::isChallengeLevel);
    EXPECT_EQ(LevelController::challengeBossLevelCoinGetAmount, reward);
    ASSERT_TRUE(Reloaded());
    ASSERT_EQ(LevelName(), "Level Challenge 0");
    // Challenges are stored from 0 and shown from 1, so level name "Level Challenge 0" goes with
    // the title "Challenge 1".
    EXPECT_EQ(UIMenu::Instance->bossLevelText->text, "Challenge 1");
    EXPECT_FALSE(ui().menu->activeSelf()) << "the card's PLAY was the start";
    ASSERT_TRUE(GlobalData::isInGamePlay);

    // Lost on time.
    Controller::self->levelController->timeLeft = 1;
    ASSERT_TRUE(StepUntil([this] { return ui().gameOver->activeSelf(); }, 300));
    EXPECT_FALSE(Controller::self->levelController->win);
    // The stored result of a challenge is -1 when lost and 1 when won. The key does not exist
    // while the challenge has never been finished.
    EXPECT_EQ(PlayerPrefs::GetInt("challengeInfo0"), -1);
    EXPECT_EQ(Controller::self->levelController->currentCoinGet, reward) << "paid won or lost";
    GameObject* noThanks = Under(ui().gameOver, "No Thanks");
    // The refusal button turns up later than the game-over screen itself, so it needs its own
    // wait; tapping at once would fail the active check in Tap.
    ASSERT_TRUE(StepUntil([&] { return noThanks->activeSelf(); }, 300));
    Tap(noThanks);
    ASSERT_TRUE(Reloaded());
    EXPECT_EQ(LevelName(), "Level 2") << "a normal level after the challenge";
    ASSERT_TRUE(ui().challengeUI->activeSelf()) << "the screen reopens after a challenge";
    EXPECT_EQ(CardState(0), "Retry");

    Tap(OnCard(0, "Retry/Retry"));
    // The retry takes one of the five hearts at the tap, before the level has loaded.
    EXPECT_EQ(Hearts(), 4);
    EXPECT_TRUE(LevelController::isChallengeLevel);
    ASSERT_TRUE(Reloaded());
    EXPECT_EQ(LevelName(), "Level Challenge 0");
    for (const auto& line : LogCapture::Lines())
        EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

// The card's PLAY and the boss offer's PLAY start their levels: they arrive without the menu, in
// play, with their header, while a normal level still waits under the menu. A challenge won
// while "Level" is a multiple of five offers the boss level; its PLAY pays the challenge's coins
// and the challenge screen does not open over the boss level.
TEST_F(MenuAndChallengesTest, AChallengeAndTheBossLevelAfterItArriveInPlay) {
    PlayerPrefs::SetInt("Level", 5);
    PlayerPrefs::SetInt("PrefabLevelIndex", 5);
    // Marks the first challenge as already bought, so its card opens with PLAY and the purchase
    // stays out of this test.
    PlayerPrefs::SetInt("challengeInfoUnlocked0", 1);
    ASSERT_NO_FATAL_FAILURE(Arrive());
    EXPECT_TRUE(ui().menu->activeSelf()) << "a normal level waits for PLAY";
    EXPECT_FALSE(GlobalData::isInGamePlay);
    Tap(Menu("Challenges"));
    Tap(OnCard(0, "Unlocked/Play"));
    ASSERT_TRUE(Reloaded());
    ASSERT_EQ(LevelName(), "Level Challenge 0");

    // Arrived in play: the countdown that runs from the arrival runs for the player.
    const auto inPlay = [this](const char* title) {
        EXPECT_FALSE(ui().menu->activeSelf());
        EXPECT_TRUE(GlobalData::isInGamePlay);
        EXPECT_TRUE(ui().gamePlay->activeSelf()) << "the in-play HUD";
        EXPECT_TRUE(UIMenu::Instance->bossLevelInfo->activeInHierarchy());
        EXPECT_EQ(UIMenu::Instance->bossLevelText->text, title);
        // The space after the 5 is part of the match, so a level such as 50 would not be counted
        // as level 5.
        EXPECT_EQ(LoggedCount("analytics_service: LevelStart: levelName: 5 "), 1)
            << "one level start, at the arrival";
    };
    inPlay("Challenge 1");
    test_support::PlaySolution("Level Challenge 0", stepper());
    ASSERT_TRUE(StepUntil([this] { return ui().gameOver->activeSelf(); }, 300));
    ASSERT_TRUE(Controller::self->levelController->win);
    ASSERT_TRUE(ui().bossLevelOffer->activeSelf()) << "won while \"Level\" is 5";
    Step(30, kPlayFrame);  // the offer has opened
    // Read after the win and before the offer's PLAY, so the 150 coins seen next can only come
    // from that tap.
    const int balance = Balance();
    // Empties the log so that the second use of inPlay counts starts from zero. Without it the
    // challenge's start would be added to the boss level's and the count would be 2.
    LogCapture::Clear();

    Tap(Under(ui().bossLevelOffer, "Box/Play"));
    EXPECT_EQ(Balance(), balance + 150) << "the challenge's reward";
    ASSERT_TRUE(Reloaded());
    ASSERT_EQ(LevelName(), "Level Boss 0");
    EXPECT_FALSE(ui().challengeUI->activeSelf()) << "no challenge screen over the boss level";
    // The finished challenge has been used up by now. Were the flag still set, it could reopen the
    // challenge screen on a later load.
    EXPECT_FALSE(LevelController::challengeCompleted);
    inPlay("BOSS LEVEL 1");
    // The same sum is checked again after the load, so an arrival that paid the reward a second
    // time would show as 300 more instead of 150.
    EXPECT_EQ(Balance(), balance + 150);
    EXPECT_EQ(PlayerPrefs::GetInt("challengeInfo0"), 1);
}

TEST_F(MenuAndChallengesTest, ARetryWithoutHeartsSaysSoAndSpendsNothing) {
    PlayerPrefs::SetInt("Level", 2);
    PlayerPrefs::SetInt(CurrencyController::HEARTS, 0);
    PlayerPrefs::SetInt("challengeInfo0", -1);
    ASSERT_NO_FATAL_FAILURE(Arrive());
    Tap(Menu("Challenges"));
    ASSERT_EQ(CardState(0), "Retry");
    EXPECT_EQ(Screen("Hearts/Count")->GetComponent<Text>()->text, "0");
    Tap(OnCard(0, "Retry/Retry"));
    SimplePopUp& box = *ui().simplePopUp;
    ASSERT_TRUE(box.gameObject()->activeSelf());
    EXPECT_EQ(box.titleText->text, "Sorry!");
    EXPECT_EQ(box.text->text, "No hearts remain");
    EXPECT_EQ(Hearts(), 0);
    // With no heart to pay, the retry must stop before it touches the static level choice or
    // starts a load; otherwise the next load would bring in a challenge nobody paid for.
    EXPECT_FALSE(LevelController::isChallengeLevel);
    EXPECT_FALSE(Navigation::Instance->isLoading);

    const int sounds = buttonSounds;
    Tap(Under(Ref<GameObject>(box.gameObject()), "Box/OK"));
    EXPECT_FALSE(box.gameObject()->activeSelf()) << "OK puts the box away";
    EXPECT_EQ(buttonSounds, sounds + 1) << "with the button sound";
    EXPECT_EQ(CardState(0), "Retry") << "the card is still there to try again";
}

TEST_F(MenuAndChallengesTest, TapsDuringTheFadeSpendNothingMoreAndKeepTheChallenge) {
    // The stored data puts the three cards in three different states, so the retry, the play and
    // the purchase can each be tried while the scene is fading.
    PlayerPrefs::SetInt("Level", 9);  // the first three cards are reachable
    PlayerPrefs::SetInt(CurrencyController::HEARTS, 3);
    PlayerPrefs::SetInt("challengeInfo0", -1);
    PlayerPrefs::SetInt(StoreManager::DEFAULT_VIRTUAL_CURENCY, 1000);
    PlayerPrefs::SetInt("challengeInfoUnlocked1", 1);
    ASSERT_NO_FATAL_FAILURE(Arrive());
    Tap(Menu("Challenges"));
    ASSERT_EQ(CardState(0), "Retry");
    ASSERT_EQ(CardState(1), "Unlocked");
    ASSERT_EQ(CardState(2), "Ready Unlock");

    Tap(OnCard(0, "Retry/Retry"));
    ASSERT_TRUE(Navigation::Instance->isLoading);
    Tap(OnCard(0, "Retry/Retry"));
    // These two handlers are called directly, so their refusal has to come from the load in
    // progress and not from a cover that catches the pointer.
    Card(1).Play();
    Card(2).UnlockAndPlay();
    EXPECT_EQ(Hearts(), 2) << "one heart for one retry";
    EXPECT_EQ(Balance(), 1000) << "no unlock during the fade";
    EXPECT_FALSE(PlayerPrefs::HasKey("challengeInfoUnlocked2"));
    // Had the play of the second card gone through, the index would be 1 and the wrong challenge
    // would load, although the heart was spent on the first.
    EXPECT_EQ(LevelController::challengeLevelIndex, 0) << "the challenge being loaded stays";
    ASSERT_TRUE(Reloaded());
    EXPECT_EQ(LevelName(), "Level Challenge 0");
}

TEST_F(MenuAndChallengesTest, TheHeartsPopUpTradesARewardedVideoForAHeart) {
    PlayerPrefs::SetInt(CurrencyController::HEARTS, 2);
    ASSERT_NO_FATAL_FAILURE(Arrive());
    // A rewarded video takes time to become available after the load, so the test waits for one
    // before it asks for it.
    ASSERT_TRUE(StepUntil(
        [] { return AdService::Instance && AdService::Instance->IsVideoAvailable(); }, 600));
    Tap(Menu("Challenges"));
    Tap(Screen("Hearts/More"));
    GameObject* popUp = Screen("Hearts Pop Up");
    ASSERT_TRUE(popUp->activeSelf());
    EXPECT_EQ(Screen("Hearts Pop Up/Box/Heart/Count")->GetComponent<Text>()->text, "2");
    // Two hearts are below the full five, so a countdown runs here and the text is not MAX.
    EXPECT_NE(Screen("Hearts Pop Up/Box/Timer")->GetComponent<Text>()->text, "MAX");
    Tap(Screen("Hearts Pop Up/Box/Video"));
    EXPECT_EQ(Hearts(), 2) << "nothing before the reward";
    ASSERT_TRUE(StepUntil([this] { return Hearts() == 3; }, 600));
    EXPECT_EQ(Screen("Hearts/Count")->GetComponent<Text>()->text, "3");
    EXPECT_FALSE(popUp->activeSelf());
    SimplePopUp& box = *ui().simplePopUp;
    EXPECT_TRUE(box.gameObject()->activeSelf());
    EXPECT_EQ(box.titleText->text, "Congratulations!");
    EXPECT_EQ(box.text->text, "You've got one heart!");
}

// The rewarded video pauses the game as a phone does: the heart refill's countdown stands still
// behind it, through the reward, until the player closes it.
TEST_F(MenuAndChallengesTest, TheHeartRefillStandsStillBehindTheRewardedVideoUntilItIsClosed) {
    PlayerPrefs::SetInt(CurrencyController::HEARTS, 2);
    ASSERT_NO_FATAL_FAILURE(Arrive());
    ASSERT_TRUE(StepUntil(
        [] { return AdService::Instance && AdService::Instance->IsVideoAvailable(); }, 600));
    Tap(Menu("Challenges"));
    Tap(Screen("Hearts/More"));
    Tap(Screen("Hearts Pop Up/Box/Video"));
    // The countdown is read once the video has been asked for, and everything after is measured
    // against this value.
    const int ticks = CurrencyController::challengeHeartGiveTime;
    ASSERT_TRUE(StepUntil([this] { return Hearts() == 3; }, 600)) << "rewarded after 5 s";
    Step(150, kPlayFrame);  // 3 s more with the video still up
    EXPECT_EQ(CurrencyController::challengeHeartGiveTime, ticks) << "no tick behind the video";
    // The cast is to a reference, so a different ad service would end the test with an exception
    // instead of handing on a null pointer.
    auto& ads = dynamic_cast<DesktopAdMediation&>(AdMediation::Current());
    ASSERT_NE(ads.fullscreenView(), nullptr);
    Tap(ads.fullscreenView()->transform()->Find("Close")->gameObject());
    Step(150, kPlayFrame);
    // The drop must be at least two ticks: from 100 the value has to reach 98 or less. A single
    // late tick is not enough to pass as a running countdown.
    EXPECT_LT(CurrencyController::challengeHeartGiveTime, ticks - 1) << "ticking again";
}

TEST_F(MenuAndChallengesTest, TheHeadersCancelLeavesAChallengeForANormalLevel) {
    // These are the fields a card's PLAY sets. Setting them before the first load brings the
    // challenge in directly, without passing through the menu and its screen.
    LevelController::isChallengeLevel = true;
    LevelController::challengeLevelIndex = 0;
    LevelController::challengeBossLevelCoinGetAmount = 150;
    ASSERT_NO_FATAL_FAILURE(Arrive());
    ASSERT_EQ(LevelName(), "Level Challenge 0");
    GameObject* cancel = UIMenu::Instance->cancel.get();
    Step(30, kPlayFrame);  // the header slides in
    Tap(cancel);
    ASSERT_TRUE(Reloaded());
    EXPECT_EQ(LevelName(), "Level 0");
    EXPECT_FALSE(LevelController::isChallengeLevel);
    EXPECT_FALSE(ui().challengeUI->activeSelf()) << "no challenge ended: the screen stays shut";
    // Leaving through the header is neither a win nor a loss, so no result is stored and the card
    // does not turn to Retry.
    EXPECT_FALSE(PlayerPrefs::HasKey("challengeInfo0"));
}

TEST_F(MenuAndChallengesTest, TheSmallButtonsReachTheServicesAndReportTheirTaps) {
    ASSERT_NO_FATAL_FAILURE(Arrive());
    Step(60, kPlayFrame);  // the social network and the game services are up
    // The leaderboard screen covers the game: it goes last.
    for (const char* button : {"Share", "Rate", "Like", "Leaderboard"}) Tap(Menu(button));
    Step(10, kPlayFrame);
    using test_support::CountSdkCalls;
    EXPECT_EQ(CountSdkCalls("game_services ShowLeaderboardUI"), 1);
    EXPECT_EQ(CountSdkCalls("native_plugin shareImage"), 1);
    for (const char* event : {"share_button_clicked", "rate_clicked", "fb_like_clicked"})
        EXPECT_EQ(CountSdkCalls(std::string("social_network LogAppEvent ") + event), 1) << event;
    EXPECT_EQ(PlayerPrefs::GetInt("ALREADY_RATED"), 1);
    const std::vector<std::string>& urls = Application::openedUrls();
    // Only the start of the address is compared, as rfind with position 0 matches at the front or
    // not at all. The app id that follows is left open.
    EXPECT_EQ(
        std::count_if(urls.begin(), urls.end(),
                      [](const std::string& u) { return u.rfind("market://details?id=", 0) == 0; }),
        1);
    EXPECT_EQ(std::count(urls.begin(), urls.end(), "https://example.invalid/social/quorvane"), 1);
}

TEST_F(MenuAndChallengesTest, TheCoinAndServiceHandlersDoTheirOneThing) {
    ASSERT_NO_FATAL_FAILURE(Arrive());
    Step(60, kPlayFrame);  // the game services are up
    IncentivePopUp& reward = *IncentivePopUp::Instance;
    using test_support::CountSdkCalls;
    struct Case {
        const char* name;
        // The lambdas capture nothing, so they convert to plain function pointers. That lets one
        // table hold handlers with different arguments.
        void (*press)(UIButton&);
        int coins;
        bool rewardBox, coinBox;
        const char* sdkCall;  // "" for none
    };
    const Case cases[] = {
        {"GiveCoin", [](UIButton& b) { b.GiveCoin(); }, 50, true, false, ""},
        {"PurchasePopUp", [](UIButton& b) { b.PurchasePopUp(); }, 0, false, true, ""},
        {"UnlockItem", [](UIButton& b) { b.UnlockItem(true); }, 0, false, false,
         "social_network LogAppEvent character_unlocked"},
        {"Achievements", [](UIButton& b) { b.Achievements(); }, 0, false, false,
         "game_services ShowAchievementsUI"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The dialog left by the case before has to be closed first, and the call depends on which
        // box is showing. With the cases in this order, PurchasePopUp finds the reward box and
        // uses Close, and UnlockItem finds the coin box and uses Cancel.
        if (reward.isOpen && reward.coinPopUpBox->activeSelf())
            reward.Cancel(true);
        else if (reward.isOpen)
            reward.Close({});
        Step(30, kPlayFrame);
        ASSERT_FALSE(reward.isOpen);
        const int balance = Balance();
        // An empty name means the case expects no SDK call, so nothing is counted. For the others
        // the earlier calls are subtracted, because the load may have made some of its own.
        const int calls = *c.sdkCall ? CountSdkCalls(c.sdkCall) : 0;
        c.press(Buttons());
        Step(30, kPlayFrame);
        EXPECT_EQ(Balance(), balance + c.coins);
        EXPECT_EQ(reward.isOpen, c.rewardBox || c.coinBox);
        if (reward.isOpen) {  // a closed dialog leaves its last box as it was
            EXPECT_EQ(reward.popUpBox->activeSelf(), c.rewardBox);
            EXPECT_EQ(reward.coinPopUpBox->activeSelf(), c.coinBox);
        }
        if (c.rewardBox) {
            EXPECT_EQ(reward.detailsText->text, "50 COINS!");
        }
        if (*c.sdkCall) {
            EXPECT_EQ(CountSdkCalls(c.sdkCall), calls + 1);
        }
    }
}

TEST_F(MenuAndChallengesTest, TheCoinVideoNamesWhereItWasOfferedAndPaysFifty) {
    using test_support::CountSdkCalls;
    const std::string fromShop = "social_network LogAppEvent coin_video_offered_from_purchase_page";
    const std::string fromGameOver = "social_network LogAppEvent coin_video_taken_from_gameover";
    ASSERT_NO_FATAL_FAILURE(Arrive());
    ASSERT_TRUE(StepUntil(
        [] { return AdService::Instance && AdService::Instance->IsVideoAvailable(); }, 600));
    Buttons().WatchAd();
    // The same handler reports one of two events, depending on whether a game-over screen exists.
    // Both counts are checked each time, so reporting both at once would fail.
    EXPECT_EQ(CountSdkCalls(fromShop), 1) << "no game-over screen in this load";
    EXPECT_EQ(CountSdkCalls(fromGameOver), 0);
    ASSERT_TRUE(test_support::WatchRewardedVideo(stepper()));
    EXPECT_EQ(Balance(), 50);
    EXPECT_TRUE(StepUntil([] { return IncentivePopUp::Instance->isOpen; }, 30));
    EXPECT_EQ(IncentivePopUp::Instance->detailsText->text, "50 COINS!");

    Controller::self->gameController->DoGameOver(false, false);
    ASSERT_TRUE(StepUntil([] { return bool(UIGameOver::Instance); }, 300));
    // The first video has been used, so the test waits until another is available before it asks
    // again.
    ASSERT_TRUE(StepUntil(
        [] { return AdService::Instance && AdService::Instance->IsVideoAvailable(); }, 600));
    Buttons().WatchAd();
    EXPECT_EQ(CountSdkCalls(fromGameOver), 1);
    EXPECT_EQ(CountSdkCalls(fromShop), 1);
}

TEST_F(MenuAndChallengesTest, ReviveResumesPlayAfterAGameOver) {
    ASSERT_NO_FATAL_FAILURE(Arrive());
    Tap(Menu("Play"));
    Controller::self->gameController->DoGameOver(false, false);
    ASSERT_TRUE(GlobalData::isGameOver);
    Buttons().Revive();
    EXPECT_FALSE(GlobalData::isGameOver);
    EXPECT_TRUE(GlobalData::isInGamePlay);
}

TEST_F(MenuAndChallengesTest, HomeNextLevelAndReplayReloadTheMainScene) {
    struct Case {
        const char* name;
        // A pointer to a member function, so the three handlers can share one loop. Home and
        // NextLevel make the button sound once; Replay is silent, hence its 0.
        void (UIButton::*press)();
        int sounds;
    };
    for (const Case& c :
         {Case{"Home", &UIButton::Home, 1}, Case{"NextLevel", &UIButton::NextLevel, 1},
          Case{"Replay", &UIButton::Replay, 0}}) {
        SCOPED_TRACE(c.name);
        Restart();
        PlayerPrefs::SetInt("Level", 3);
        ASSERT_NO_FATAL_FAILURE(Arrive());
        // The name is read from the first load and compared with the one after the reload, so the
        // test does not depend on which level the stored 3 stands for.
        const std::string level = LevelName();
        const int sounds = buttonSounds;
        (Buttons().*c.press)();
        EXPECT_EQ(buttonSounds, sounds + c.sounds);
        ASSERT_TRUE(Reloaded());
        EXPECT_EQ(LevelName(), level) << "the stored level comes in again";
    }
}

TEST_F(MenuAndChallengesTest, TheMenusBackButtonAsksWhetherToQuit) {
    ASSERT_NO_FATAL_FAILURE(Arrive());
    Tap(Menu("Back"));
    // Gives the dialog time to finish opening before its state and text are read.
    Step(20, kPlayFrame);
    ASSERT_TRUE(PopUp::Instance);
    EXPECT_TRUE(PopUp::Instance->isOpen);
    EXPECT_EQ(PopUp::Instance->detailsTextValue->text, "ARE YOU SURE YOU WANT TO EXIT??");
    EXPECT_FALSE(Application::quitRequested());
}

// Back while YES is closing the exit question closes it a second time: the quit still comes
// when the first close ends, and the dialog is left closed and ready to ask again.
TEST_F(MenuAndChallengesTest, BackWhileTheExitQuestionClosesStillQuitsOnceItHasClosed) {
    ASSERT_NO_FATAL_FAILURE(Arrive());
    Tap(Menu("Back"));
    Step(20, kPlayFrame);
    PopUp& question = *PopUp::Instance;
    ASSERT_TRUE(question.isOpen);
    Tap(question.submit.get());  // the tap takes a frame
    // At 0.02 s a frame, the tap and these nine frames make 0.2 s, so the first close runs until
    // frame 20. The Back that follows starts a second close, which runs until frame 30.
    Step(9, kPlayFrame);         // 0.2 s into the 0.4 s close
    ASSERT_TRUE(question.isOpen) << "counts as open until the close ends";
    Navigation::Back();
    Step(5, kPlayFrame);
    EXPECT_FALSE(Application::quitRequested()) << "not before the first close ends";
    // This reaches frame 22, or 0.44 s: past the end of the first close but before the end of the
    // second. A quit seen here was therefore not held up by the second close.
    Step(7, kPlayFrame);
    EXPECT_TRUE(Application::quitRequested()) << "YES still answers when its close ends";
    // Frame 32 is past the end of the second close too, so the dialog has to be fully shut and its
    // canvas hidden.
    Step(10, kPlayFrame);
    EXPECT_FALSE(question.isOpen);
    EXPECT_FALSE(question.canvas->gameObject()->activeSelf());
    Navigation::Back();
    Step(20, kPlayFrame);
    EXPECT_TRUE(question.isOpen) << "the next Back asks again";
    // The box must be back at full size. A scale left over from the overlapping closes would show
    // here as something other than 1.
    EXPECT_FLOAT_EQ(question.popUpBox->transform()->localScale.x, 1);
}

TEST_F(MenuAndChallengesTest, TheExtrasButtonOpensTheSceneKitShowcase) {
    ASSERT_NO_FATAL_FAILURE(Arrive());
    Tap(Menu("Extras"));
    Step(60, kPlayFrame);  // the fade out, then the load
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 2);
}

}  // namespace
