// The gift panels' little shows: the free gift's box drops in and squashes, then opens a second
// after the tap; the character gift's car drives in, and the box it carried leaves the car where
// it stood before it grows and opens. Also the every-tenth-point star test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "Services/Incentive/IncentiveService.h"
#include "Services/Incentive/UICharacterGift.h"
#include "Services/Incentive/UIFreeGift.h"
#include "Services/ScoreManager.h"
#include "Services/Shop/StoreManager.h"
#include "platform/Core/Transform.h"
#include "platform/Platform.h"
#include "platform/UI/Graphic.h"
#include "support/EngineTest.h"

namespace {

// Much finer than the default 0.125 s frame, because the moves checked here last a tenth or two of
// a second.
constexpr float kFrame = 0.01f;

class GiftPanelsTest : public EngineTest {
protected:
    // Steps until `seconds` of game time have passed since the panel was shown.
    void At(float seconds) {
        // Adding 0.5 rounds to the nearest frame; plain truncation could lose one when the
        // division lands just under a whole number. Times must not go backwards, as Step gets the
        // difference from the last call.
        const int frame = static_cast<int>(seconds / kFrame + 0.5f);
        Step(frame - frames, kFrame);
        frames = frame;
    }
    GameObject* Child(GameObject* parent, const char* name) {
        GameObject* g = GameObject::Create(name);
        // Passing false keeps the local pose, so positions set on a child are relative to its
        // parent.
        g->transform()->SetParent(parent->transform(), false);
        return g;
    }
    // One value per frame from when it starts.
    struct Trace {
        std::vector<float> values;
        // A time beyond the recording throws through vector::at instead of reading past the end.
        float at(float seconds) const {
            return values.at(static_cast<size_t>(seconds / kFrame + 0.5f));
        }
        // Gives the time of the first value within 0.001 of the target, or -1 if there is none,
        // which then fails the time checks of the callers.
        float FirstAt(float value) const {
            for (size_t i = 0; i < values.size(); ++i)
                if (std::abs(values[i] - value) < 1e-3f) return static_cast<float>(i) * kFrame;
            return -1;
        }
        float Least() const { return *std::min_element(values.begin(), values.end()); }
        // min_element returns the first of equal minima, so this is the moment the lowest value is
        // first reached.
        float WhenLeast() const {
            return static_cast<float>(std::min_element(values.begin(), values.end()) -
                                      values.begin()) *
                   kFrame;
        }
        float Last() const { return values.back(); }
    };
    // Steps `seconds` of game time frame by frame, reading two values at the start and after
    // each frame.
    std::pair<Trace, Trace> Follow(float seconds, const std::function<float()>& first,
                                   const std::function<float()>& second) {
        std::pair<Trace, Trace> t;
        const int n = static_cast<int>(seconds / kFrame + 0.5f);
        // The first sample is taken before any step, so index i is the state after i frames: 0.6 s
        // gives 61 samples.
        for (int i = 0; i <= n; ++i) {
            if (i > 0) Step(1, kFrame);
            t.first.values.push_back(first());
            t.second.values.push_back(second());
        }
        // Keeps the count in line with the steps made here, so a later At goes on from the right
        // frame.
        frames += n;
        return t;
    }
    int frames = 0;
};

TEST_F(GiftPanelsTest, TheFreeGiftDropsInSquashesAndOpensASecondAfterTheTap) {
    GameObject* panel = GameObject::Create("Free Gift");
    // The panel is wired up while inactive, since activating it below starts the show, which needs
    // these fields.
    panel->SetActive(false);
    auto* gift = panel->AddComponent<UIFreeGift>();
    GameObject* holder = Child(panel, "Holder");
    gift->UIGiftBoxHolder = holder;
    gift->UIGiftBox = Child(holder, "Box");
    gift->UIGiftValue = Child(panel, "Value")->AddComponent<Text>();
    gift->backButton = Child(panel, "Back");
    // With a single value to choose from, the gift must be 20.
    gift->giftvalues = {20};
    Transform& box = *holder->transform();

    panel->SetActive(true);
    EXPECT_NEAR(box.localPosition.y, 530, 30) << "it starts above the screen";
    EXPECT_FALSE(gift->UIGiftValue->gameObject()->activeSelf());
    // Position and scale are recorded in one run, so the squash can be timed against the landing.
    const auto [drop, squash] = Follow(
        0.6f, [&] { return box.localPosition.y; }, [&] { return box.localScale.y; });
    EXPECT_NEAR(drop.at(0.1f), 265, 30) << "halfway down after 0.1 s";
    EXPECT_NEAR(drop.FirstAt(0), 0.2f, 0.025f) << "landed after 0.2 s";
    EXPECT_NEAR(squash.Least(), 0.75f, 0.01f) << "squashed to three quarters";
    EXPECT_NEAR(squash.WhenLeast(), 0.27f, 0.025f) << "0.1 s after the 0.17 s wait";
    EXPECT_FLOAT_EQ(squash.at(0.15f), 1) << "no squash while it falls";
    EXPECT_FLOAT_EQ(squash.Last(), 1) << "back to its shape";
    EXPECT_FLOAT_EQ(box.localScale.x, 1);

    gift->OpenGiftBox();
    // From here At counts from the tap, not from the showing of the panel.
    frames = 0;
    At(0.9f);
    EXPECT_TRUE(gift->UIGiftBox->activeSelf()) << "still opening";
    EXPECT_FALSE(gift->backButton->activeSelf());
    // The coins are paid when the box opens, not on the tap.
    EXPECT_EQ(StoreManager::GetBalance(StoreManager::DEFAULT_VIRTUAL_CURENCY), 0);
    At(1.05f);
    EXPECT_FALSE(gift->UIGiftBox->activeSelf());
    EXPECT_TRUE(gift->UIGiftValue->gameObject()->activeSelf());
    EXPECT_EQ(gift->UIGiftValue->text, "20");
    EXPECT_TRUE(gift->backButton->activeSelf());
    EXPECT_EQ(StoreManager::GetBalance(StoreManager::DEFAULT_VIRTUAL_CURENCY), 20);
}

TEST_F(GiftPanelsTest, TheCharacterGiftsBoxLeavesTheCarWhereItStandsThenGrowsAndOpens) {
    GameObject* panel = GameObject::Create("Character Gift");
    panel->SetActive(false);
    // Off the origin, so local and world positions differ and a mix-up of the two would show in
    // the checks.
    panel->transform()->localPosition = Vector3(10, 20, 0);
    auto* gift = panel->AddComponent<UICharacterGift>();
    GameObject* car = Child(panel, "Car");
    car->transform()->localPosition = Vector3(-600, 0, 0);
    gift->UICar = car;
    GameObject* box = Child(car, "Box");
    box->transform()->localPosition = Vector3(30, 90, 0);
    gift->UIGiftBox = box;
    gift->UIGiftBoxHolder = Child(box, "Holder");
    gift->UIBackButton = Child(panel, "Back");
    Transform& carAt = *car->transform();

    panel->SetActive(true);
    const auto [drive, squash] = Follow(
        0.6f, [&] { return carAt.localPosition.x; }, [&] { return carAt.localScale.x; });
    EXPECT_NEAR(drive.at(0.1f), -300, 40) << "halfway in after 0.1 s";
    EXPECT_NEAR(drive.FirstAt(0), 0.2f, 0.025f) << "parked after 0.2 s";
    EXPECT_NEAR(squash.Least(), 0.9f, 0.01f);
    EXPECT_NEAR(squash.WhenLeast(), 0.27f, 0.025f) << "0.1 s after the 0.17 s wait";
    EXPECT_FLOAT_EQ(squash.Last(), 1);

    // Taken before the tap, because the box then changes its parent. The car is parked at 0, so
    // the box keeps its local height of 90 under the panel too.
    const Vector3 world = box->transform()->position();
    gift->OpenGiftBox();
    EXPECT_EQ(box->transform()->parent(), panel->transform()) << "the box leaves the car";
    EXPECT_NEAR(box->transform()->position().x, world.x, 1e-3) << "where it stood";
    EXPECT_NEAR(box->transform()->position().y, world.y, 1e-3);
    EXPECT_FALSE(gift->UIBackButton->activeSelf());
    frames = 0;
    At(0.1f);
    EXPECT_NEAR(carAt.localPosition.x, 10, 2) << "the car rolls on a little";
    EXPECT_FLOAT_EQ(box->transform()->localPosition.y, 90) << "the box waits for it";
    EXPECT_FLOAT_EQ(gift->UIGiftBoxHolder->transform()->localScale.x, 1);
    // Box and holder are about halfway here: 90 to 0 passes 45, and 1 to 1.5 passes 1.25. The car
    // has turned back from 10 towards -850, the side it came from.
    At(0.3f);
    EXPECT_NEAR(carAt.localPosition.x, -415, 60) << "then drives off";
    EXPECT_NEAR(box->transform()->localPosition.y, 45, 10) << "as the box slides to the middle";
    EXPECT_NEAR(gift->UIGiftBoxHolder->transform()->localScale.x, 1.25f, 0.06f) << "and grows";
    At(0.45f);
    EXPECT_FLOAT_EQ(carAt.localPosition.x, -850);
    EXPECT_FLOAT_EQ(box->transform()->localPosition.x, 0);
    EXPECT_FLOAT_EQ(box->transform()->localPosition.y, 0);
    EXPECT_FLOAT_EQ(gift->UIGiftBoxHolder->transform()->localScale.x, 1.5f);
    EXPECT_TRUE(box->activeSelf());
    // The opening second starts after the slide, not at the tap, so the box is still there at 1.3
    // s and gone by 1.45 s.
    At(1.3f);
    EXPECT_TRUE(box->activeSelf()) << "opening for a second";
    EXPECT_FALSE(gift->isToClose);
    At(1.45f);
    EXPECT_FALSE(box->activeSelf());
    EXPECT_TRUE(gift->UIBackButton->activeSelf());
    EXPECT_TRUE(gift->isToClose);
    EXPECT_TRUE(gift->isFinished);
}

TEST_F(GiftPanelsTest, AStarComesWithEveryTenthPoint) {
    // Zero counts as a tenth point as well; 11 and 19 check both sides of a ten.
    const std::pair<int, bool> cases[] = {{0, true},  {10, true},  {120, true},
                                          {5, false}, {11, false}, {19, false}};
    for (const auto& [score, star] : cases) {
        ScoreManager::score = score;
        EXPECT_EQ(IncentiveService::IsToGiveStar(), star) << score;
    }
}

}  // namespace
