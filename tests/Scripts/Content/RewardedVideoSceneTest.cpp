// Rewarded videos asked for by the shipped scene's own buttons, pressed with the pointer and
// answered by the desktop ad stand-in: watched to the end, failing to show (its forced display
// failure), or closed with its close button before the reward. Only a watched video pays.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <tuple>

#include "Components/SimplePopUp.h"
#include "Controller/Controller.h"
#include "Controller/CurrencyController.h"
#include "Controller/LevelController.h"
#include "Controller/UIController.h"
#include "Global/GlobalData.h"
#include "Services/AdService/AdService.h"
#include "Services/IncentivePopUp.h"
#include "Services/Navigation.h"
#include "Services/Shop/StoreManager.h"
#include "Views/UIViews/UIMessage.h"
#include "Views/UIViews/UIVideoOffer.h"
#include "platform/Platform.h"
#include "platform/Prefs/PlayerPrefs.h"
#include "platform/Services/AdMediation.h"
#include "platform/Services/DesktopAdMediation.h"
#include "platform/Services/ServiceSettings.h"
#include "platform/UI/Graphic.h"
#include "platform/UI/RectTransform.h"
#include "support/RewardedVideo.h"
#include "support/SdkCalls.h"
#include "support/ShippedSceneTest.h"

namespace {

using test_support::kPlayFrame;

// Past the stand-in's 5 s countdown, so a reward that was to come has come.
constexpr int kLongerThanAVideo = 400;

enum class Outcome { Watched, DisplayFails, ClosedEarly };

// The text serves twice, in failure messages through PrintTo and as part of generated test names,
// so it must stay unique and hold only letters, digits or underscores. The empty string after the
// switch is reached only by a value outside the enum.
const char* NameOf(Outcome o) {
    switch (o) {
        case Outcome::Watched:
            return "Watched";
        case Outcome::DisplayFails:
            return "DisplayFails";
        case Outcome::ClosedEarly:
            return "ClosedEarly";
    }
    return "";
}

// googletest finds this by argument-dependent lookup, so it has to live in the same namespace as
// Outcome; without it a failing parameter would not print by name.
void PrintTo(Outcome o, std::ostream* os) {
    *os << NameOf(o);
}

int Balance() {
    return StoreManager::GetBalance(StoreManager::DEFAULT_VIRTUAL_CURENCY);
}

class RewardedVideoSceneTest : public ShippedSceneTest {
protected:
    // The cast is to a reference, so if some other mediation is current this throws std::bad_cast
    // and does not hand back null.
    static DesktopAdMediation& Sdk() {
        return dynamic_cast<DesktopAdMediation&>(AdMediation::Current());
    }
    // Instance is tested first because this is polled with StepUntil while the scene is still
    // starting up.
    static bool VideoReady() {
        return AdService::Instance && AdService::Instance->IsVideoAvailable();
    }
    static UIController& Ui() { return *Controller::self->uiController; }
    // Looks up a path relative to `root`. A null root or a missing path records a non-fatal
    // failure and returns null, since ASSERT macros cannot be used in a function that returns a
    // value; callers have to check the result before they dereference it.
    static GameObject* Under(const Ref<GameObject>& root, const std::string& path) {
        Transform* t = root ? root->transform()->Find(path) : nullptr;
        EXPECT_NE(t, nullptr) << path;
        return t ? t->gameObject() : nullptr;
    }
    // A running total, so a caller that wants the effect of one press compares the count before
    // and after it.
    static int VideosAskedFor() {
        return test_support::CountSdkCalls("ad_mediation ShowRewardedAd");
    }

