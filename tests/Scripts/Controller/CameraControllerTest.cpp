// The shipped main scene frames each level's board on phone shapes from 3:4 to 9:21: its slots
// and the slab they stand on inside the screen's margins, under the header and above the menu
// (the banner on a boss level, which arrives in play), both cameras alike, so a touch on a slot
// as drawn picks that slot; and before PLAY no slot of any shipped level lies under a menu
// control.
#include <gtest/gtest.h>

#include <algorithm>

#include "Controller/CameraController.h"
#include "Controller/Controller.h"
#include "Controller/LevelController.h"
#include "Controller/RopeController.h"
#include "Global/GlobalData.h"
#include "Views/CirclePointView.h"
#include "platform/Camera/Camera.h"
#include "platform/Camera/Screen.h"
#include "platform/Physics/Collider.h"
#include "platform/Physics/Physics.h"
#include "platform/Platform.h"
#include "platform/Presentation/Renderer.h"
#include "platform/Scene/SceneManager.h"
#include "platform/UI/RectTransform.h"
#include "platform/UI/Selectable.h"
#include "support/EngineTest.h"

namespace {

// One screen size, the stored level to load on it and the number of slot columns its board must
// have. With boss set, level goes into the "BossLevel" preference instead of "Level", so {540,
// 960, 0, 6, true} loads boss level 0 and expects six columns.
struct Shape {
    int width, height;
    int level;
    int columns;
    bool boss = false;  // the boss level of that "BossLevel" instead
};

class CameraControllerTest : public EngineTest, public ::testing::WithParamInterface<Shape> {};

TEST_P(CameraControllerTest, FramesTheSlotSetWithBothCameras) {
    const Shape s = GetParam();
    Screen::SetResolution(s.width, s.height);
    if (s.boss)
        PlayerPrefs::SetInt("BossLevel", s.level);
    else
        PlayerPrefs::SetInt("Level", s.level);
    // This flag is static and outlives a scene, so it is written for normal levels too; the case
    // then never depends on what the flag held before. It has to be set, like the resolution and
    // the stored level, before the scene loads and picks its level.
    LevelController::isBossLevel = s.boss;
    ASSERT_TRUE(Engine::LoadFirstScene());
    Step(5, 0.02f);
    ASSERT_TRUE(Controller::self);
    Cam::CameraController& cameras = *Controller::self->cameraController;
    Camera* main = cameras.mainCamera.get();
    Camera* touch = cameras.touchCamera.get();
    // The two cameras must be separate objects, or the comparisons that follow would compare one
    // camera with itself and prove nothing.
    ASSERT_NE(main, touch);
    EXPECT_FLOAT_EQ(main->orthographicSize, touch->orthographicSize);
    EXPECT_EQ(main->transform()->position(), touch->transform()->position());
    const Vector3 framed = main->transform()->position();
    Step(3, 0.02f);
    EXPECT_EQ(main->transform()->position(), framed) << "refitting a steady view moves nothing";

    const auto& slots = RopeController::instance->circlePointViews;
    ASSERT_FALSE(slots.empty());
    // The extents start inverted, so the first projected corner replaces all four of them.
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f, columns = 0;
    // Grows the on-screen rectangle by the two opposite corners of a world-space box. Each corner
    // is tried against both the minimum and the maximum, so it does not matter which of them the
    // camera draws lower or further left.
    auto take = [&](const Bounds& b) {
        for (const Vector3& p : {b.min(), b.max()}) {
            const Vector3 screen = touch->WorldToScreenPoint(p);
            x0 = std::min(x0, screen.x);
            x1 = std::max(x1, screen.x);
            y0 = std::min(y0, screen.y);
            y1 = std::max(y1, screen.y);
        }
    };
    // The slab is a sibling of the slots, found by name under their shared parent. Its bounds go
    // into the same rectangle, so the margins below hold for the slab as well as for the slots.
    GameObject* board = slots.front()->transform()->parent()->Find("Board")->gameObject();
    take(board->GetComponent<Renderer>()->bounds());
    std::vector<float> xs;
    const int slotMask = LayerMask::GetMask("Slot");
    for (const auto& slot : slots) {
        take(slot->GetComponent<Collider>()->bounds());
        // Touched where the main camera draws it, the slot is what the touch camera's ray hits.
        const Vector3 drawn = main->WorldToScreenPoint(slot->transform()->position());
        RaycastHit hit;
        // The mask leaves only the "Slot" layer to hit, so a collider on another layer cannot
        // stand in for the slot or block the ray. The ray reaches 100 units.
        ASSERT_TRUE(Physics::Raycast(touch->ScreenPointToRay(drawn), hit, 100, slotMask));
        EXPECT_EQ(hit.gameObject(), slot->gameObject());
        const float x = slot->transform()->position().x;
        // A column is a distinct world x. Slots closer than 0.01 count as one column, so x values
        // of 1.000 and 1.004 add a single entry, and rows of the same column add none.
        if (std::none_of(xs.begin(), xs.end(), [x](float o) { return std::abs(o - x) < 0.01f; }))
            xs.push_back(x);
    }
    columns = static_cast<float>(xs.size());
    EXPECT_EQ(columns, s.columns);
    const float w = static_cast<float>(s.width), h = static_cast<float>(s.height);
    // The margin is a share of the shorter screen side, so a 540x960 and a 540x1200 screen get the
    // same margin in pixels.
    const float margin = Cam::CameraController::kFrameMargin * std::min(w, h);
    const float banner = Cam::CameraController::BannerStripPixels();
    // On a screen 540 pixels wide this asks for a strip of more than 37.8 pixels.
    EXPECT_GT(banner, 0.07f * std::min(w, h)) << "a strip a banner fits in";
    const float bottom = Cam::CameraController::BottomStripPixels();
    EXPECT_FLOAT_EQ(bottom, s.boss ? banner : Cam::CameraController::MenuStripPixels());
    // The tenth of a pixel allowed here and in the checks below absorbs float rounding in the
    // projection.
    EXPECT_GE(x0, margin - 0.1f);
    EXPECT_LE(x1, w - margin + 0.1f);
    EXPECT_GE(y0, margin + bottom - 0.1f) << "clear of the menu (or the banner)";
    const float header = Cam::CameraController::HeaderStripPixels();
    EXPECT_LE(y1, h - margin - header + 0.1f) << "clear of the level header";
    // The limits above would also pass for a tiny board, so one direction has to be filled
    // completely. Which one depends on the shape: either the width less two margins, or the height
    // less two margins, the bottom strip and the header.
    EXPECT_TRUE(std::abs(x1 - x0 - (w - 2 * margin)) < 0.1f ||
                std::abs(y1 - y0 - (h - 2 * margin - bottom - header)) < 0.1f)
        << "the board is as large as the screen allows";
}

class BoardFramingTest : public EngineTest {};

TEST_F(BoardFramingTest, TheFramingFollowsTheBoardWhenItMovesOrChanges) {
    Screen::SetResolution(540, 960);
    ASSERT_TRUE(Engine::LoadFirstScene());
    Step(5, 0.02f);
    ASSERT_TRUE(Controller::self);
    Camera* touch = Controller::self->cameraController->touchCamera.get();
    const auto& slots = RopeController::instance->circlePointViews;
    ASSERT_FALSE(slots.empty());
    Transform* first = slots.front()->transform();
    Transform* set = first->parent();
    // Projects the slot's position anew on each call, so a later reading reflects both where the
    // slot is now and where the camera has gone.
    auto drawnAt = [&] { return touch->WorldToScreenPoint(first->position()); };
    const Vector3 before = drawnAt();
    const float size = touch->orthographicSize;

    // The whole board moves (its level root, above the set): the view moves with it.
    Transform* level = set->parent();
    ASSERT_NE(level, nullptr);
    // The root is the slot's grandparent, so the slots and the slab shift together while their
    // places within the set stay the same. A camera that stayed put would draw the slot elsewhere;
    // landing within half a pixel of the old place shows that it followed. The frames stepped
    // afterwards give the camera its chance to refit.
    level->localPosition += Vector3(1.5f, 0, 0.5f);
    Step(2, 0.02f);
    EXPECT_NEAR(drawnAt().x, before.x, 0.5f);
    EXPECT_NEAR(drawnAt().y, before.y, 0.5f);

    // The slab goes: the view closes in on the slots alone.
    GameObject* slab = set->Find("Board")->gameObject();
    slab->SetActive(false);
    Step(2, 0.02f);
    // A smaller orthographic size means a closer view. The 0.01 keeps mere rounding from counting
    // as a change.
    EXPECT_LT(touch->orthographicSize, size - 0.01f);
    slab->SetActive(true);
    Step(2, 0.02f);
    // Coming back to the very same size shows that the framing depends on the board as it is now
    // and does not drift with each refit.
    EXPECT_FLOAT_EQ(touch->orthographicSize, size);

    // One slot grows far past the slab: the view widens to take it in.
    first->localScale = first->localScale * 12.0f;
    // The size compared against was taken with the slab in view, so the slot has to reach past the
    // slab before the view widens at all.
    Step(2, 0.02f);
    EXPECT_GT(touch->orthographicSize, size + 0.01f);
}

// Each entry is width, height, stored level and expected columns: level 0 has four columns, levels
// 4 and 9 have six. 768x1024 is the widest shape (3:4) and 1080x2520 the narrowest (9:21).
INSTANTIATE_TEST_SUITE_P(PhoneShapes, CameraControllerTest,
                         ::testing::Values(Shape{540, 960, 0, 4}, Shape{720, 1600, 0, 4},
                                           Shape{1170, 2532, 0, 4}, Shape{768, 1024, 0, 4},
                                           Shape{540, 960, 9, 6}, Shape{720, 1600, 9, 6},
                                           Shape{1170, 2532, 9, 6}, Shape{768, 1024, 9, 6},
                                           Shape{1080, 2520, 9, 6}, Shape{720, 1600, 4, 6},
                                           Shape{480, 800, 9, 6}, Shape{540, 960, 0, 6, true},
                                           Shape{720, 1600, 1, 6, true}));

}  // namespace

