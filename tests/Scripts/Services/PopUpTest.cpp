// The question and reward dialogs: what an open shows, when they count as open, when the
// callbacks run, and the coin box on the C key.
#include <gtest/gtest.h>

#include "Services/IncentivePopUp.h"
#include "Services/PopUp.h"
#include "platform/Camera/Camera.h"
#include "platform/Input/Input.h"
#include "platform/UI/Canvas.h"
#include "platform/UI/Graphic.h"
#include "support/EngineTest.h"

namespace {

// 0.05 s frames: a 0.2 s zoom is four of them.
constexpr float kFrame = 0.05f;

// One scene holds both dialogs, and the tests drive them through their static instances. Timings
// are counted in frames: four for a 0.2 s zoom, eight for the 0.4 s from a press to its callback.
class PopUpTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        UseTempAssets();
        WriteAsset("build.json", R"({"scenes": ["Assets/Scenes/Main.json"]})");
        // Both canvases are active in this scene text, so a hidden canvas at the start is the
        // dialogs' own doing. Only the Revive and Coins boxes are written as inactive. References
        // are paths that begin at an object's id, such as pop/Canvas/Box.
        WriteAsset("Scenes/Main.json", R"({"objects": [
          {"name": "Camera", "id": "camera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
          {"name": "Pop Up", "id": "pop", "components": [{"type": "PopUp", "canvas": "pop/Canvas",
              "panel": "pop/Canvas/Dim", "popUpBox": "pop/Canvas/Box", "revivePopUp": "pop/Canvas/Revive",
              "submit": "pop/Canvas/Box/Submit", "cancel": "pop/Canvas/Box/Cancel",
              "submitTextValue": "pop/Canvas/Box/Submit/Label", "cancelTextValue": "pop/Canvas/Box/Cancel/Label",
              "titleTextValue": "pop/Canvas/Box/Title", "detailsTextValue": "pop/Canvas/Box/Details"}],
           "children": [{"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
             {"name": "Dim", "components": [{"type": "RectTransform"}, {"type": "Image", "color": [0, 0, 0, 0]}]},
             {"name": "Box", "components": [{"type": "RectTransform"}], "children": [
               {"name": "Title", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
               {"name": "Details", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
               {"name": "Submit", "children": [{"name": "Label", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]},
               {"name": "Cancel", "children": [{"name": "Label", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]}]},
             {"name": "Revive", "active": false}]}]},
          {"name": "Incentive", "id": "inc", "components": [{"type": "IncentivePopUp", "canvas": "inc/Canvas",
              "panel": "inc/Canvas/Dim", "popUpBox": "inc/Canvas/Reward", "coinPopUpBox": "inc/Canvas/Coins",
              "buttonTextValue": "inc/Canvas/Reward/Label", "detailsText": "inc/Canvas/Reward/Details",
              "titleText": "inc/Canvas/Reward/Title"}],
           "children": [{"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
             {"name": "Dim", "components": [{"type": "RectTransform"}, {"type": "Image", "color": [0, 0, 0, 0]}]},
             {"name": "Reward", "components": [{"type": "RectTransform"}], "children": [
               {"name": "Title", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
               {"name": "Details", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
               {"name": "Label", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "CLAIM"}]}]},
             {"name": "Coins", "active": false, "components": [{"type": "RectTransform"}]}]}]}]})");
        Restart();
        ASSERT_TRUE(Engine::LoadFirstScene());
        // One frame passes before every test, so the tests begin with dialogs that have settled
        // into their closed state.
        Step(1, kFrame);
    }

    static PopUp& Pop() { return *PopUp::Instance; }
    static IncentivePopUp& Reward() { return *IncentivePopUp::Instance; }
    static Vector3 Scale(const Ref<GameObject>& box) { return box->transform()->localScale; }

    // Counts the calls, and that every call brought true.
    PopUp::Callback Counter(int& calls) {
        // The counter is captured by reference and must outlive every close that may still call
        // it. The reward dialog keeps its callback after a close, so that can be later than the
        // first answer.
        return [&calls, this](bool value) {
            ++calls;
            allTrue = allTrue && value;
        };
    }
    // Once false it stays false. It is also true when no callback ran at all, so it means
    // something only together with a checked count.
    bool allTrue = true;
};

TEST_F(PopUpTest, BothDialogsStartClosedWithTheirCanvasHidden) {
    ASSERT_TRUE(PopUp::Instance);
    ASSERT_TRUE(IncentivePopUp::Instance);
    EXPECT_FALSE(Pop().canvas->gameObject()->activeSelf());
    EXPECT_FALSE(Reward().canvas->gameObject()->activeSelf());
    EXPECT_EQ(Reward().canvas->worldCamera.TryGet(), Camera::main()) << "recorded, not drawn with";
}

