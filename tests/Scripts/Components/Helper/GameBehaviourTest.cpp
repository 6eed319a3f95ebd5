// Scene-object helpers: tagged children, numbers not drawn before, facing rotations, the fading
// material switch, the pointer-over-UI test and the two searches by name.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "Components/Helper/GameBehaviour.h"
#include "platform/Presentation/Material.h"
#include "platform/UI/Canvas.h"
#include "platform/UI/EventSystem.h"
#include "platform/UI/Graphic.h"
#include "platform/UI/RectTransform.h"
#include "support/EngineTest.h"

namespace {

// Exercises the static helpers of GameBehaviour by building small object trees in a loaded scene
// and comparing what each helper returns, appends to a caller's list, passes to a callback or
// logs. The scene is loaded before each test body, so a test only has to create its own objects.
// The log capture is shared by everything a test does, so a test that checks exact log content
// clears it just before the call in question. Random helpers are judged by the set of numbers they
// use up, since the order of the draws is not fixed.
class GameBehaviourTest : public EngineTest {
protected:
    // The base set-up comes first. A fatal assertion in SetUp makes gtest skip the test body, so
    // no test goes on to build objects when the scene did not load.
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(Engine::LoadFirstScene());
    }
    // A tree under a new object "Root", from (parent, child) name pairs in child order.
    static Transform* Tree(const std::vector<std::pair<std::string, std::string>>& edges) {
        Transform* root = GameObject::Create("Root")->transform();
        std::map<std::string, Transform*> made{{"Root", root}};
        for (auto& [parent, child] : edges) {
            Transform* t = GameObject::Create(child)->transform();
            // at() throws for a parent not made yet, so an edge must come after the one that
            // creates its parent. Names should be unique too: a repeated child name replaces the
            // map entry, and later edges would hang under the newer object.
            t->SetParent(made.at(parent));
            made[child] = t;
        }
        return root;
    }
    // Returns the text of all captured lines, oldest first, whoever wrote them. Callers clear the
    // capture beforehand to see only the names one search logged.
    static std::vector<std::string> LoggedNames() {
        std::vector<std::string> names;
        for (const LogLine& line : LogCapture::Lines()) names.push_back(line.text);
        return names;
    }
};

TEST_F(GameBehaviourTest, TaggedChildrenAreDirectChildrenOnly) {
    GameObject* parent = GameObject::Create("Parent");
    std::vector<GameObject*> expected;
    for (int i = 0; i < 4; ++i) {
        GameObject* child = GameObject::Create("Child");
        child->transform()->SetParent(parent->transform());
        child->tag = i % 2 == 0 ? "Pin" : "Untagged";
        // Children 0 and 2 are the expected ones. All four grandchildren carry the tag as well, so
        // a search that went one level too deep would return six objects instead of two.
        if (i % 2 == 0) expected.push_back(child);
        GameObject* grandchild = GameObject::Create("Grandchild");
        grandchild->tag = "Pin";
        grandchild->transform()->SetParent(child->transform());
    }
    // Deactivating an expected child shows that the search does not filter on the active state.
    // The vector comparison below also fixes the result order as child order.
    expected.front()->SetActive(false);
    EXPECT_EQ(GameBehaviour::FindSceneObjectsWithTagInChild(parent, "Pin"), expected)
        << "inactive children count, grandchildren do not";
    // Tags are compared with case, so "pin" matches none of the "Pin" children.
    EXPECT_TRUE(GameBehaviour::FindSceneObjectsWithTagInChild(parent, "pin").empty());
}

TEST_F(GameBehaviourTest, UniqueRandomNumbersUseUpTheRangeThenSayNoneIsLeft) {
    std::vector<int> list;
    // The list is both input and output: each call avoids the numbers in it and appends its own
    // draw, so three calls below 3 must leave 0, 1 and 2 in some order.
    for (int i = 0; i < 3; ++i) GameBehaviour::UniqueRandomNumber(3, list);
    std::vector<int> sorted = list;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2}));
    LogCapture::Clear();
    EXPECT_EQ(GameBehaviour::UniqueRandomNumber(3, list), -1);
    EXPECT_EQ(list.size(), 3u) << "nothing is appended";
    EXPECT_EQ(LoggedCount("UniqueRandomNumber has no number left below 3"), 1);

    std::vector<int> crowded(1000, 7);  // a long list of one value leaves the rest free
    // The list is far longer than the range, yet 0 and 1 are both free. Its length alone therefore
    // does not tell whether the range is used up.
    EXPECT_NE(GameBehaviour::UniqueRandomNumber(2, crowded), 7);
    std::vector<int> zero;
    EXPECT_EQ(GameBehaviour::UniqueRandomNumber(0, zero), 0) << "Range(0, 0) gives 0";
    // The single number of this range, 0, was appended by the call before, so the same call now
    // finds nothing left.
    EXPECT_EQ(GameBehaviour::UniqueRandomNumber(0, zero), -1);
    std::vector<int> negative;
    // Here -1 is a regular draw as well as the sign for nothing left, so the list is checked and
    // not the return values.
    for (int i = 0; i < 3; ++i) GameBehaviour::UniqueRandomNumber(-3, negative);
    std::sort(negative.begin(), negative.end());
    EXPECT_EQ(negative, (std::vector<int>{-2, -1, 0})) << "Range(0, -3) gives -2..0";
}

