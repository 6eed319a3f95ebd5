// Scenes place the navigation pieces as data: a combined mesh, tagged ground and a builder that
// tracks a player, so the player finds a path as soon as the scene has loaded.
#include <gtest/gtest.h>

#include "Components/Helper/MeshCombine.h"
#include "Components/Helper/TouchFinger.h"
#include "Components/NavigationMesh/LocalNavMeshBuilder.h"
#include "Components/NavigationMesh/NavMeshSourceTag.h"
#include "platform/Navigation/NavMesh.h"
#include "platform/Navigation/detail/NavMeshJobs.h"
#include "platform/Presentation/Mesh.h"
#include "platform/Presentation/Renderer.h"
#include "support/EngineTest.h"

namespace {
// Writes a scene as JSON, loads it as the first scene and checks that the navigation parts work
// together without setup in code. The children's boxes are combined into one mesh on the tagged
// parent, the builder collects that mesh around the player, and a path query then shows the
// result. Mesh building runs on worker threads, so the path is polled for.
class NavigationSceneDataTest : public EngineTest {
protected:
    void TearDown() override {
        // The builder keeps starting rebuilds, so one may still be running when the test ends. It
        // has to be joined before the base class tears the engine down.
        platform::detail::NavMeshJobs::JoinAll();
        EngineTest::TearDown();
    }
};

TEST_F(NavigationSceneDataTest, ACombinedTaggedGroundIsWalkedOnAroundTheTrackedPlayer) {
    UseTempAssets();
    WriteAsset("build.json", R"({"scenes": ["Assets/Scenes/Main.json"]})");
    // The two boxes span x 80 to 100 and 100 to 120, meeting under the player with their tops at y
    // 0. m_Tracked names the player's id, not its name.
    WriteAsset("Scenes/Main.json", R"({"objects": [
        {"name": "Player", "id": "player", "position": [100, 1, 0],
         "components": [{"type": "PlayerSlideMovement"}, {"type": "RagdollCloner"},
                        {"type": "TouchFinger"}]},
        {"name": "Ground", "components": [{"type": "MeshCombine"}, {"type": "NavMeshSourceTag"}],
         "children": [
            {"name": "West", "position": [90, -0.1, 0], "components": [
                {"type": "MeshFilter", "mesh": {"type": "Box", "size": [20, 0.2, 20]}}]},
            {"name": "East", "position": [110, -0.1, 0], "components": [
                {"type": "MeshFilter", "mesh": {"type": "Box", "size": [20, 0.2, 20]}}]}]},
        {"name": "Nav", "components": [{"type": "LocalNavMeshBuilder", "m_Tracked": "player",
                                        "m_Size": [40, 10, 40]}]}]})");
    Restart();
    ASSERT_TRUE(Engine::LoadFirstScene());
    auto* builder = FindGameObject("Nav")->GetComponent<LocalNavMeshBuilder>();
    EXPECT_EQ(builder->m_Size, Vector3(40, 10, 40));
    EXPECT_EQ(builder->m_Tracked.TryGet(), FindGameObject("Player")->transform());
    // 100 is 25 steps of 4 and 1 is one step of 1, so rounding down leaves the player's position
    // unchanged.
    EXPECT_EQ(builder->QuantizedBounds().center, Vector3(100, 1, 0));  // steps of 4, 1, 4
    EXPECT_NE(FindGameObject("Player")->GetComponent<TouchFinger>(), nullptr);

    // The ground is combined in its Start; the builder's rebuild that follows finds its mesh.
    auto walkable = [] {
        NavMeshPath path;
        // The ends lie on different boxes, so a complete path needs both of them in the mesh,
        // joined at x 100.
        return NavMesh::CalculatePath({85, 0, 0}, {115, 0, 5}, NavMesh::AllAreas, path) &&
               path.status == NavMeshPathStatus::PathComplete;
    };
    EXPECT_TRUE(StepWhileWorkerRuns(walkable));
    EXPECT_TRUE(Logged("Total mesh found 2"));
    GameObject* ground = FindGameObject("Ground");
    ASSERT_NE(ground->transform()->Find("West"), nullptr);
    // The combined children stay in the hierarchy but are switched off.
    EXPECT_FALSE(ground->transform()->Find("West")->gameObject()->activeSelf());
    EXPECT_EQ(ground->GetComponent<MeshFilter>()->sharedMesh()->bounds().center,
              Vector3(100, -0.1f, 0));
}
}  // namespace
