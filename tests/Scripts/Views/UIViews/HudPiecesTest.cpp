// The small HUD pieces: the level label and its dots on the shipped header, the five-level
// strip, the first level's hint and its steps under the pin, the timed video offer, the message,
// the icon beside a number, the emoji bubble and the panels that put themselves away.
#include <gtest/gtest.h>

#include <vector>

#include "Controller/CameraController.h"
#include "Controller/Controller.h"
#include "Controller/GameController.h"
#include "Views/UIViews/EmojiView.h"
#include "Views/UIViews/LevelStatusView.h"
#include "Views/UIViews/PointPopUpView.h"
#include "Views/UIViews/TutorialView.h"
#include "Views/UIViews/UIGameInfo.h"
#include "Views/UIViews/UIMessage.h"
#include "Views/UIViews/UIScore.h"
#include "Views/UIViews/UIVideoOffer.h"
#include "platform/Input/Input.h"
#include "platform/Platform.h"
#include "platform/Prefs/PlayerPrefs.h"
#include "platform/Presentation/Animation.h"
#include "platform/Scene/Resources.h"
#include "platform/UI/Graphic.h"
#include "support/EngineTest.h"
#include "support/ShippedLevels.h"

namespace {

class HudPiecesTest : public EngineTest {
protected:
    // Looks up a piece of the shipped header by its path below "Normal Info". A path that is not
    // found is reported by name, and null goes back.
    GameObject* InHeader(const std::string& path) {
        for (GameObject* root : SceneManager::GetActiveScene().GetRootGameObjects())
            if (root->name() == "Screens")
                if (Transform* t = root->transform()->Find("Level Header/Bar/Normal Info/" + path))
                    return t->gameObject();
        ADD_FAILURE() << path;
        return nullptr;
    }
};

// The label is the number of levels won plus one, and the lit dots are the remainder of that
// number by five, plus one: 4 won lights all five, 5 won starts again with one.
TEST_F(HudPiecesTest, TheLevelLabelCountsFromOneAndItsDotsShowTheGroupOfFive) {
    struct Case {
        int won;
        const char* label;
        int lit;
    };
    for (const Case& c : {Case{0, "LEVEL 1", 1}, Case{4, "LEVEL 5", 5}, Case{5, "LEVEL 6", 1}}) {
        PlayerPrefs::DeleteAll();
        // Saved before Restart, so that the scene loads with this progress already in place.
        PlayerPrefs::SetInt("Level", c.won);
        Restart();
        ASSERT_TRUE(Engine::LoadFirstScene());
        Step(3, test_support::kPlayFrame);
        // The hint lives in the in-play HUD, which wakes with PLAY.
        Controller::self->gameController->DoPlay();
        Step(2, test_support::kPlayFrame);
        EXPECT_EQ(InHeader("Level")->GetComponent<Text>()->text, c.label);
        for (int i = 0; i < 5; ++i) {
            const Color dot = InHeader("Dot " + std::to_string(i))->GetComponent<Image>()->color;
            // A lit dot has an alpha of exactly 1. Comparing both ways also catches a dot that is
            // lit too many: with 5 won, dots 1 to 4 must be dim.
            EXPECT_EQ(dot.a == 1.0f, i < c.lit) << c.won << " won, dot " << i;
        }
        const bool hint = c.won == 0;
        // On later levels the hint may be missing or merely inactive. Testing the reference first
        // keeps a missing one from being dereferenced.
        EXPECT_EQ(static_cast<bool>(TutorialView::instance) &&
                      TutorialView::instance->gameObject()->activeSelf(),
                  hint)
            << "the hint belongs to the first level only";
    }
}

// The first level's hint follows the pin: "drag" while one is held, "pick" again when it goes
// back to its own slot, and gone for good once a pin is dropped elsewhere.
TEST_F(HudPiecesTest, TheFirstLevelsHintFollowsThePinInTheHand) {
    ASSERT_TRUE(Engine::LoadFirstScene());
    Step(3, test_support::kPlayFrame);
    Controller::self->gameController->DoPlay();
    const auto step = [this](int frames) { Step(frames, test_support::kPlayFrame); };
    step(40);
    ASSERT_TRUE(TutorialView::instance);
    TutorialView& hint = *TutorialView::instance;
    ASSERT_GE(hint.tutorialSteps.size(), 2u);
    const auto shown = [&hint] {
        std::vector<bool> out;
        for (const Ref<GameObject>& s : hint.tutorialSteps) out.push_back(s->activeSelf());
        return out;
    };
    // Declared left to right, so drag copies the all-false list before either gets its mark. Step
    // 0 is then the only one lit for "pick", step 1 for "drag".
    std::vector<bool> pick(hint.tutorialSteps.size(), false), drag = pick;
    pick[0] = drag[1] = true;
    ASSERT_TRUE(hint.gameObject()->activeSelf());

    GameObject* pin = FindGameObject("Rope 1")->transform()->Find("Pin A")->gameObject();
    // The press and the release use this same point, so the pin never leaves its slot and the
    // release counts as putting it back.
    const Vector2 at = test_support::TouchScreenPoint(pin->transform()->position());
    InputQueue::PointerDown(0, at);
    step(3);
    EXPECT_EQ(shown(), drag) << "a pin in the hand";
    InputQueue::PointerUp(0, at);
    step(40);
    EXPECT_EQ(shown(), pick) << "back on its own slot";
    EXPECT_TRUE(hint.gameObject()->activeSelf());

    test_support::DragPin(pin, test_support::SlotObject("d4_6_3"), step);
    EXPECT_FALSE(hint.gameObject()->activeSelf()) << "dropped elsewhere: the hint is done";

    // The drop has switched the hint off, so it is turned on again before asking for an index
    // equal to the number of steps, one past the last.
    hint.gameObject()->SetActive(true);
    hint.Show(static_cast<int>(hint.tutorialSteps.size()));
    EXPECT_EQ(shown(), std::vector<bool>(hint.tutorialSteps.size(), false))
        << "a step past the end shows none";
}

// The emoji bubble rides over its target as the main camera sees it, and with the point pop-up
// and the info panel puts itself away when its button or animation says so.
TEST_F(HudPiecesTest, TheEmojiFollowsItsTargetOnScreenAndThePanelsPutThemselvesAway) {
    ASSERT_TRUE(Engine::LoadFirstScene());
    Step(3, test_support::kPlayFrame);
    Camera* camera = Controller::self->cameraController->mainCamera.get();
    ASSERT_NE(camera, nullptr);
    GameObject* bubble = GameObject::Create("Emoji");
    bubble->SetActive(false);
    auto* emoji = bubble->AddComponent<EmojiView>();
    emoji->image = bubble->AddComponent<Image>();
    emoji->anim = bubble->AddComponent<Animation>();
    // With automatic play off, an animation found playing after Show was started by Show and not
    // by the bubble waking up.
    emoji->anim->playAutomatically = false;
    emoji->anim->clips.emplace_back("Pop", 0.5f, false);
    const Ref<Sprite> sprite(Resources::Load<Sprite>("Sprites/UI/Button"));
    ASSERT_TRUE(sprite);

    emoji->Show(sprite);
    EXPECT_TRUE(bubble->activeSelf());
    EXPECT_EQ(emoji->image->sprite.TryGet(), sprite.TryGet());
    EXPECT_TRUE(emoji->anim->isPlaying()) << "its pop plays";
    // A spot far from where any target would put it, so that a move made without a target would be
    // seen.
    bubble->transform()->SetPosition(Vector3(-7, -7, 0));
    Step(1, test_support::kPlayFrame);
    EXPECT_EQ(bubble->transform()->position(), Vector3(-7, -7, 0)) << "no target: it stays";

    GameObject* over = GameObject::Create("Target");
    over->transform()->SetPosition(Vector3(1, 0, 2));
    emoji->target = over->transform();
    emoji->offset = Vector3(0.5f, 1.5f, 0.8f);
    // Two places in turn show that the bubble follows on each frame and is not placed just once.
    for (const Vector3 at : {Vector3(1, 0, 2), Vector3(-2, 0, 3)}) {
        over->transform()->SetPosition(at);
        Step(1, test_support::kPlayFrame);
        // The offset is added in world space, before the projection: a target at (1, 0, 2) is
        // projected from (1.5, 1.5, 2.8). Only x and y are compared, as depth plays no part on
        // screen.
        const Vector3 expected = camera->WorldToScreenPoint(at + emoji->offset);
        EXPECT_NEAR(bubble->transform()->position().x, expected.x, 1e-3f);
        EXPECT_NEAR(bubble->transform()->position().y, expected.y, 1e-3f);
    }
    emoji->Disable();
    EXPECT_FALSE(bubble->activeSelf());

    auto* points = GameObject::Create("Points")->AddComponent<PointPopUpView>();
    points->Disable();
    EXPECT_FALSE(points->gameObject()->activeSelf());
    auto* info = GameObject::Create("Info")->AddComponent<UIGameInfo>();
    // Created while the first panel is alive, so it must not take over the shared slot.
    auto* second = GameObject::Create("Info 2")->AddComponent<UIGameInfo>();
    EXPECT_EQ(UIGameInfo::Instance.TryGet(), info) << "the first live panel holds the slot";
    EXPECT_NE(UIGameInfo::Instance.TryGet(), second);
    info->Hide();
    EXPECT_FALSE(info->gameObject()->activeSelf());
}

TEST_F(HudPiecesTest, TheStripNumbersTheGroupOfFiveThatHoldsTheLevel) {
    auto* strip = GameObject::Create("Strip")->AddComponent<LevelStatusView>();
    std::vector<Text*> labels;
    for (int i = 0; i < 5; ++i) {
        GameObject* entry = GameObject::Create("Entry");
        GameObject* number = GameObject::Create(LevelStatusView::kLabelName);
        // The strip is given only the entries, so each label has to carry this name and sit under
        // its entry to be found.
        number->transform()->SetParent(entry->transform());
        labels.push_back(number->AddComponent<Text>());
        strip->levels.push_back(entry);
    }
    struct Case {
        int level;
        const char* numbers;
        int shown;
    };
    // Level 7 lies in the group that begins at 6, so two entries show; level 5 still closes the
    // first group, and 11 opens the third. One strip serves all the cases, so Init must also turn
    // entries back on, going from 2 to 5, and off again, from 5 to 1.
    for (const Case& c : {Case{7, "6 7 8 9 10", 2}, Case{5, "1 2 3 4 5", 5},
                          Case{11, "11 12 13 14 15", 1}, Case{1, "1 2 3 4 5", 1}}) {
        strip->currentLevelIndex = c.level;
        strip->Init();
        std::string numbers;
        int shown = 0;
        for (int i = 0; i < 5; ++i) {
            numbers += (i ? " " : "") + labels[static_cast<size_t>(i)]->text;
            shown += strip->levels[static_cast<size_t>(i)]->activeSelf() ? 1 : 0;
        }
        EXPECT_EQ(numbers, c.numbers) << c.level;
        EXPECT_EQ(shown, c.shown) << c.level;
    }
    EXPECT_TRUE(Logged("Current level 1"));
}

TEST_F(HudPiecesTest, TheVideoOfferShowsSkipAfterThreePointTwoSecondsAndClosesOnceAfterEight) {
    GameObject* g = GameObject::Create("Offer");
    // Kept inactive until the button, the image and the listener are set, so the offer's clock
    // starts with all of them in place.
    g->SetActive(false);
    auto* offer = g->AddComponent<UIVideoOffer>();
    offer->skipButton = GameObject::Create("Skip");
    offer->fillImage = g->AddComponent<Image>();
    int closed = 0;
    offer->onClosed.AddListener(this, [&] { ++closed; });
    g->SetActive(true);
    // The button was created active, so the offer itself must have hidden it on waking.
    EXPECT_FALSE(offer->skipButton->activeSelf());
    Step(25);  // 3.125 s
    EXPECT_FALSE(offer->skipButton->activeSelf());
    // The 26th frame brings the time to 3.25 s, the first one past 3.2.
    Step(1);
    EXPECT_TRUE(offer->skipButton->activeSelf());
    // 26 frames of 0.125 s, times the eighth of the bar that each second takes: 1 - 0.40625 leaves
    // 0.59375.
    EXPECT_NEAR(offer->fillImage->fillAmount, 1 - 26 * 0.125f * 0.125f, 1e-5);
    // 26 + 38 frames come to exactly 8 s, where the offer is still open; the next three take it
    // past the limit.
    Step(38);  // 8 s
    EXPECT_EQ(closed, 0);
    Step(3);
    EXPECT_EQ(closed, 1);
    Step(20);
    EXPECT_EQ(closed, 1) << "once";
}

TEST_F(HudPiecesTest, ASecondMessageTakesThePlaceOfTheFirstForThreeSeconds) {
    auto* messages = GameObject::Create("Messages")->AddComponent<UIMessage>();
    GameObject* first = GameObject::Create("First");
    GameObject* second = GameObject::Create("Second");
    first->SetActive(false);
    second->SetActive(false);
    messages->Show(first);
    // One second in, so the first message still has two to run when the second replaces it.
    Step(8);
    messages->Show(second);
    EXPECT_FALSE(first->activeSelf()) << "one message at a time";
    EXPECT_TRUE(second->activeSelf());
    // By now 4 s have passed since the first message. Had its timer kept running, it would have
    // ended after 3 and taken the second message away early.
    Step(24);  // 3 s after the second
    EXPECT_TRUE(second->activeSelf());
    Step(2);
    EXPECT_FALSE(second->activeSelf());
}

TEST_F(HudPiecesTest, TheIconStandsLeftOfTheNumberByItsLength) {
    GameObject* g = GameObject::Create("Score");
    auto* score = g->AddComponent<UIScore>();
    score->text = g->AddComponent<Text>();
    score->icon = GameObject::Create("Icon")->transform();
    // Each part starts away from zero to show what becomes of it: x is replaced, y keeps its 12,
    // and z is set to 0.
    score->icon->localPosition = Vector3(7, 12, 3);
    score->textSize = 20;
    score->xOffset = 5;
    score->text->text = "120";
    Step();
    EXPECT_EQ(score->icon->localPosition, Vector3(-85, 12, 0));
}

}  // namespace
