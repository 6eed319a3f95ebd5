// Sliced images: nine quads whose corners keep their size, sprite borders as data, and copies
// that keep the image type.
#include <gtest/gtest.h>

#include <set>

#include "UITestSupport.h"
#include "platform/Presentation/Texture.h"
#include "platform/Scene/Resources.h"

namespace {

class SlicedImageTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        // Has to come before any WriteAsset call, because it points assetsDir at a temporary
        // folder; otherwise the files would be written into the project's own assets.
        UseTempAssets();
        WriteAsset("Resources/Textures/Box.json", R"({"width": 128, "height": 64})");
        // Borders 32, 16, 32, 16 pixels at 200 pixels per unit: 16 and 8 canvas units.
        WriteAsset("Resources/Sprites/Box.json", R"({"texture": {"asset": "Textures/Box"},
            "pixelsPerUnit": 200, "border": [32, 16, 32, 16]})");
    }
    // Adds a new canvas on each call. The mesh can be read straight away, without stepping a
    // frame.
    Image* Sliced(Vector2 size) {
        RectTransform* rt = MakeRect(MakeCanvas("Canvas"), "Box", {0, 0}, size);
        auto* image = rt->GetComponent<Image>();
        image->sprite = Resources::Load<Sprite>("Sprites/Box");
        image->type = Image::Type::Sliced;
        return image;
    }
    // The distinct x (axis 0) or y (axis 1) of a mesh's positions or uvs.
    static std::set<float> Edges(const std::vector<UIVertex>& mesh, int axis, bool uv) {
        // A set compares floats exactly, so quads that share an edge must produce the identical
        // value for it or an extra entry appears.
        std::set<float> out;
        for (const UIVertex& v : mesh) out.insert(uv ? v.uv[axis] : v.position[axis]);
        return out;
    }
};

TEST_F(SlicedImageTest, CornersKeepTheirSizeAndTheMiddleStretches) {
    const auto mesh = Sliced({200, 100})->GetMesh();
    ASSERT_EQ(mesh.size(), 9u * 6u);
    // The borders are 16 units wide at left and right, so the inner edges are -100 + 16 and 100 -
    // 16. Vertically they are 8 units: 50 - 8 = 42.
    EXPECT_EQ(Edges(mesh, 0, false), (std::set<float>{-100, -84, 84, 100}));
    EXPECT_EQ(Edges(mesh, 1, false), (std::set<float>{-50, -42, 42, 50}));
    // The uvs come from texture pixels, not canvas units: 32 / 128 and 16 / 64 are both 0.25.
    EXPECT_EQ(Edges(mesh, 0, true), (std::set<float>{0, 0.25f, 0.75f, 1}));
    EXPECT_EQ(Edges(mesh, 1, true), (std::set<float>{0, 0.25f, 0.75f, 1}));
}

TEST_F(SlicedImageTest, ARectSmallerThanTwoBordersShrinksThemInProportion) {
    const auto mesh = Sliced({16, 100})->GetMesh();
    // Borders of 16 + 16 do not fit in 16 units, so both are halved to 8 and the inner edges meet
    // at 0. Two columns by three rows remain, hence six quads.
    EXPECT_EQ(Edges(mesh, 0, false), (std::set<float>{-8, 0, 8})) << "no middle column is left";
    EXPECT_EQ(mesh.size(), 6u * 6u);
}

TEST_F(SlicedImageTest, WithoutABorderItIsOneQuad) {
    WriteAsset("Resources/Sprites/Plain.json", R"({"texture": {"asset": "Textures/Box"}})");
    Image* image = Sliced({200, 100});
    // The type is still Sliced here; it is the sprite without a border that brings the mesh down
    // to a single quad.
    image->sprite = Resources::Load<Sprite>("Sprites/Plain");
    EXPECT_EQ(image->GetMesh().size(), 6u);
}

TEST_F(SlicedImageTest, BadBordersAreRefused) {
    // The first list has a negative border. In the second, the first and third values share the
    // horizontal axis, and 64 + 65 = 129 is one pixel more than the texture's 128.
    for (const char* border : {"[-1, 0, 0, 0]", "[64, 0, 65, 0]"}) {
        WriteAsset(
            "Resources/Sprites/Bad.json",
            std::string(R"({"texture": {"asset": "Textures/Box"}, "border": )") + border + "}");
        std::string error;
        EXPECT_EQ(Resources::TryLoad("Sprites/Bad", typeid(Sprite), &error), nullptr) << border;
        EXPECT_NE(error.find("border"), std::string::npos) << error;
    }
}

TEST_F(SlicedImageTest, SceneDataSetsTheTypeAndACopyKeepsIt) {
    WriteAsset("build.json", R"({"scenes": ["Assets/Scenes/Main.json"]})");
    WriteAsset("Scenes/Main.json", R"({"objects": [{"name": "Canvas", "components": [
        {"type": "RectTransform"}, {"type": "Canvas"}], "children": [
        {"name": "Box", "components": [{"type": "RectTransform", "sizeDelta": [200, 100]},
            {"type": "Image", "sprite": {"asset": "Sprites/Box"}, "imageType": "Sliced"}]}]}]})");
    // The engine was initialised before the build and scene files existed, so it is started again
    // on the same temporary folder.
    Restart();
    ASSERT_TRUE(Engine::LoadFirstScene());
    GameObject* box = FindGameObject("Box");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetComponent<Image>()->type, Image::Type::Sliced);
    GameObject* copy = Instantiate(box, box->transform()->parent());
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->GetComponent<Image>(), nullptr);
    EXPECT_EQ(copy->GetComponent<Image>()->type, Image::Type::Sliced);
}

}  // namespace
