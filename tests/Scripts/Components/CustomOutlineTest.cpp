// The outline effect's vertex stream: eight shifted copies in the effect colour under the
// graphic, in their fixed order; the glint's vertex positions, negative sums included; a zero
// size; a switched-off effect; and the effect placed from scene data.
#include <gtest/gtest.h>

#include <limits>
#include <set>

#include "Components/CustomOutline.h"
#include "platform/UI/UITestSupport.h"

namespace {

// A half-transparent two-letter label with an outline on it; `plain` keeps its mesh without the
// effect, as the base for comparing the outlined one.
class CustomOutlineTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        RectTransform* canvas = MakeCanvas("Canvas");
        RectTransform* rt = MakeRect(canvas, "Title", {}, {40, 20}, false);
        text = rt->gameObject()->AddComponent<Text>();
        text->text = "AB";
        text->fontSize = 20;
        text->color = Color(1, 1, 1, 0.5f);
        outline = rt->gameObject()->AddComponent<CustomOutline>();
        outline->effectColor = Color(0.2f, 0.1f, 0, 0.8f);
        // Taken last, when text, size and colour are set, since the tests compare the outlined
        // mesh with it vertex by vertex.
        plain = PlainMesh();
    }
    std::vector<UIVertex> PlainMesh() {
        // Switches the effect off just for this one mesh and on again, so the tests start with an
        // active outline.
        outline->setEnabled(false);
        auto mesh = text->GetMesh();
        outline->setEnabled(true);
        return mesh;
    }
    // The vertex positions (0..5) of the graphic's own copy that carry the glint colour.
    std::set<int> Glinted(int vertex, int width) {
        // These settings stay on the outline after the return, so a later GetMesh in the same test
        // still has the glint.
        outline->glintEffect = true;
        outline->glintVertex = vertex;
        outline->glintWidth = width;
        outline->glintColor = Color(1, 0.9f, 0.2f, 1);
        const auto mesh = text->GetMesh();
        std::set<int> positions;
        // The graphic's own copy comes ninth, after 8 x plain.size() outline vertices. i % 6 is
        // the place within a quad, and the set merges the same place in both quads. The colour is
        // compared after a pass through Color32, since 0.9 x 255 = 229.5 does not survive 8 bits
        // exactly.
        for (size_t i = 0; i < plain.size(); ++i)
            if (mesh[8 * plain.size() + i].color ==
                static_cast<Color>(Color32(outline->glintColor)))
                positions.insert(static_cast<int>(i % 6));
        return positions;
    }

    Text* text = nullptr;
    CustomOutline* outline = nullptr;
    std::vector<UIVertex> plain;
};

TEST_F(CustomOutlineTest, EightShiftedCopiesInTheEffectColourThenTheGraphicOnTop) {
    ASSERT_EQ(plain.size(), 12u) << "two character quads";
    outline->m_size = 2;
    const auto mesh = text->GetMesh();
    // Eight copies and the graphic: 9 x 12 = 108 vertices.
    ASSERT_EQ(mesh.size(), 9 * plain.size());
    // For a size of 2 the diagonal copies move 2 along both axes, about 2.83 away, and the
    // straight ones move 3. The order counts, because each copy is looked up by its place in the
    // stream.
    const Vector2 offsets[8] = {{2, 2}, {2, -2}, {-2, 2}, {-2, -2},
                                {0, 3}, {3, 0},  {-3, 0}, {0, -3}};
    for (size_t copy = 0; copy < 8; ++copy) {
        for (size_t i = 0; i < plain.size(); ++i) {
            const UIVertex& v = mesh[copy * plain.size() + i];
            EXPECT_EQ(v.position, plain[i].position + Vector3(offsets[copy].x, offsets[copy].y, 0))
                << "copy " << copy << " vertex " << i;
            // 0.8 x 0.5 = 0.4: a faded label gets an equally faded outline.
            EXPECT_EQ(v.color, Color(0.2f, 0.1f, 0, 0.8f * 0.5f)) << "effect alpha x vertex alpha";
            EXPECT_EQ(v.uv, plain[i].uv);
        }
    }
    for (size_t i = 0; i < plain.size(); ++i) {
        EXPECT_EQ(mesh[8 * plain.size() + i].position, plain[i].position);
        EXPECT_EQ(mesh[8 * plain.size() + i].color, plain[i].color) << "no glint: own colours";
    }

    outline->useGraphicAlpha = false;
    // Now the effect's own 0.8 is used, whatever the alpha of the text.
    EXPECT_EQ(text->GetMesh()[0].color.a, 0.8f);
}

TEST_F(CustomOutlineTest, ASizeOfZeroPutsEveryCopyUnderTheGraphic) {
    outline->m_size = 0;
    const auto mesh = text->GetMesh();
    // The modulo maps each vertex of the nine copies back to its original in the plain mesh.
    for (size_t i = 0; i < mesh.size(); ++i)
        EXPECT_EQ(mesh[i].position, plain[i % plain.size()].position) << i;
}

