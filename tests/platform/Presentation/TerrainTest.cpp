// Terrains: heights sampled between grid samples on the drawn triangles, from the terrain's
// corner, and terrain data read from scenes.
#include <gtest/gtest.h>

#include "platform/Core/SceneObjects.h"
#include "platform/Presentation/Terrain.h"
#include "platform/Runtime/Engine.h"
#include "platform/Scene/Instantiate.h"
#include "support/EngineTest.h"

namespace {

class TerrainTest : public EngineTest {
protected:
    // A 3 x 3 grid over 20 x 20 units, 10 high, its corner at (100, 5, 100).
    Terrain* MakeTerrain() {
        auto* go = GameObject::Create("Ground");
        go->transform()->SetPosition({100, 5, 100});
        auto* terrain = go->AddComponent<Terrain>();
        auto data = std::make_unique<TerrainData>();
        data->setHeightmapResolution(3);
        data->setSize({20, 10, 20});
        // Rows by z; the middle sample is the peak.
        data->SetHeights(0, 0, {{0, 0, 0}, {0, 1, 0.5f}, {0, 0, 0}});
        terrain->setOwnTerrainData(std::move(data));
        return terrain;
    }
};

TEST_F(TerrainTest, SamplesHeightsFromTheCornerOnTheCellTriangles) {
    Terrain* t = MakeTerrain();
    struct Case {
        Vector3 at;
        float height;
    };
    const Case cases[] = {
        {{110, 0, 110}, 10},          // on the peak sample; the point's own height does not matter
        {{120, 50, 110}, 5},          // on the sample of 0.5 at the +x edge
        {{105, 0, 105}, 5},           // halfway along the diagonal from the corner to the peak
        {{107.5f, 0, 102.5f}, 2.5f},  // below the diagonal: the triangle (0,0)-(1,0)-(1,1)
        {{102.5f, 0, 107.5f}, 2.5f},  // above it: (0,0)-(0,1)-(1,1)
        {{115, 0, 110}, 7.5f},        // between the peak and the 0.5 sample
        {{90, 0, 110}, 0},            // outside: the nearest edge
        {{110, 0, 200}, 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(t->SampleHeight(c.at), c.height, 1e-4f) << c.at.ToString();
}

TEST_F(TerrainTest, ReadsItsDataFromTheSceneAndCopiesIt) {
    UseTempAssets();
    WriteAsset("build.json", R"({"scenes": ["Assets/Scenes/Main.json"]})");
    WriteAsset("Scenes/Main.json", R"({"objects": [
        {"name": "Ground", "components": [{"type": "Terrain", "terrainData":
            {"resolution": 2, "size": [10, 4, 10], "heights": [0, 1, 0.5, 2]}}]}]})");
    Restart();
    ASSERT_TRUE(Engine::LoadFirstScene());
    auto* t = FindGameObject("Ground")->GetComponent<Terrain>();
    ASSERT_NE(t->terrainData(), nullptr);
    EXPECT_FLOAT_EQ(t->SampleHeight({10, 0, 0}), 4);   // row z 0, column x 1
    EXPECT_FLOAT_EQ(t->SampleHeight({0, 0, 10}), 2);   // row z 1, column x 0
    EXPECT_FLOAT_EQ(t->SampleHeight({10, 0, 10}), 4);  // 2 is clamped to 1
    Terrain* copy = Instantiate(t->gameObject())->GetComponent<Terrain>();
    ASSERT_NE(copy->terrainData(), nullptr);
    EXPECT_NE(copy->terrainData(), t->terrainData());
    EXPECT_FLOAT_EQ(copy->SampleHeight({10, 0, 0}), 4);
}

TEST_F(TerrainTest, RefusesHeightsThatDoNotFillTheGrid) {
    UseTempAssets();
    WriteAsset("build.json", R"({"scenes": ["Assets/Scenes/Main.json"]})");
    WriteAsset("Scenes/Main.json", R"({"objects": [
        {"name": "Ground", "components": [{"type": "Terrain", "terrainData":
            {"resolution": 3, "heights": [0, 1]}}]}]})");
    Restart();
    EXPECT_FALSE(Engine::LoadFirstScene());
    EXPECT_TRUE(Logged("expected 9 heights, got 2"));
}

}  // namespace