TEST_F(PopUpTest, AnOpenCountsAfterTheOpeningZoomAndYesAnswers04SecondsAfterThePress) {
    int yes = 0, no = 0;
    // The fifth argument chooses the instant open; false asks for the zoom. Texts and canvas are
    // set within the call, before the first frame of the zoom.
    Pop().Open("", "ARE YOU SURE YOU WANT TO EXIT??", "YES", "NO", false, Counter(yes),
               Counter(no));
    EXPECT_TRUE(Pop().canvas->gameObject()->activeSelf());
    EXPECT_EQ(Pop().detailsTextValue->text, "ARE YOU SURE YOU WANT TO EXIT??");
    EXPECT_EQ(Pop().submitTextValue->text, "YES");
    Step(3, kFrame);
    EXPECT_FALSE(Pop().IsOpen()) << "0.15 s: still opening";
    Step(1, kFrame);
    EXPECT_TRUE(Pop().IsOpen()) << "0.2 s";
    Step(4, kFrame);
    // The question box settles at depth 0, while the reward dialog's coin box settles at depth 1.
    // By now 0.4 s have passed and the dimming panel has reached its final alpha of 0.7.
    EXPECT_EQ(Scale(Pop().popUpBox), Vector3(1, 1, 0));
    EXPECT_FLOAT_EQ(Pop().panel->color.a, 0.7f);

    Pop().Submit();
    // Seven frames make 0.35 s. Until the eighth the dialog still counts as open and the answer is
    // held back, so code that polls IsOpen sees the closing dialog as open.
    Step(7, kFrame);
    EXPECT_EQ(yes, 0) << "0.35 s: still closing";
    EXPECT_TRUE(Pop().IsOpen());
    Step(1, kFrame);
    EXPECT_EQ(yes, 1) << "0.4 s";
    EXPECT_EQ(no, 0);
    EXPECT_TRUE(allTrue);
    EXPECT_FALSE(Pop().IsOpen());
    EXPECT_FALSE(Pop().canvas->gameObject()->activeSelf());
    EXPECT_EQ(Scale(Pop().popUpBox), Vector3(0, 0, 0));
}

TEST_F(PopUpTest, ACloseDuringTheOpeningEndsClosed) {
    int closed = 0;
    Pop().Open("", "TEXT", "OK", "", false, nullptr, nullptr);
    Step(2, kFrame);
    // The close comes 0.1 s into the 0.2 s opening, so both animations are under way together. The
    // callback's 0.4 s count from this call and not from the open.
    Pop().Close(Counter(closed));
    Step(7, kFrame);
    EXPECT_EQ(closed, 0);
    Step(1, kFrame);
    EXPECT_EQ(closed, 1) << "0.4 s after the close began";
    // A further 0.25 s gives anything left of the opening time to finish. If it still took effect,
    // the dialog would count as open again or the box would have grown back.
    Step(5, kFrame);
    EXPECT_FALSE(Pop().IsOpen());
    EXPECT_FALSE(Pop().canvas->gameObject()->activeSelf());
    EXPECT_EQ(Scale(Pop().popUpBox), Vector3(0, 0, 0)) << "the later zoom out wins";
}

TEST_F(PopUpTest, ButtonsShowOnlyWithALabel) {
    // The dialog is reopened for each pair with no close between, so every open has to set both
    // buttons afresh. The first two pairs swap which button shows, the third hides both, and the
    // last brings both back.
    for (auto [submit, cancel] : std::vector<std::pair<std::string, std::string>>{
             {"OK", ""}, {"", "NO"}, {"", ""}, {"YES", "NO"}}) {
        Pop().Open("", "TEXT", submit, cancel, true, nullptr, nullptr);
        EXPECT_EQ(Pop().submit->activeSelf(), !submit.empty()) << submit << "/" << cancel;
        EXPECT_EQ(Pop().cancel->activeSelf(), !cancel.empty()) << submit << "/" << cancel;
    }
}