    // Presses `button` for a rewarded video and plays it out as `outcome` says, then steps on
    // past the time its reward would have come. Call as ASSERT_NO_FATAL_FAILURE(...).
    void PressForVideo(GameObject* button, Outcome outcome) {
        ASSERT_NE(button, nullptr);
        // A press made before a video has loaded asks for nothing at once, which would break the
        // count below, so callers wait for VideoReady() first.
        ASSERT_TRUE(VideoReady()) << "the stand-in has a video loaded";
        // Has to be set before the tap, because the press itself asks for the video and the
        // failure must already be in force then.
        if (outcome == Outcome::DisplayFails)
            ServiceSettings::Set("standIns.adMediation.rewarded.forceDisplayFailure", true);
        const int asked = VideosAskedFor();
        Tap(button);
        // Exactly one more request: none means the button is dead, two means one press was handled
        // twice.
        ASSERT_EQ(VideosAskedFor(), asked + 1) << "the press asked for a video";
        if (outcome == Outcome::ClosedEarly) {
            // Gives the video some frames to come up, far fewer than its countdown takes, so the
            // close below lands before the reward.
            Step(25, kPlayFrame);
            GameObject* view = Sdk().fullscreenView();
            ASSERT_NE(view, nullptr) << "the video is up";
            Tap(Under(Ref<GameObject>(view), "Close"));
        }
        if (outcome == Outcome::Watched) {
            ASSERT_TRUE(test_support::WatchRewardedVideo(stepper())) << "rewarded, then closed";
        }
        // Shared by all three outcomes: whatever happened, the full-screen view must be gone
        // before the caller looks at the game.
        ASSERT_TRUE(StepUntil([] { return Sdk().fullscreenView() == nullptr; }, 600))
            << "the video is gone";
        // A watched video has already paid by now and needs only a short settling time. The other
        // two wait out the whole countdown, so a reward wrongly left running would show up in the
        // caller's checks.
        Step(outcome == Outcome::Watched ? 30 : kLongerThanAVideo, kPlayFrame);
        // This only bites for DisplayFails; for the other outcomes the condition is false whatever
        // isRewarded holds.
        EXPECT_FALSE(AdService::Instance->isRewarded && outcome == Outcome::DisplayFails)
            << "the failure was answered";
    }
};

// --- the shop's video offer ---

class VideoOfferTest : public RewardedVideoSceneTest,
                       public ::testing::WithParamInterface<Outcome> {
protected:
    // Expects the menu to be on screen and uncovered, since it goes through the menu's own Shop
    // button. The offer returned may be null if the path is missing.
    GameObject* OpenShop() {
        Tap(Under(Ui().menu, "Shop"));
        EXPECT_TRUE(Ui().shop->activeInHierarchy());
        return Under(Ui().shop, "Video Offer");
    }
};

TEST_P(VideoOfferTest, ATapPlaysTheVideoAndItsResultRaisesOneListThatTheSceneGrants) {
    ASSERT_NO_FATAL_FAILURE(ArriveUncovered());
    ASSERT_TRUE(StepUntil([] { return VideoReady(); }, 600));
    GameObject* offerObject = OpenShop();
    ASSERT_NE(offerObject, nullptr);
    auto* offer = offerObject->GetComponent<UIVideoOffer>();
    ASSERT_NE(offer, nullptr);
    int started = 0, finished = 0, notFinished = 0, closed = 0;
    // The listeners go on before the press so that no event can be missed, and they count calls
    // rather than set flags, so an event raised twice fails too.
    offer->onVideoStarted.AddListener(this, [&] { ++started; });
    offer->onVideoFinished.AddListener(this, [&] { ++finished; });
    offer->onVideoNotFinished.AddListener(this, [&] { ++notFinished; });
    offer->onClosed.AddListener(this, [&] { ++closed; });
    Step(10, kPlayFrame);

    const Outcome outcome = GetParam();
    ASSERT_NO_FATAL_FAILURE(PressForVideo(Under(Ref<GameObject>(offerObject), "Watch"), outcome));
    Step(450, kPlayFrame);  // past the offer's own 8 s
    // A start is counted for every outcome, even when the display fails. Closing early raises
    // neither of the two result events, so both of those counts stay at 0.
    EXPECT_EQ(started, 1);
    EXPECT_EQ(finished, outcome == Outcome::Watched ? 1 : 0);
    EXPECT_EQ(notFinished, outcome == Outcome::DisplayFails ? 1 : 0);
    EXPECT_EQ(closed, 0) << "a tapped offer does not close by its time";

    const bool paid = outcome == Outcome::Watched;
    // An exact amount, not a difference: the balance is 0 on arrival, and one watched video makes
    // it 50.
    EXPECT_EQ(Balance(), paid ? 50 : 0);
    EXPECT_EQ(IncentivePopUp::Instance->isOpen, paid) << "the reward box names the gift";
    const UIMessage* messages = Ui().shop->GetComponent<UIMessage>();
    // Compares two truths: the current message must be the shop's own Message object when the
    // display failed, and must not be in the other two cases.
    EXPECT_EQ(messages->currentMessageOb.TryGet() == Under(Ui().shop, "Message"),
              outcome == Outcome::DisplayFails)
        << "a failed video says so";
    EXPECT_EQ(offerObject->activeSelf(), outcome == Outcome::ClosedEarly)
        << "a result ends the offer; closed early, it waits for another tap";
}

INSTANTIATE_TEST_SUITE_P(Outcomes, VideoOfferTest,
                         ::testing::Values(Outcome::Watched, Outcome::DisplayFails,
                                           Outcome::ClosedEarly),
                         [](const auto& test) { return std::string(NameOf(test.param)); });

// A plain TEST_F on a parameterized fixture: it runs once, outside the Outcomes suite, and must
// not call GetParam(), which has no value here.
TEST_F(VideoOfferTest, ATapBeforeAnyVideoHasLoadedPlaysOneOnceItHas) {
    ASSERT_NO_FATAL_FAILURE(ArriveUncovered());
    // The test depends on reaching the shop before the first load completes; any longer wait
    // before this point would take away the case it is about.
    ASSERT_FALSE(VideoReady()) << "the first video loads seconds after start-up";
    GameObject* offerObject = OpenShop();
    ASSERT_NE(offerObject, nullptr);
    auto* offer = offerObject->GetComponent<UIVideoOffer>();
    Tap(Under(Ref<GameObject>(offerObject), "Watch"));
    // The tap is remembered rather than passed on: no request goes out until a video is there, and
    // then the count becomes 1 without a second tap.
    EXPECT_EQ(VideosAskedFor(), 0);
    const float left = offer->deltaTime;
    Step(10, kPlayFrame);
    EXPECT_LT(offer->deltaTime, left) << "the offer runs on meanwhile";

    ASSERT_TRUE(StepUntil([] { return Sdk().fullscreenView() != nullptr; }, 400))
        << "the video plays as soon as it has loaded";
    EXPECT_EQ(VideosAskedFor(), 1);
    EXPECT_TRUE(offerObject->activeSelf());
    ASSERT_TRUE(test_support::WatchRewardedVideo(stepper()));
    Step(30, kPlayFrame);
    EXPECT_EQ(Balance(), 50);
    EXPECT_EQ(VideosAskedFor(), 1) << "one tap, one video";
}

TEST_F(VideoOfferTest, ItsFillRunsDownInsideItsOwnTrack) {
    ASSERT_NO_FATAL_FAILURE(ArriveUncovered());
    GameObject* offerObject = OpenShop();
    ASSERT_NE(offerObject, nullptr);
    auto* offer = offerObject->GetComponent<UIVideoOffer>();
    GameObject* fill = Under(Ref<GameObject>(offerObject), "Bar/Fill");
    ASSERT_EQ(offer->fillImage.get(), fill->GetComponent<Image>());
    auto* fillRect = dynamic_cast<RectTransform*>(fill->transform());
    auto* track = dynamic_cast<RectTransform*>(fill->transform()->parent());
    ASSERT_NE(track, nullptr);
    fillRect->SyncChain();
    const Rect own = fillRect->screenRect();
    const Rect bar = track->screenRect();
    EXPECT_EQ(own.min(), bar.min()) << "the fill lies on its track";
    EXPECT_EQ(own.max(), bar.max());

    // The steps add up: the mesh is measured after 0, 100 and 250 frames of this loop.
    for (int frames : {0, 100, 150}) {  // from the start to 4 s in
        Step(frames, kPlayFrame);
        const float share = offer->deltaTime;
        // Start values outside any real vertex. A mesh with no vertices leaves hi - lo hugely
        // negative, so it fails the width check instead of passing unnoticed.
        float lo = 1e9f, hi = -1e9f;
        for (const UIVertex& v : fill->GetComponent<Image>()->GetMesh()) {
            lo = std::min(lo, v.position.x);
            hi = std::max(hi, v.position.x);
        }
        // Mesh vertices are in the fill's local space, so they are set against rect() and not the
        // screen rects above. With a width of 200 and a share of 0.75, the mesh must span 150 from
        // xMin.
        const Rect local = fillRect->rect();
        EXPECT_NEAR(lo, local.xMin(), 1e-3) << "from the track's left end";
        EXPECT_NEAR(hi - lo, local.width * share, 1e-3) << "as far as the share left";
    }
}

// --- a video that brings no reward pays nothing, through every button that asks for one ---

struct PayingButton {
    // First half of the generated test name, so it must be unique in the table and free of spaces.
    const char* name;
    // Brings the scene to where the button is pressed and returns it.
    GameObject* (*setUp)(RewardedVideoSceneTest&);
    // All that a reward through the button would change.
    std::string (*state)();
};

// The table's set-up functions are not members of the fixture, so this class opens up the
// protected stepping, tapping and lookup helpers they need.
class NoRewardTest : public RewardedVideoSceneTest,
                     public ::testing::WithParamInterface<std::tuple<PayingButton, Outcome>> {
public:
    // A fatal failure here ends only this function and the set-up that called it carries on; the
    // test body catches it afterwards with HasFailure().
    void ArriveWithVideo() {
        ASSERT_NO_FATAL_FAILURE(Arrive());
        ASSERT_TRUE(StepUntil([] { return VideoReady(); }, 600));
    }
    void StepFrames(int frames) { Step(frames, kPlayFrame); }
    bool StepFramesUntil(const std::function<bool()>& done, int frames) {
        return StepUntil(done, frames);
    }
    void TapOn(GameObject* g) { Tap(g); }
    using RewardedVideoSceneTest::Ui;
    using RewardedVideoSceneTest::Under;
};

// Without this googletest would print the struct as raw bytes in the parameter of a failed test.
void PrintTo(const PayingButton& b, std::ostream* os) {
    *os << b.name;
}

// A boss level lost by its moves, its game-over screen up and a video loaded; the button on it.
GameObject* LostBossLevel(NoRewardTest& t, const char* button) {
    // Both statics are set before the scene arrives, so that the level comes up as a boss level
    // with its coin amount in place.
    LevelController::isBossLevel = true;
    LevelController::challengeBossLevelCoinGetAmount = 200;
    t.ArriveWithVideo();
    LevelController& level = *Controller::self->levelController;
    // With one move left, the first move of the known solution uses it up without finishing the
    // level, which loses it for the reason checked below.
    level.movesLeft = 1;
    test_support::PlayMove(test_support::LevelSolutions()["Level Boss 0"][0],
                           [&t](int n) { t.StepFrames(n); });
    EXPECT_TRUE(t.StepFramesUntil(
        [] { return Controller::self->uiController->gameOver->activeInHierarchy(); }, 200));
    t.StepFrames(20);
    EXPECT_EQ(level.failReason, LevelFailReason::Outofmoves);
    return t.Under(t.Ui().gameOver, button);
}

// Joined into one string so that a single comparison covers every part and a failure shows which
// one moved. Flags print as 0 or 1. Skip and Revive share it, as a change in any one part is
// enough to tell that a reward came through.
std::string GameOverState() {
    LevelController& level = *Controller::self->levelController;
    return "over " + std::to_string(GlobalData::isGameOver) + ", screen " +
           std::to_string(Controller::self->uiController->gameOver->activeSelf()) + ", moves " +
           std::to_string(level.movesLeft) + ", loading " +
           std::to_string(Navigation::Instance->isLoading) + ", Level " +
           std::to_string(PlayerPrefs::GetInt("Level")) + ", BossLevel " +
           std::to_string(PlayerPrefs::GetInt("BossLevel")) + ", boss " +
           std::to_string(LevelController::isBossLevel);
}

// Each row is run with all three outcomes, so four rows make twelve tests. The lambdas must
// capture nothing, because the fields are plain function pointers.
const PayingButton kPayingButtons[] = {
    {"Skip",
     [](RewardedVideoSceneTest& t) {
         // The downcast holds because NoRewardTest's own test body is what calls setUp, passing
         // itself.
         return LostBossLevel(static_cast<NoRewardTest&>(t), "Boss Fail/Skip");
     },
     GameOverState},
    {"Revive",
     [](RewardedVideoSceneTest& t) {
         return LostBossLevel(static_cast<NoRewardTest&>(t), "Boss Fail/Add Moves");
     },
     GameOverState},
    {"HeartsPopUpHeart",
     [](RewardedVideoSceneTest& rt) {
         auto& t = static_cast<NoRewardTest&>(rt);
         // Saved before arrival, so the scene starts with two hearts and a watched video has a
         // heart to add.
         PlayerPrefs::SetInt(CurrencyController::HEARTS, 2);
         t.ArriveWithVideo();
         t.TapOn(t.Under(t.Ui().menu, "Challenges"));
         t.TapOn(t.Under(t.Ui().challengeUI, "Hearts/More"));
         EXPECT_TRUE(t.Under(t.Ui().challengeUI, "Hearts Pop Up")->activeSelf());
         return t.Under(t.Ui().challengeUI, "Hearts Pop Up/Box/Video");
     },
     []() -> std::string {
         UIController& ui = *Controller::self->uiController;
         return "hearts " + std::to_string(PlayerPrefs::GetInt(CurrencyController::HEARTS)) +
                ", pop-up " +
                std::to_string(ui.challengeUI->transform()
                                   ->Find("Hearts Pop Up")
                                   ->gameObject()
                                   ->activeSelf()) +
                ", message " + std::to_string(ui.simplePopUp->gameObject()->activeSelf());
     }},
    {"MeterCollect",
     [](RewardedVideoSceneTest& rt) {
         auto& t = static_cast<NoRewardTest&>(rt);
         t.ArriveWithVideo();
         // Unlike the rows above, this one needs a win: the meter is pressed on the game-over
         // screen of a solved level.
         test_support::PlaySolution("Level 0", [&t](int n) { t.StepFrames(n); });
         EXPECT_TRUE(t.StepFramesUntil(
             [] { return Controller::self->uiController->gameOver->activeInHierarchy(); }, 200));
         t.StepFrames(27);  // the needle swings
         return t.Under(t.Ui().gameOver, "Card/Meter/Get X");
     },
     []() -> std::string {
         // The reward passes through stages, from pending coins to coins in flight to the balance
         // and the next load, so the state takes in all of them and does not depend on which one
         // the press has reached.
         UIController& ui = *Controller::self->uiController;
         return "pending " + std::to_string(Controller::self->levelController->currentCoinGet) +
                ", coins flying " + std::to_string(ui.coinGetEffect->activeSelf()) + ", balance " +
                std::to_string(Balance()) + ", loading " +
                std::to_string(Navigation::Instance->isLoading);
     }},
};

TEST_P(NoRewardTest, OnlyAWatchedVideoPays) {
    const PayingButton& button = std::get<0>(GetParam());
    const Outcome outcome = std::get<1>(GetParam());
    GameObject* pressed = button.setUp(*this);
    // Set-up functions return a pointer and so can only use EXPECT. This stops the test on any
    // failure they recorded, before a wrong starting state is taken as the baseline.
    ASSERT_FALSE(HasFailure());
    // Taken right before the press, so that any difference afterwards comes from the video and not
    // from the set-up.
    const std::string before = button.state();
    ASSERT_NO_FATAL_FAILURE(PressForVideo(pressed, outcome));
    // The watched case also proves the state string can see this button's reward; without it, the
    // equality for the other outcomes could hold for a state that never changes.
    if (outcome == Outcome::Watched)
        EXPECT_NE(button.state(), before) << "the reward reached the game";
    else
        EXPECT_EQ(button.state(), before) << "no reward, nothing paid";
}

INSTANTIATE_TEST_SUITE_P(Buttons, NoRewardTest,
                         ::testing::Combine(::testing::ValuesIn(kPayingButtons),
                                            ::testing::Values(Outcome::Watched,
                                                              Outcome::DisplayFails,
                                                              Outcome::ClosedEarly)),
                         [](const auto& test) {
                             // Button name then outcome, for example SkipWatched or
                             // MeterCollectClosedEarly.
                             return std::string(std::get<0>(test.param).name) +
                                    NameOf(std::get<1>(test.param));
                         });

}  // namespace
