// The rate-us prompt: its due rules against a fixed clock, its opening and closing, and what Rate
// and Close do, in their order.
#include <gtest/gtest.h>

#include "Controller/Controller.h"
#include "Controller/LevelController.h"
#include "RateService.h"
#include "Services/AdService/AdService.h"
#include "platform/Core/Application.h"
#include "platform/Prefs/PlayerPrefs.h"
#include "platform/Services/ServiceSettings.h"
#include "platform/UI/Canvas.h"
#include "platform/UI/Graphic.h"
#include "platform/UI/RectTransform.h"
#include "support/EngineTest.h"

namespace {

// Builds the smallest scene the prompt needs: a controller with a level count, and a canvas
// holding the panel that fades and the box that zooms.
class RateServiceTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto* hub = GameObject::Create("Hub")->AddComponent<Controller>();
        GameObject* level = GameObject::Create("Level");
        level->SetActive(false);  // only its "Level" count is read
        hub->levelController = level->AddComponent<LevelController>();

        GameObject* root = GameObject::Create("Rate Service");
        // Stays inactive until the canvas, panel, box and level step are assigned, so the
        // RateService becomes active with its references in place.
        root->SetActive(false);
        GameObject* canvasObject = GameObject::Create("Rate Canvas");
        canvasObject->transform()->SetParent(root->transform(), false);
        canvasObject->AddComponent<RectTransform>();
        auto* canvas = canvasObject->AddComponent<Canvas>();
        GameObject* panel = GameObject::Create("Panel");
        panel->transform()->SetParent(canvasObject->transform(), false);
        panel->AddComponent<RectTransform>();
        auto* dimmer = panel->AddComponent<Image>();
        // Four different channel values, so the fade can be seen to change the alpha and leave the
        // red as it was; the alpha of 0.5 is neither end of the fade.
        dimmer->color = Color(0.1f, 0.2f, 0.3f, 0.5f);
        box = GameObject::Create("Box");
        box->transform()->SetParent(canvasObject->transform(), false);
        box->AddComponent<RectTransform>();
        // The prompt starts closed; ShowRatingPopUp has to activate the canvas itself.
        canvasObject->SetActive(false);
        rate = root->AddComponent<RateService>();
        rate->canvas = canvas;
        rate->panel = dimmer;
        rate->popUpBox = box;
        // With 3 here, the table below expects the level rule to be met at "Level" 4 but not at 0
        // or 5.
        rate->afterNumOFLevelShowRateUs = 3;
        root->SetActive(true);
    }
    GameObject* canvasObject() const { return rate->canvas->gameObject(); }
    RateService* rate = nullptr;
    GameObject* box = nullptr;
};