TEST_F(PopUpTest, WithoutAnimationItOpensAtOnceAndYesAnswersBeforeTheClose) {
    int yes = 0;
    bool openWhenCalled = false;
    Pop().Open(
        "", "TEXT", "YES", "", true,
        [&](bool) {
            ++yes;
            // Reading IsOpen inside the callback shows the order: with the instant open, Submit
            // answers while the dialog still counts as open and closes it afterwards.
            openWhenCalled = Pop().IsOpen();
        },
        nullptr);
    EXPECT_TRUE(Pop().IsOpen());
    EXPECT_EQ(Scale(Pop().popUpBox), Vector3(1, 1, 0));
    Pop().Submit();
    EXPECT_EQ(yes, 1);
    EXPECT_TRUE(openWhenCalled);
    // After eight frames the close is over. The count is still 1, so the end of the close does not
    // answer a second time.
    Step(8, kFrame);
    EXPECT_FALSE(Pop().IsOpen());
    EXPECT_EQ(yes, 1);
}

TEST_F(PopUpTest, TheReviveBoxOpensAndClosesAtOnce) {
    int closed = 0;
    Pop().OpenRevivePopUp(nullptr, nullptr);
    EXPECT_TRUE(Pop().IsOpen());
    EXPECT_FALSE(Pop().popUpBox->activeSelf());
    // No frame is stepped in this test: the revive box has no zoom, so the callback runs before
    // Close returns. The question box stays hidden while the revive box stands in for it.
    Pop().Close(Counter(closed));
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(Pop().IsOpen());
    EXPECT_FALSE(Pop().canvas->gameObject()->activeSelf());
}

TEST_F(PopUpTest, TheCKeyOpensTheCoinBoxAndAPressWhileOpenRestartsItsZoom) {
    // Press and release are queued before the same frame, so the press must register even though
    // the key is already up again when that frame ends.
    InputQueue::KeyDown(KeyCode::C);
    InputQueue::KeyUp(KeyCode::C);
    Step(1, kFrame);
    EXPECT_TRUE(Reward().coinPopUpBox->activeSelf());
    EXPECT_FALSE(Reward().popUpBox->activeSelf());
    // The frame that handled the key doesn't complete the zoom. Three more frames leave the box
    // still opening, and the fourth makes it count as open.
    Step(3, kFrame);
    EXPECT_FALSE(Reward().IsOpen());
    Step(1, kFrame);
    EXPECT_TRUE(Reward().IsOpen());
    Step(4, kFrame);
    EXPECT_EQ(Scale(Reward().coinPopUpBox), Vector3(1, 1, 1))
        << "the reward dialog settles at depth 1";

    InputQueue::KeyDown(KeyCode::C);
    InputQueue::KeyUp(KeyCode::C);
    Step(1, kFrame);
    // One frame is a quarter of the 0.2 s zoom. The box stood at full size before the press, so a
    // width under 0.3 means the zoom began again from 0.
    EXPECT_LT(Scale(Reward().coinPopUpBox).x, 0.3f) << "from scale 0 again";
}

TEST_F(PopUpTest, TheRewardBoxKeepsAnOldLabelAndItsCallbackServesTheCoinBoxToo) {
    int ok = 0;
    // No reward callback has been set yet, so Cancel must manage without one. The ten frames that
    // follow let the close run out before the real open.
    Reward().Cancel(true);  // no open before: nothing to call
    Step(10, kFrame);
    Reward().Open("", "50 COINS!", "", false, Counter(ok));
    EXPECT_EQ(Reward().buttonTextValue->text, "CLAIM") << "an empty label keeps the old one";
    EXPECT_EQ(Reward().detailsText->text, "50 COINS!");
    Step(6, kFrame);
    // The button closes the box as Cancel does, and the callback comes once the eight frames of
    // the close are over.
    Reward().ButtonAction();
    Step(8, kFrame);
    EXPECT_EQ(ok, 1);
    // This open takes no callback, so the one given to the earlier Open stays in place. Cancelling
    // the coin box therefore raises the same counter from 1 to 2.
    Reward().OpenCoinPopUp();
    Step(6, kFrame);
    Reward().Cancel(true);
    Step(8, kFrame);
    EXPECT_EQ(ok, 2) << "the coin box's close calls the last reward callback";
    EXPECT_TRUE(allTrue);
    EXPECT_FALSE(Reward().canvas->gameObject()->activeSelf());
}

TEST_F(PopUpTest, ASecondDialogLeavesTheFirstInPlace) {
    GameObject* other = GameObject::Create("Other");
    // The first instance keeps the static slot. A later component of the same type must not take
    // it over, or callers would reach a dialog with no canvas or boxes assigned.
    other->AddComponent<PopUp>();
    other->AddComponent<IncentivePopUp>();
    EXPECT_EQ(PopUp::Instance.TryGet(), FindGameObject("Pop Up")->GetComponent<PopUp>());
    EXPECT_EQ(IncentivePopUp::Instance.TryGet(),
              FindGameObject("Incentive")->GetComponent<IncentivePopUp>());
}

}  // namespace