TEST_F(CustomOutlineTest, TheGlintColoursTheChosenVertexPositionsOfEveryQuad) {
    // The positions are those reached from vertex - width to vertex + width: a negative sum counts
    // as 0 and a sum past 5 wraps. For 5 and 2 the sums 3 to 7 give 3, 4, 5, 0, 1; for -3 and 1
    // the sums -4 to -2 all give 0. A negative width reaches nothing.
    struct Case {
        int vertex, width;
        std::set<int> positions;
    };
    // The largest int as a width, and its negative as a vertex, check that extreme settings still
    // give an answer.
    const int most = std::numeric_limits<int>::max();
    for (const Case& c :
         {Case{0, 0, {0}}, Case{0, 1, {0, 1}}, Case{2, 1, {1, 2, 3}}, Case{5, 1, {0, 4, 5}},
          Case{0, 2, {0, 1, 2}}, Case{5, 2, {0, 1, 3, 4, 5}}, Case{-3, 1, {0}}, Case{3, -1, {}},
          Case{3, 10, {0, 1, 2, 3, 4, 5}}, Case{0, most, {0, 1, 2, 3, 4, 5}}, Case{-most, 0, {0}}})
        EXPECT_EQ(Glinted(c.vertex, c.width), c.positions) << c.vertex << " +- " << c.width;

    // Called for the settings it leaves behind; its result is not needed here.
    Glinted(0, 1);
    const auto mesh = text->GetMesh();
    // Six vertices make a quad, so + 6 is the first vertex of the second character.
    EXPECT_EQ(mesh[8 * plain.size() + 6].color, static_cast<Color>(Color32(outline->glintColor)))
        << "the second character too";
    // The same vertex in the first outline copy. Its alpha is the full 0.8 and not 0.4, because
    // the glint, with alpha 1, has already replaced the text's half-transparent colour when the
    // copies are made.
    EXPECT_EQ(mesh[6].color, Color(0.2f, 0.1f, 0, 0.8f)) << "the outline hides the glint";
}

TEST_F(CustomOutlineTest, ASwitchedOffEffectLeavesTheMeshAlone) {
    outline->setEnabled(false);
    EXPECT_EQ(text->GetMesh().size(), plain.size());
    std::vector<UIVertex> mesh = plain;
    // GetMesh may skip a disabled effect by itself, so ModifyMesh is also called directly to show
    // that it checks its own state.
    outline->ModifyMesh(mesh);
    EXPECT_EQ(mesh.size(), plain.size()) << "even when called directly";
    outline->setEnabled(true);
    // The second way to be off: the component is enabled, but its object is inactive.
    text->gameObject()->SetActive(false);
    mesh = plain;
    outline->ModifyMesh(mesh);
    EXPECT_EQ(mesh.size(), plain.size());
}

// Has no label of its own, since the objects come from the scene data.
class CustomOutlineSceneTest : public UITest {};

TEST_F(CustomOutlineSceneTest, SceneDataPlacesTheEffectWithTheShadowsFields) {
    UseTempAssets();
    WriteAsset("build.json", R"({"scenes": ["Assets/Scenes/Main.json"]})");
    WriteAsset("Scenes/Main.json", R"({"objects": [
        {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
         "children": [{"name": "Title", "components": [{"type": "RectTransform"},
             {"type": "Text", "text": "QUORVANE"},
             {"type": "CustomOutline", "m_size": 4, "effectColor": [0.1, 0.2, 0.3, 1],
              "useGraphicAlpha": false, "glintEffect": true, "glintVertex": 1, "glintWidth": 1,
              "glintColor": [1, 1, 0.5, 1]}]}]}]})");
    // Follows the writing of the assets, so the engine starts with this scene as its first.
    Restart();
    ASSERT_TRUE(Engine::LoadFirstScene());
    auto* outline = FindGameObject("Title")->GetComponent<CustomOutline>();
    ASSERT_NE(outline, nullptr);
    // The values differ from those set in the other tests, and each is read back to show that the
    // field name in the data reaches its member.
    EXPECT_EQ(outline->m_size, 4);
    EXPECT_EQ(outline->effectColor, Color(0.1f, 0.2f, 0.3f, 1));
    EXPECT_FALSE(outline->useGraphicAlpha);
    EXPECT_TRUE(outline->glintEffect);
    EXPECT_EQ(outline->glintVertex, 1);
    EXPECT_EQ(outline->glintWidth, 1);
    EXPECT_EQ(outline->glintColor, Color(1, 1, 0.5f, 1));
    // A lookup by the base type has to find the same component, so code that asks for a shadow
    // also gets the outline.
    EXPECT_EQ(FindGameObject("Title")->GetComponent<Shadow>(), outline) << "it is a shadow effect";
}

}  // namespace