TEST_F(RateServiceTest, TheDueRulesAgainstAFixedClock) {
    const DateTime now = Clock::Now();  // 2026-03-14 09:26:53
    // One row sets the stored state, asks once, and compares both the answer and the stored time
    // afterwards. A null storedAfter means that the key must not exist.
    struct Case {
        const char* what;
        int level;
        bool rated, debug;
        const char* stored;  // nullptr: none
        bool due;
        const char* storedAfter;
    };
    // The limit is one number, read as hours, or as seconds while debug is on. 72 hours are 72 x
    // 3600 = 259200 s, so that row is due in seconds but not in hours. Thirty years are 10957 days
    // or 262968 hours, which is past the limit in hours too.
    const Case cases[] = {
        {"nothing stored: now is stored", 0, false, false, nullptr, false, "2026_3_14_9_26_53"},
        {"the level rule, before any time", 4, false, false, nullptr, true, nullptr},
        {"one level on: no level rule", 5, false, false, nullptr, false, "2026_3_14_9_26_53"},
        {"rated: never", 4, true, false, "2000_1_1_0_0_0", false, "2000_1_1_0_0_0"},
        {"72 hours ago", 0, false, false, "2026_3_11_9_26_53", false, "2026_3_11_9_26_53"},
        {"72 hours ago, counted in seconds", 0, false, true, "2026_3_11_9_26_53", true,
         "2026_3_11_9_26_53"},
        {"a second short, in seconds", 0, false, true, "2026_3_11_9_26_54", false,
         "2026_3_11_9_26_54"},
        {"30 years ago", 0, false, false, "1996_3_14_9_26_53", true, "1996_3_14_9_26_53"},
        {"in the future", 0, false, true, "2026_3_20_0_0_0", false, "2026_3_20_0_0_0"},
        {"corrupt: counted from now", 0, false, true, "2026_2_30_0_0_0", false,
         "2026_3_14_9_26_53"},
        {"not a time: counted from now", 0, false, true, "yesterday", false, "2026_3_14_9_26_53"},
    };
    for (const Case& c : cases) {
        // Wipes the rated flag and the stored time of the row before, so the order of the rows
        // does not matter.
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetInt("Level", c.level);
        if (c.rated) RateService::SetFlagToRate();
        if (c.stored) PlayerPrefs::SetString(RateService::DAILY_RATE_TIME, c.stored);
        rate->debug = c.debug;
        // Asked once per row, because the question itself may store a time and adds to the show
        // count checked below.
        EXPECT_EQ(rate->IsToShowDailyRating(), c.due) << c.what;
        // The level rule answers before any time is read or written, so its row leaves no key
        // behind.
        if (c.storedAfter)
            EXPECT_EQ(PlayerPrefs::GetString(RateService::DAILY_RATE_TIME), c.storedAfter)
                << c.what;
        else
            EXPECT_FALSE(PlayerPrefs::HasKey(RateService::DAILY_RATE_TIME)) << c.what;
    }
    // Eleven rows, eleven questions: the ones answered with false count too. The check has to come
    // before the further questions below.
    EXPECT_EQ(RateService::RATE_SHOW_COUNT, static_cast<int>(std::size(cases)));
    // February has no 30th, so a text of the right shape can still be refused; the refusal is
    // logged and the current time is stored in its place.
    EXPECT_TRUE(Logged("RateService: DAILY_RATE_TIME \"2026_2_30_0_0_0\" is not a time"));

    // The stored moment is where the daily rule counts from.
    PlayerPrefs::DeleteAll();
    rate->debug = true;
    // Nothing is stored at this point, so this first question stores `now`, and the two clock
    // settings below are measured from it.
    EXPECT_FALSE(rate->IsToShowDailyRating());
    // One second short of the limit is not due, and the limit itself is, so the comparison
    // includes the limit. Both moments are computed from `now`, not from the moved clock.
    Clock::SetFixed(now.AddSeconds(RateService::MAX_HOURS_TO_SHOW_DAILY_RATE - 1));
    EXPECT_FALSE(rate->IsToShowDailyRating());
    Clock::SetFixed(now.AddSeconds(RateService::MAX_HOURS_TO_SHOW_DAILY_RATE));
    EXPECT_TRUE(rate->IsToShowDailyRating());
}

