// The coin meter reads the multiplier that names the segment under its needle, shows what the
// pending coins would become, and its button stops the needle once and for all.
#include <gtest/gtest.h>

#include "Components/SimplePopUp.h"
#include "Controller/Controller.h"
#include "Controller/LevelController.h"
#include "Controller/UIController.h"
#include "Views/MeterView.h"
#include "platform/Platform.h"
#include "platform/Presentation/Animation.h"
#include "platform/UI/Canvas.h"
#include "platform/UI/EventSystem.h"
#include "platform/UI/Graphic.h"
#include "platform/UI/RectTransform.h"
#include "support/EngineTest.h"

namespace {

// The pointers at the end are null until Build has run, so each test calls it first. The objects
// belong to the scene, and the fixture never frees them.
class MeterViewTest : public EngineTest {
protected:
    // A canvas with two segments side by side, under parents named "3" and `otherName`, a needle
    // point, the three texts, and a swinging animation; the meter starts inactive.
    void Build(const std::string& otherName) {
        auto* hub = GameObject::Create("Hub")->AddComponent<Controller>();
        // The level object is switched off before its controller is added, as the meter needs it
        // here just for the pending coins. The 20 coins make the expected products easy to tell
        // apart: 60 for 3 and 100 for 5.
        GameObject* levelObject = GameObject::Create("Level");
        levelObject->SetActive(false);
        level = levelObject->AddComponent<LevelController>();
        hub->levelController = level;
        level->currentCoinGet = 20;
        ui = GameObject::Create("UI")->AddComponent<UIController>();
        hub->uiController = ui;
        // The box starts hidden, so finding it active later proves that the button opened it.
        GameObject* box = GameObject::Create("No Ads");
        box->SetActive(false);
        ui->noAdsPopUp = box->AddComponent<SimplePopUp>();

        GameObject* canvasObject = GameObject::Create("Gauge");
        // This must be set before the first call to Rect, which uses it as the default parent.
        canvas = canvasObject->AddComponent<RectTransform>();
        canvasObject->AddComponent<Canvas>();
        auto* raycaster = canvasObject->AddComponent<GraphicRaycaster>();
        // The tiles are 80 wide and their centres 200 apart, so they do not overlap and the needle
        // point is over one at most.
        Segment("3", {-100, 0});
        Segment(otherName, {100, 0});
        // The point starts over segment "3". It carries no graphic of its own, so a raycast at its
        // position can hit only a tile.
        point = Rect("Point", {-100, 0});

        GameObject* meterObject = GameObject::Create("Meter");
        // The meter stays inactive until its references and the clip are in place, because
        // enabling it already writes the coin text and the animation must have its clip by then.
        meterObject->SetActive(false);
        meter = meterObject->AddComponent<MeterView>();
        meter->referer = point;
        meter->graphicRaycaster = raycaster;
        meter->buttonText = Label("Get X");
        meter->buttonTextMultiple = Label("Multiple");
        meter->buttonTextCoin = Label("Coins");
        swing = meterObject->AddComponent<Animation>();
        swing->clips = {{"Swing", 1, true}};
        meter->anim = swing;
        meterObject->SetActive(true);
    }
    // Without a parent argument the rectangle goes under the canvas. Passing false keeps the local
    // values on parenting, and the size and position are then set relative to that parent.
    RectTransform* Rect(const std::string& name, Vector2 at, RectTransform* parent = nullptr) {
        auto* rt = GameObject::Create(name)->AddComponent<RectTransform>();
        rt->SetParent(parent ? parent : canvas, false);
        rt->SetSizeDelta({80, 80});
        rt->SetAnchoredPosition(at);
        return rt;
    }
    // The image sits on a child while the name is on its parent, so the meter has to read the name
    // of the hit object's parent, not of the hit object, which is "Tile" in both segments.
    void Segment(const std::string& name, Vector2 at) {
        RectTransform* parent = Rect(name, at);
        Rect("Tile", {0, 0}, parent)->gameObject()->AddComponent<Image>();
    }
    // Labels are made outside the canvas, so they cannot get in the way of the raycast.
    Text* Label(const std::string& name) { return GameObject::Create(name)->AddComponent<Text>(); }
    LevelController* level = nullptr;
    UIController* ui = nullptr;
    RectTransform* canvas = nullptr;
    RectTransform* point = nullptr;
    MeterView* meter = nullptr;
    Animation* swing = nullptr;
};

// The reading is taken anew each frame: moving the point and stepping once is enough to change
// both texts.
TEST_F(MeterViewTest, ShowsTheMultiplierUnderTheNeedleAndThePendingCoinsTimesIt) {
    Build("5");
    EXPECT_EQ(meter->buttonTextCoin->text, "20") << "written when the meter shows";
    Step();
    EXPECT_EQ(meter->number, "3");
    EXPECT_EQ(meter->buttonText->text, "GET X3");
    EXPECT_EQ(meter->buttonTextMultiple->text, "60");
    point->SetAnchoredPosition({100, 0});
    Step();
    EXPECT_EQ(meter->buttonText->text, "GET X5");
    EXPECT_EQ(meter->buttonTextMultiple->text, "100");
    // A height of 300 is far above the tiles, so the raycast finds nothing.
    point->SetAnchoredPosition({0, 300});
    Step();
    EXPECT_EQ(meter->number, "5") << "over nothing, the last reading stays";
    EXPECT_EQ(meter->buttonText->text, "GET X5");
}

// The raw name stays in number while the multiplier falls back to 1, so the pending 20 coins are
// shown unchanged.
TEST_F(MeterViewTest, ASegmentNotNamedByAWholeNumberReadsAsOneWithOneLogLine) {
    Build("x3");
    point->SetAnchoredPosition({100, 0});
    Step(5);
    EXPECT_EQ(meter->number, "x3");
    EXPECT_EQ(meter->Multiplier(), 1);
    EXPECT_EQ(meter->buttonText->text, "GET X1");
    EXPECT_EQ(meter->buttonTextMultiple->text, "20");
    // Five frames over the same bad name leave a single line. This is counted before the loop
    // below, which tries more bad names.
    EXPECT_EQ(LoggedCount("is not a whole number"), 1);
    // Empty, zero, negative, fractional and with a trailing space: each must fall back to 1, so
    // only a plain positive whole number counts.
    for (const char* name : {"", "0", "-2", "2.5", "3 "}) {
        meter->number = name;
        EXPECT_EQ(meter->Multiplier(), 1) << "'" << name << "'";
    }
    meter->number = "12";
    EXPECT_EQ(meter->Multiplier(), 12);
}

// The press stops the reading and the animation together, and with no video to show it opens the
// box and leaves the coins at 20.
TEST_F(MeterViewTest, TheButtonStopsTheNeedleOnceAndWithoutAVideoOpensTheNoAdsBox) {
    Build("5");
    Step();
    ASSERT_TRUE(swing->IsPlaying("Swing"));
    meter->WatchVideoToGetCoin();
    EXPECT_TRUE(meter->stopped);
    EXPECT_FALSE(swing->isPlaying()) << "the needle stops at once";
    EXPECT_TRUE(ui->noAdsPopUp->gameObject()->activeSelf());
    // Moving the point by hand to the other segment would give X5 if the meter were still reading.
    point->SetAnchoredPosition({100, 0});
    Step();
    EXPECT_EQ(meter->buttonText->text, "GET X3") << "a stopped meter reads nothing more";
    // The box is hidden again so that a second opening would be noticed.
    ui->noAdsPopUp->gameObject()->SetActive(false);
    meter->WatchVideoToGetCoin();
    EXPECT_FALSE(ui->noAdsPopUp->gameObject()->activeSelf()) << "a second press does nothing";
    EXPECT_EQ(level->currentCoinGet, 20);
}

}  // namespace
