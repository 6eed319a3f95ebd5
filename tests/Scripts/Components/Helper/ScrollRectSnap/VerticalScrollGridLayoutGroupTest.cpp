// The vertical grid: its set-up when made from scene data without a holder, left alone with one,
// and the jump that brings an item to the top.
#include <gtest/gtest.h>

#include "Components/Helper/ScrollRectSnap/VerticalScrollGridLayoutGroup.h"
#include "platform/UI/Layout.h"
#include "platform/UI/ScrollRect.h"
#include "platform/UI/UITestSupport.h"

namespace {

// Writes a small scene as JSON, restarts the engine and loads it, so that the grid is made from
// data and not by AddComponent. The two tests differ in whether that data already names a holder:
// without one the grid builds its own holder and scroll view, with one it adds nothing. Both read
// the result through the grid pointer that Load fills in.
class VerticalScrollGridLayoutGroupTest : public UITest {
protected:
    // gridFields is spliced in right after the component's type, so it must be empty or start with
    // a comma. gridChildren goes between the brackets of the child array, as zero or more objects
    // separated by commas.
    void Load(const std::string& gridFields, const std::string& gridChildren = "") {
        UseTempAssets();
        WriteAsset("build.json", R"({"scenes": ["Assets/Scenes/Main.json"]})");
        WriteAsset("Scenes/Main.json", R"({"objects": [
            {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
             "children": [{"name": "Grid", "id": "grid", "components": [
                 {"type": "RectTransform", "sizeDelta": [300, 300]},
                 {"type": "VerticalScrollGridLayoutGroup")" +
                                           gridFields + R"(}], "children": [)" + gridChildren +
                                           "]}]}]}");
        Restart();
        // A failed assertion here leaves only Load, not the test, and grid stays null; hence the
        // null check after each call.
        ASSERT_TRUE(Engine::LoadFirstScene());
        grid = FindGameObject("Grid")->GetComponent<VerticalScrollGridLayoutGroup>();
    }
    VerticalScrollGridLayoutGroup* grid = nullptr;
};

TEST_F(VerticalScrollGridLayoutGroupTest, MadeFromSceneDataWithoutAHolderItSetsItselfUp) {
    Load("");
    ASSERT_NE(grid, nullptr);
    auto* own = dynamic_cast<RectTransform*>(grid->transform());
    EXPECT_EQ(own->anchorMin(), Vector2(0, 0));
    EXPECT_EQ(own->anchorMax(), Vector2(1, 1));
    // With anchors at opposite corners, a zero sizeDelta means exactly the parent's size, so the
    // 300 x 300 from the data is gone.
    EXPECT_EQ(own->sizeDelta(), Vector2(0, 0));
    ASSERT_TRUE(grid->scrollPanel);
    GameObject* holder = grid->scrollPanel->gameObject();
    EXPECT_EQ(holder->name(), "PutItemsUnderThisObject");
    EXPECT_EQ(grid->putItemsUnderThisObject.TryGet(), holder);
    // A pivot on the top edge keeps the top in place when the fitter changes the height, so added
    // rows extend downwards.
    EXPECT_EQ(grid->scrollPanel->pivot(), Vector2(0.5f, 1));
    EXPECT_EQ(grid->scrollPanel->anchorMax(), Vector2(1, 1));
    ASSERT_NE(holder->GetComponent<ContentSizeFitter>(), nullptr);
    EXPECT_EQ(holder->GetComponent<ContentSizeFitter>()->verticalFit,
              ContentSizeFitter::FitMode::MinSize);
    ASSERT_NE(holder->GetComponent<GridLayoutGroup>(), nullptr);
    EXPECT_EQ(holder->GetComponent<GridLayoutGroup>()->childAlignment, TextAnchor::UpperCenter);
    auto* view = grid->GetComponent<ScrollRect>();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->horizontal);
    EXPECT_EQ(view->content.TryGet(), grid->scrollPanel.TryGet());
    EXPECT_EQ(grid->GetComponent<Image>()->color, Color(0, 0, 0, 0.3f));
}

TEST_F(VerticalScrollGridLayoutGroupTest, AGridWhoseDataNamesItsHolderKeepsItAndJumpsToItems) {
    // The paths begin with the object's id "grid", not its name "Grid".
    Load(R"(, "scrollPanel": "grid/Content", "putItemsUnderThisObject": "grid/Content")",
         R"({"name": "Content", "components": [{"type": "RectTransform"}], "children": [
               {"name": "A", "position": [0, -50, 0]}, {"name": "B", "position": [30, -250, 0]}]})");
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->scrollPanel->name(), "Content");
    EXPECT_EQ(grid->transform()->childCount(), 1) << "nothing made";
    EXPECT_EQ(grid->GetComponent<ScrollRect>(), nullptr) << "no set-up at all";
    Transform* content = grid->scrollPanel.TryGet();
    // An x that differs from both 0 and B's 30 shows that the jump leaves the holder's own x
    // alone.
    content->localPosition = {12, 0, 0};
    grid->MoveTo(content->Find("B")->gameObject());
    // B lies 250 below the holder's origin, so raising the holder by 250 brings it to the top.
    EXPECT_EQ(content->localPosition, Vector3(12, 250, 0));
}

}  // namespace