TEST_F(RateServiceTest, ThePromptZoomsInAndOutAndTheStoreLinkOpensAfterTheRating) {
    rate->ShowRatingPopUp();
    // Showing the prompt already stores the time, so the wait for the next one starts here and not
    // at the player's answer.
    EXPECT_EQ(PlayerPrefs::GetString(RateService::DAILY_RATE_TIME), "2026_3_14_9_26_53");
    EXPECT_TRUE(canvasObject()->activeSelf());
    EXPECT_EQ(box->transform()->localScale, Vector3(0, 0, 0));
    EXPECT_FLOAT_EQ(rate->panel->color.a, 0) << "the fade to 1 starts from 0";
    Step(1);
    // isOpen turns true during the zoom and not at the call: it is still false after 0.125 s and
    // true by 0.375 s.
    EXPECT_FALSE(rate->isOpen);
    Step(2);  // 0.375 s
    EXPECT_TRUE(rate->isOpen);
    Step(4);
    // The zoom ends with z at 0, so a comparison with a scale of one on all axes would fail.
    EXPECT_EQ(box->transform()->localScale, Vector3(1, 1, 0));
    EXPECT_FLOAT_EQ(rate->panel->color.a, 1);
    EXPECT_FLOAT_EQ(rate->panel->color.r, 0.1f) << "only the alpha fades";

    // Noted inside the opener, because a check after Rate returns could not tell whether the flag
    // and the record came before the link.
    bool ratedWhenOpened = false;
    Application::SetUrlOpener([&](const std::string&) {
        ratedWhenOpened = PlayerPrefs::GetInt(RateService::ALREADY_RATED) == 1 &&
                          Logged("analytics_service: rate_us");
    });
    rate->Rate();
    EXPECT_TRUE(ratedWhenOpened);
    // Compares the whole list, so a second opening of the link would fail too.
    EXPECT_EQ(Application::openedUrls(),
              std::vector<std::string>{"market://details?id=" + Application::identifier()});
    // Rate starts the closing and returns; isOpen stays true until the zoom out has ended.
    EXPECT_TRUE(rate->isOpen);
    Step(2);  // 0.25 s: overshooting
    EXPECT_TRUE(canvasObject()->activeSelf());
    // Six frames, 0.75 s in all, bring the zoom out to its end, where the canvas is switched off.
    Step(4);
    EXPECT_FALSE(canvasObject()->activeSelf());
    EXPECT_FALSE(rate->isOpen);
    EXPECT_TRUE(box->activeSelf()) << "the box itself stays active";
    EXPECT_EQ(box->transform()->localScale, Vector3(0, 0, 0));
    EXPECT_FALSE(rate->IsToShowDailyRating()) << "rated for good";
}

TEST_F(RateServiceTest, CloseAsksForAnInterstitialFirstAndWritesNothing) {
    GameObject* ads = GameObject::Create("Ads");
    ads->AddComponent<AdService>();
    rate->ShowRatingPopUp();
    Step(8);
    // ShowRatingPopUp has stored a time, so the store is emptied here; whatever it holds at the
    // end was written by closing.
    PlayerPrefs::DeleteAll();
    // Leaves only the lines that Close logs, so the search finds no earlier ones.
    LogCapture::Clear();
    rate->Close();
    const auto lines = LogCapture::Texts();
    // Both results point into the same vector, so comparing them compares the order in which the
    // lines were logged.
    const auto check = std::find(lines.begin(), lines.end(), "ADS Check Called");
    const auto record = std::find(lines.begin(), lines.end(), "analytics_service: rate_us");
    ASSERT_NE(check, lines.end());
    EXPECT_LT(check, record) << "the interstitial question comes first";
    Step(8);
    EXPECT_FALSE(canvasObject()->activeSelf());
    EXPECT_TRUE(PlayerPrefs::Store().values().empty()) << "the prompt can come due again";
    EXPECT_TRUE(Application::openedUrls().empty());

    // With no advertising service the question is skipped.
    DestroyImmediate(ads);
    rate->ShowRatingPopUp();
    Step(8);
    // Without this the line logged by the first Close would still be there and the check for its
    // absence would fail.
    LogCapture::Clear();
    rate->Close();
    EXPECT_FALSE(Logged("ADS Check Called"));
    EXPECT_TRUE(Logged("analytics_service: rate_us"));
    Step(8);
    EXPECT_FALSE(canvasObject()->activeSelf());
}

TEST_F(RateServiceTest, TheStoreLinkIsTheSettingsPrefixAndTheApplicationId) {
    EXPECT_EQ(RateService::GetURL(), "market://details?id=com.quorvane.game") << "as shipped";
    // Changed after a first call to GetURL, so the next call shows that the link is put together
    // anew each time and not kept.
    Application::SetIdentifier("com.example.ropes");
    ServiceSettings::Set("store.linkPrefix", "https://store.example/app?id=");
    EXPECT_EQ(RateService::GetURL(), "https://store.example/app?id=com.example.ropes");
    RateService::RateAction();
    EXPECT_EQ(Application::openedUrls().back(), "https://store.example/app?id=com.example.ropes");
}

}  // namespace