namespace {

class MenuOverBoardTest : public EngineTest,
                          public ::testing::WithParamInterface<std::pair<int, int>> {};

// A slot's or a control's extent in screen pixels.
struct Box {
    float x0, y0, x1, y1;
    // The comparisons are strict, so boxes that only share an edge do not overlap: x ranges 0 to
    // 10 and 10 to 20 fail on 10 < 10. Both boxes must have x0 <= x1 and y0 <= y1, or the answer
    // means nothing.
    bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

TEST_P(MenuOverBoardTest, NoSlotOfAnyShippedLevelLiesUnderAMenuControlBeforePlay) {
    const auto [w, h] = GetParam();
    Screen::SetResolution(w, h);
    ASSERT_TRUE(Engine::LoadFirstScene());
    Step(5, 0.02f);
    ASSERT_TRUE(Controller::self);
    const int levels = Controller::self->levelController->maxLevel;
    // Without at least one level the loop would not run and the test would pass having checked
    // nothing.
    ASSERT_GT(levels, 0);
    for (int level = 0; level < levels; ++level) {
        PlayerPrefs::SetInt("Level", level);
        // The reload brings in a new hub, which picks the level just stored. The controller, its
        // camera and the slots are therefore looked up again inside the loop and never kept from
        // one level to the next.
        SceneManager::LoadScene(0);
        Step(5, 0.02f);
        ASSERT_TRUE(Controller::self && Controller::self->levelController->currentLevelView);
        ASSERT_FALSE(GlobalData::isInGamePlay) << "the level waits under the menu";
        std::vector<std::pair<std::string, Box>> controls;
        for (Selectable* control : FindObjectsOfType<Selectable>()) {
            // A control without a RectTransform has no screen rectangle to compare, and one that
            // is inactive, itself or through a parent, is not on the screen.
            auto* rect = dynamic_cast<RectTransform*>(control->transform());
            if (!rect || !control->gameObject()->activeInHierarchy()) continue;
            rect->SyncChain();
            const Rect r = rect->screenRect();
            controls.push_back(
                {control->gameObject()->name(), {r.xMin(), r.yMin(), r.xMax(), r.yMax()}});
        }
        // Guards against an empty or half-built menu, against which every slot would pass.
        ASSERT_GT(controls.size(), 6u) << "the menu's buttons are up";
        Camera* camera = Controller::self->cameraController->mainCamera.get();
        for (const auto& slot : RopeController::instance->circlePointViews) {
            const Bounds b = slot->GetComponent<Collider>()->bounds();
            const Vector3 lo = camera->WorldToScreenPoint(b.min()),
                          hi = camera->WorldToScreenPoint(b.max());
            // Which world corner is drawn lower depends on how the camera is turned, so the
            // corners are sorted per axis to give Overlaps the order it needs. For example, lo.y
            // 300 and hi.y 260 become y0 260 and y1 300.
            const Box s{std::min(lo.x, hi.x), std::min(lo.y, hi.y), std::max(lo.x, hi.x),
                        std::max(lo.y, hi.y)};
            for (const auto& [name, box] : controls)
                EXPECT_FALSE(s.Overlaps(box))
                    << "Level " << level << ": " << slot->gameObject()->name() << " under " << name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(PhoneShapes, MenuOverBoardTest,
                         ::testing::Values(std::pair{540, 960}, std::pair{720, 1600},
                                           std::pair{1170, 2532}, std::pair{768, 1024},
                                           std::pair{480, 800}));

}  // namespace