TEST_F(GameBehaviourTest, TheOffsetFormDoublesTheDrawAndIgnoresTheOffset) {
    std::vector<int> list;
    for (int i = 0; i < 4; ++i) GameBehaviour::UniqueRandomNumber(4, 100, list);
    std::sort(list.begin(), list.end());
    // Draws of 0 to 3 are doubled before they are stored, which gives 0, 2, 4 and 6. The 100
    // passed as offset shows up nowhere.
    EXPECT_EQ(list, (std::vector<int>{0, 2, 4, 6}));
    EXPECT_EQ(GameBehaviour::UniqueRandomNumber(4, 100, list), -1);
    std::vector<int> odd{1, 3, 5};
    // Three entries fill a range of three by count, but the doubled candidates 0, 2 and 4 are not
    // among 1, 3 and 5, so a number is still found.
    const int r = GameBehaviour::UniqueRandomNumber(3, 0, odd);
    EXPECT_TRUE(r == 0 || r == 2 || r == 4) << r;
}

TEST_F(GameBehaviourTest, LookAtTurnsAboutTheUpAxisAndLookAt2AboutForward) {
    struct Case {
        Vector3 from, to, forward;
    };
    // In the last case the target is 9 units lower. The height difference is dropped, leaving (1,
    // 0, 1), which normalises to 0.7071 on x and z.
    for (const Case& c :
         {Case{{0, 0, 0}, {1, 0, 0}, {1, 0, 0}}, Case{{0, 0, 0}, {0, 0, -1}, {0, 0, -1}},
          Case{{2, 5, 2}, {3, -4, 3}, {0.70710678f, 0, 0.70710678f}}}) {
        // Turning the forward vector and comparing directions avoids comparing quaternions, where
        // q and -q stand for the same rotation.
        const Vector3 f = GameBehaviour::LookAt(c.from, c.to) * Vector3::forward;
        EXPECT_NEAR(Vector3::Distance(f, c.forward), 0, 1e-5f) << c.to;
        // The one-argument form takes the difference from source to target and must agree with the
        // two-point form.
        const Vector3 g = GameBehaviour::LookAt(c.to - c.from) * Vector3::forward;
        EXPECT_NEAR(Vector3::Distance(g, c.forward), 0, 1e-5f) << c.to;
    }
    // Yaw counts from +z towards +x, so a target on +x is at 90 degrees and one on -z at 180.
    EXPECT_NEAR(GameBehaviour::LookAt({0, 0, 0}, {1, 0, 0}).eulerAngles().y, 90, 1e-3f);
    EXPECT_NEAR(GameBehaviour::LookAt({0, 0, 0}, {0, 0, -1}).eulerAngles().y, 180, 1e-3f);
    // atan2(dy, -dx): a target straight left is 0 degrees, straight up 90.
    EXPECT_NEAR(GameBehaviour::LookAt2({1, 1, 0}, {0, 1, 0}).eulerAngles().z, 0, 1e-3f);
    EXPECT_NEAR(GameBehaviour::LookAt2({0, 0, 0}, {0, 2, 0}).eulerAngles().z, 90, 1e-3f);
    // A turn about z leaves the forward vector as it is, so an object turned this way stays in its
    // plane.
    const Vector3 axis = GameBehaviour::LookAt2({0, 0, 0}, {0, 2, 0}) * Vector3::forward;
    EXPECT_NEAR(Vector3::Distance(axis, Vector3::forward), 0, 1e-5f);
}

TEST_F(GameBehaviourTest, SetAlphaRendererModeSwitchesTheMaterialToFading) {
    Material m("Obstacle");
    // The material starts with the opposite of what is expected later, two other keywords on and
    // depth writing enabled, so the checks show that the call resets these and does not merely
    // find them right.
    m.EnableKeyword("_ALPHATEST_ON");
    m.EnableKeyword("_ALPHAPREMULTIPLY_ON");
    m.SetInt("_ZWrite", 1);
    GameBehaviour::SetAlphaRendererMode(&m);
    EXPECT_EQ(m.GetFloat("_Mode"), 2);
    EXPECT_EQ(m.GetInt("_SrcBlend"), 5);
    EXPECT_EQ(m.GetInt("_DstBlend"), 10);
    EXPECT_EQ(m.GetInt("_ZWrite"), 0);
    // The whole set is compared: the two keywords enabled above must be gone, not just joined by
    // the new one.
    EXPECT_EQ(m.shaderKeywords(), (std::set<std::string, std::less<>>{"_ALPHABLEND_ON"}));
    EXPECT_EQ(m.renderQueue, 3000);
}

