// A canvas placed by scene data: rect fields, a button whose onClick calls a registered method.
#include <gtest/gtest.h>

#include "UITestSupport.h"
#include "platform/Scene/TypeRegistry.h"
#include "platform/UI/Selectable.h"

namespace {

class ClickTarget : public Component {
public:
    int presses = 0;
    void Pressed() { ++presses; }
};
// Registered during static initialisation, before any test runs, so scene data can name the type
// and its method. Both strings must match the JSON below exactly.
const RegisterComponent<ClickTarget> targetType("UITestClickTarget", 0, [](auto& t) {
    t.Method("Pressed", &ClickTarget::Pressed);
});

class UISceneTest : public UITest {};

TEST_F(UISceneTest, SceneDataPlacesACanvasWithAWorkingButton) {
    UseTempAssets();
    WriteAsset("build.json", R"({"scenes": ["Assets/Scenes/Main.json"]})");
    // The onClick target is the object's id, "hub", not its name, "Hub". The reference resolution
    // is half of 1080 x 1920 on both axes, which gives a canvas scale of 2.
    WriteAsset("Scenes/Main.json", R"({"objects": [
        {"name": "Hub", "id": "hub", "components": [{"type": "UITestClickTarget"}]},
        {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
        {"name": "Canvas", "components": [
            {"type": "RectTransform"}, {"type": "Canvas", "sortingOrder": 2},
            {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize",
             "referenceResolution": [540, 960]},
            {"type": "GraphicRaycaster"}],
         "children": [
            {"name": "Play", "components": [
                {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
                 "pivot": [0, 0], "anchoredPosition": [20, 30], "sizeDelta": [100, 50]},
                {"type": "Image", "color": [1, 0, 0, 1]},
                {"type": "Button", "onClick": [
                    {"target": "hub", "component": "UITestClickTarget", "method": "Pressed"}]}]}]}]})");
    // Starts the engine again now that the build file and scene are in the temporary folder.
    Restart();
    ASSERT_TRUE(Engine::LoadFirstScene());
    // The cast also checks that the RectTransform from the data serves as the object's transform.
    auto* play = dynamic_cast<RectTransform*>(FindGameObject("Play")->transform());
    ASSERT_NE(play, nullptr);
    const Rect r = play->screenRect();  // scale 2: canvas units are two pixels
    EXPECT_FLOAT_EQ(r.x, 40);
    EXPECT_FLOAT_EQ(r.y, 60);
    EXPECT_FLOAT_EQ(r.width, 200);
    EXPECT_FLOAT_EQ(r.height, 100);

    Step();
    // The button covers x 40 to 240 and y 60 to 160, so this is its centre. The later tap at x 300
    // keeps the height and misses by 60 pixels.
    Tap({140, 110});
    EXPECT_EQ(FindGameObject("Hub")->GetComponent<ClickTarget>()->presses, 1);
    Tap({300, 110});
    EXPECT_EQ(FindGameObject("Hub")->GetComponent<ClickTarget>()->presses, 1) << "a miss";
}

}  // namespace
