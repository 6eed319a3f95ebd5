// The rope list's contact report: fed the kit solver's report of two crossing ropes, it lists the
// touching rope objects once each and names the rope another one touches.
#include <gtest/gtest.h>

#include <vector>

#include "Views/Ropes.h"
#include "platform/Core/SceneObjects.h"
#include "platform/Rope/Rope.h"
#include "platform/Rope/RopeSolver.h"
#include "support/EngineTest.h"

namespace {

constexpr float kFrame = 0.02f;

class RopesTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        UseTempAssets();
        WriteAsset("build.json", R"({"scenes": ["Assets/Scenes/Level.json"]})");
        // R1 and R2 cross at the origin; Far lies alone.
        WriteAsset("Scenes/Level.json", R"({"objects": [{"name": "Root", "components": [
            {"type": "RopeSolver"}, {"type": "RopeFixedUpdater"}, {"type": "Ropes"}],
          "children": [
            {"name": "R1", "components": [{"type": "Rope", "path": [[-1, 0.1, 0], [1, 0.1, 0]]}]},
            {"name": "R2", "components": [{"type": "Rope", "path": [[0, 0.1, -1], [0, 0.1, 1]]}]},
            {"name": "Far", "components": [{"type": "Rope",
                                            "path": [[5, 0.1, 5], [6, 0.1, 5]]}]}]}]})");
        Restart();
        ASSERT_TRUE(Engine::LoadFirstScene());
        ropes = FindGameObject("Root")->GetComponent<Ropes>();
        ASSERT_NE(ropes, nullptr);
        // Nothing in the game subscribes the list; a scene that wants it would, like this.
        ASSERT_TRUE(ropes->_solver);
        ropes->_solver->OnCollision.Add(this, [this](const RopeContactReport& r) {
            ++reports;
            contacts = r.contacts.size();
            ropes->Solver_OnParticleCollision(ropes->_solver.get(), r);
        });
    }
    void TearDown() override {
        if (ropes && ropes->_solver) ropes->_solver->OnCollision.Remove(this);
        EngineTest::TearDown();
    }
    Ropes* ropes = nullptr;
    int reports = 0;
    size_t contacts = 0;
};

TEST_F(RopesTest, ListsEachTouchingRopeOnceAndNamesTheOtherRope) {
    EXPECT_EQ(Ropes::instance.get(), ropes);
    Step(1, kFrame);
    ASSERT_EQ(reports, 1);
    ASSERT_GT(contacts, 1u) << "the crossing touches at several particles";
    EXPECT_EQ(ropes->collisionEvent.contacts.size(), contacts) << "a copy of the report is kept";

    GameObject* r1 = FindGameObject("R1");
    GameObject* r2 = FindGameObject("R2");
    // Each contact is listed by the particle of its first body: the rope registered first.
    ASSERT_EQ(ropes->collidedActors.size(), 1u) << "once, however many contacts";
    EXPECT_EQ(ropes->collidedActors[0].TryGet(), r1);
    EXPECT_EQ(ropes->IsCollidiningWithOtherRope(r2), r1);
    EXPECT_EQ(ropes->IsCollidiningWithOtherRope(FindGameObject("Far")), r1);
    EXPECT_EQ(ropes->IsCollidiningWithOtherRope(r1), nullptr) << "only its own particles listed";

    // Apart, the solver sends no report: the list keeps the last one it had.
    r2->SetActive(false);
    Step(1, kFrame);
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(ropes->collidedActors.size(), 1u);
}

TEST_F(RopesTest, AReportOfRopesGoneLeavesTheListEmpty) {
    Step(1, kFrame);
    ASSERT_EQ(reports, 1);
    const RopeContactReport last = ropes->collisionEvent;
    DestroyImmediate(FindGameObject("R1"));
    DestroyImmediate(FindGameObject("R2"));
    ropes->Solver_OnParticleCollision(nullptr, last);
    EXPECT_TRUE(ropes->collidedActors.empty());
    EXPECT_EQ(ropes->IsCollidiningWithOtherRope(FindGameObject("Far")), nullptr);
}

}  // namespace