TEST_F(GameBehaviourTest, PointerOverUIIsAHitOfTheCanvasRaycaster) {
    GameObject* canvasObject = GameObject::Create("Canvas");
    auto* root = canvasObject->AddComponent<RectTransform>();
    auto* canvas = canvasObject->AddComponent<Canvas>();
    GameObject* button = GameObject::Create("Button");
    auto* rt = button->AddComponent<RectTransform>();
    rt->SetParent(root, false);
    // Centred on the canvas, the button reaches 100 to each side and 50 up and down. An offset of
    // (99, 49) is thus just inside, and (0, 60) is 10 above its edge.
    rt->SetSizeDelta({200, 100});
    rt->SetAnchoredPosition({0, 0});
    button->AddComponent<Image>();
    const Vector2 centre = Canvas::ScreenSize() * 0.5f;

    // The button already lies under the point, but it is the canvas's raycaster that reports hits,
    // so without one the answer is false.
    EXPECT_FALSE(GameBehaviour::IsPointerOverUIObject(canvas, centre)) << "no raycaster";
    canvasObject->AddComponent<GraphicRaycaster>();
    EXPECT_TRUE(GameBehaviour::IsPointerOverUIObject(canvas, centre));
    EXPECT_TRUE(GameBehaviour::IsPointerOverUIObject(canvas, centre + Vector2(99, 49)));
    EXPECT_FALSE(GameBehaviour::IsPointerOverUIObject(canvas, centre + Vector2(0, 60)));
    // The same point that hit before now misses, because a graphic that is no raycast target does
    // not count as UI under the pointer.
    button->GetComponent<Image>()->raycastTarget = false;
    EXPECT_FALSE(GameBehaviour::IsPointerOverUIObject(canvas, centre));
}

TEST_F(GameBehaviourTest, GetChildTransformSearchesTheWholeTreeDepthFirstAndLogsEachVisit) {
    // Root: A (A1 (A1a), A2), X (X1)
    Transform* root =
        Tree({{"Root", "A"}, {"A", "A1"}, {"A1", "A1a"}, {"A", "A2"}, {"Root", "X"}, {"X", "X1"}});
    LogCapture::Clear();
    Transform* x = GameBehaviour::GetChildTransform(root, "X");
    ASSERT_NE(x, nullptr) << "a later sibling of a subtree is still found";
    EXPECT_EQ(x->name(), "X");
    // A's whole subtree is visited before its sibling X. X1 is missing since the search ends at
    // the match, before going below X.
    EXPECT_EQ(LoggedNames(), (std::vector<std::string>{"A", "A1", "A1a", "A2", "X"}));

    LogCapture::Clear();
    EXPECT_EQ(GameBehaviour::GetChildTransform(root, "A1a")->name(), "A1a");
    // The search stops three levels down, and the callers above it must pass the match on without
    // trying A2 or X.
    EXPECT_EQ(LoggedNames(), (std::vector<std::string>{"A", "A1", "A1a"}));
    LogCapture::Clear();
    EXPECT_EQ(GameBehaviour::GetChildTransform(root, "Nobody"), nullptr);
    EXPECT_EQ(LoggedNames().size(), 6u) << "every descendant visited once";
    // The start object is not compared with the name, so looking for the root under itself gives
    // null.
    EXPECT_EQ(GameBehaviour::GetChildTransform(root, "Root"), nullptr) << "descendants only";
}

TEST_F(GameBehaviourTest, GetTransformCallsBackOncePerLevelWhereTheNameIsMet) {
    // Root: A (B (T), T), T, C (T)
    Transform* root = GameObject::Create("Root")->transform();
    auto add = [](Transform* parent, const std::string& name) {
        Transform* t = GameObject::Create(name)->transform();
        t->SetParent(parent);
        return t;
    };
    Transform* a = add(root, "A");
    Transform* b = add(a, "B");
    Transform* deepest = add(b, "T");
    Transform* inA = add(a, "T");
    Transform* top = add(root, "T");
    add(add(root, "C"), "T");  // after the root level's match: not visited

    std::vector<Transform*> found;
    LogCapture::Clear();
    // In contrast to GetChildTransform, a match ends only the level it is on. B's level ends at
    // its T, A's level then goes on to its own T, and the root's level ends at the third, before C
    // is entered.
    GameBehaviour::GetTransform(root, "T", [&](Transform* t) { found.push_back(t); });
    EXPECT_EQ(found, (std::vector<Transform*>{deepest, inA, top}));
    // This search writes no visit log.
    EXPECT_TRUE(LogCapture::Lines().empty());

    found.clear();
    // Without a match the callback is not run at all, so a caller gets no null to handle and must
    // notice by itself that nothing came.
    GameBehaviour::GetTransform(root, "Nobody", [&](Transform* t) { found.push_back(t); });
    EXPECT_TRUE(found.empty());
}

}  // namespace
