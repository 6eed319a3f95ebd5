// The local navigation mesh: its box quantised to tenths of its size around the tracked object,
// built at enable and rebuilt from the enabled tags for as long as it lives, the registration
// removed when disabled.
#include <gtest/gtest.h>

#include <memory>

#include "Components/NavigationMesh/LocalNavMeshBuilder.h"
#include "Components/NavigationMesh/NavMeshSourceTag.h"
#include "platform/Navigation/NavMesh.h"
#include "platform/Navigation/detail/NavMeshJobs.h"
#include "platform/Presentation/Mesh.h"
#include "platform/Presentation/Renderer.h"
#include "support/EngineTest.h"

namespace {
using platform::detail::NavMeshJobs;

class LocalNavMeshBuilderTest : public EngineTest {
protected:
    void TearDown() override {
        NavMeshJobs::JoinAll();
        EngineTest::TearDown();
    }
    // A tagged box of `size` centred at `center`.
    NavMeshSourceTag* Tagged(Vector3 center, Vector3 size) {
        GameObject* object = GameObject::Create("Ground");
        object->transform()->localPosition = center;
        object->transform()->localScale = size;
        object->AddComponent<MeshFilter>()->setSharedMesh(box.get());
        return object->AddComponent<NavMeshSourceTag>();
    }
    LocalNavMeshBuilder* Builder(Transform* tracked) {
        GameObject* object = GameObject::Create("Nav Builder");
        object->SetActive(false);
        auto* builder = object->AddComponent<LocalNavMeshBuilder>();
        builder->m_Tracked = tracked;
        object->SetActive(true);
        return builder;
    }
    static bool PathIsStraight() {
        NavMeshPath path;
        return NavMesh::CalculatePath({-6, 0, 0}, {6, 0, 0}, NavMesh::AllAreas, path) &&
               path.status == NavMeshPathStatus::PathComplete && path.corners.size() == 2;
    }
    // Steps until the rebuild running now is swapped in (the builder has started the next one by
    // the time Step returns).
    void StepUntilRebuilt(LocalNavMeshBuilder& builder) {
        if (builder.m_Operation.isDone()) Step();  // the loop starts with the first frame
        const AsyncOperation running = builder.m_Operation;
        ASSERT_TRUE(StepWhileWorkerRuns([&running] { return running.isDone(); }));
    }
    std::unique_ptr<Mesh> box = Mesh::CreatePrimitive({PrimitiveType::Box, Vector3::one});
};

TEST_F(LocalNavMeshBuilderTest, TheBoxMovesInTenthsOfItsSize) {
    GameObject* player = GameObject::Create("Player");
    LocalNavMeshBuilder* builder = Builder(player->transform());
    struct Case {
        float x, centerX;
    } cases[] = {{7.9f, 0}, {8.1f, 8}, {-0.1f, -8}, {0, 0}, {-8, -8}};
    for (const Case& c : cases) {
        player->transform()->localPosition = {c.x, 0, 0};
        const Bounds bounds = builder->QuantizedBounds();
        EXPECT_EQ(bounds.center.x, c.centerX) << "tracked at x " << c.x;
        EXPECT_EQ(bounds.size(), Vector3(80, 20, 80));
    }
    EXPECT_EQ(LocalNavMeshBuilder::Quantize({5, 5, -5}, {2, 0, 2}), Vector3(4, 5, -6));
    EXPECT_EQ(LoggedCount("LocalNavMeshBuilder: cannot quantise"), 1);
    LocalNavMeshBuilder::Quantize({5, 5, -5}, {2, 0, 2});
    EXPECT_EQ(LoggedCount("LocalNavMeshBuilder: cannot quantise"), 1) << "logged once";
}

TEST_F(LocalNavMeshBuilderTest, BuildsAtEnableAndADisabledTagDropsOutOfTheNextBuild) {
    Tagged({0, -0.1f, 0}, {20, 0.2f, 20});
    NavMeshSourceTag* wall = Tagged({0, 1.5f, 0}, {0.6f, 3, 12});
    GameObject* player = GameObject::Create("Player");
    LocalNavMeshBuilder* builder = Builder(player->transform());
    // Built at once when enabled, before any frame.
    EXPECT_EQ(builder->m_Sources.size(), 2u);
    EXPECT_TRUE(builder->m_Instance.valid());
    EXPECT_FALSE(PathIsStraight()) << "the wall stands in the way";

    wall->setEnabled(false);
    StepUntilRebuilt(*builder);  // the rebuild that started with the first frame
    StepUntilRebuilt(*builder);  // the next one, started after the tag left
    EXPECT_EQ(builder->m_Sources.size(), 1u);
    EXPECT_TRUE(PathIsStraight());

    builder->setEnabled(false);
    EXPECT_FALSE(builder->m_Instance.valid());
    EXPECT_EQ(NavMesh::registrationCount(), 0);
    NavMeshPath path;
    EXPECT_FALSE(NavMesh::CalculatePath({-6, 0, 0}, {6, 0, 0}, NavMesh::AllAreas, path));
}

TEST_F(LocalNavMeshBuilderTest, TheMeshFollowsTheTrackedObject) {
    Tagged({0, -0.1f, 0}, {400, 0.2f, 20});
    GameObject* player = GameObject::Create("Player");
    LocalNavMeshBuilder* builder = Builder(player->transform());
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::SamplePosition({120, 0, 0}, hit, 1, NavMesh::AllAreas));
    player->transform()->localPosition = {120, 0, 0};
    StepUntilRebuilt(*builder);
    StepUntilRebuilt(*builder);
    EXPECT_TRUE(NavMesh::SamplePosition({120, 0, 0}, hit, 1, NavMesh::AllAreas));
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, 1, NavMesh::AllAreas));
}

TEST_F(LocalNavMeshBuilderTest, ABoxWithoutSizeBuildsNothingAndSaysSoOnce) {
    Tagged({0, -0.1f, 0}, {20, 0.2f, 20});
    GameObject* object = GameObject::Create("Nav Builder");
    object->SetActive(false);
    object->AddComponent<LocalNavMeshBuilder>()->m_Size = {80, 0, 80};
    object->SetActive(true);
    Step(5);
    EXPECT_EQ(LoggedCount("LocalNavMeshBuilder: the box size"), 1);
    EXPECT_EQ(NavMeshJobs::pending(), 0);
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, 1, NavMesh::AllAreas));
}
}  // namespace
