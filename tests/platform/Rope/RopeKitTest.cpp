// The rope kit's components driven through the engine from scene data: a level root with a solver
// and updater, pins, and a rope held by attachments.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/Core/SceneObjects.h"
#include "platform/Core/Transform.h"
#include "platform/Rope/ParticleAttachment.h"
#include "platform/Rope/Rope.h"
#include "platform/Rope/RopeCursor.h"
#include "platform/Rope/RopeFixedUpdater.h"
#include "platform/Rope/RopeSolver.h"
#include "platform/Runtime/Engine.h"
#include "support/EngineTest.h"

namespace {

constexpr float kFrame = 0.02f;  // one fixed step per frame

// Pins 2 m apart on the ground; the rope's first end is held statically, the second dynamically.
const char* const kLevel = R"({"objects": [
  {"name": "LevelRoot", "components": [
     {"type": "RopeSolver"}, {"type": "RopeFixedUpdater", "substeps": 3}],
   "children": [
     {"name": "PinA", "id": "pinA", "position": [-1, 0, 0]},
     {"name": "PinB", "id": "pinB", "position": [1, 0, 0]},
     {"name": "RopeView", "position": [0, 0, 0.5], "components": [
        {"type": "ParticleAttachment", "target": "pinA", "particleGroup": "start",
         "attachmentType": "Static"},
        {"type": "ParticleAttachment", "target": "pinB", "particleGroup": 1,
         "attachmentType": "Dynamic"}],
      "children": [
        {"name": "Rope", "position": [0, 0, -0.5], "components": [
           {"type": "Rope", "path": [[-1, 0.05, 0], [0, 0.05, 0.3], [1, 0.05, 0]],
            "spacing": 0.1, "particleRadius": 0.05},
           {"type": "RopeCursor"}]}]}]}]})";

// Tests share one pattern: load a scene, move or switch objects, step with kFrame, then read the
// rope back. The helpers look objects up by name in the loaded scene, so a test with its own scene
// must use the names a helper expects, such as "RopeView" for Attachments().
class RopeKitTest : public EngineTest {
protected:
    // Both files are written before Restart, so the fresh engine finds build.json and the level it
    // names. A fatal gtest assertion needs a function returning void, and on failure it leaves
    // this helper rather than the calling test.
    void Load(const std::string& scene) {
        UseTempAssets();
        WriteAsset("build.json", R"({"scenes": ["Assets/Scenes/Level.json"]})");
        WriteAsset("Scenes/Level.json", scene);
        Restart();
        ASSERT_TRUE(Engine::LoadFirstScene());
    }
    // Null when the object or its Rope is missing, so a test can assert on the result before using
    // it. The name defaults to the object in kLevel; scenes with several ropes pass their own.
    static Rope* TheRope(const char* object = "Rope") {
        GameObject* g = FindGameObject(object);
        return g ? g->GetComponent<Rope>() : nullptr;
    }
    // The lookup is dereferenced unchecked, so the name must belong to an object that the loaded
    // scene holds.
    static Transform* Pin(const char* object) { return FindGameObject(object)->transform(); }
    // Tests pick from this by position: in kLevel, 0 is the static hold on PinA and 1 the dynamic
    // hold on PinB, in the order of the scene data.
    static std::vector<ParticleAttachment*> Attachments() {
        return FindGameObject("RopeView")->GetComponents<ParticleAttachment>();
    }
    // Entry i is the rope's i-th particle. GetParticlePosition takes a solver index, unlike
    // ParticlePosition, which counts along the rope, hence the walk over solverIndices. Particles
    // switched off by a cursor are included, so the size stays the same when the rope is
    // shortened.
    static std::vector<Vector3> Positions(const Rope& rope) {
        std::vector<Vector3> out;
        for (int s : rope.solverIndices()) out.push_back(rope.GetParticlePosition(s));
        return out;
    }
    // Pin B moves up to height 1 and sideways, one step per frame, then holds still.
    void DragPinB(int frames, Vector3 to) {
        // Read once, before the loop: taking the current position each time would turn the even
        // drag into one that changes speed.
        const Vector3 from = Pin("PinB")->position();
        for (int f = 1; f <= frames; ++f) {
            // The pin is placed before the step, so that step already works with the new target.
            // With 60 frames the first one covers 1/60 of the way, and the last has a fraction of
            // exactly 1, which ends the drag on the given point.
            Pin("PinB")->SetPosition(Vector3::Lerp(from, to, static_cast<float>(f) / frames));
            Step(1, kFrame);
        }
    }
};

// Two stages: what must hold straight after loading, before any step has run, and where the
// particles lie after 150 steps, which is 3 seconds.
TEST_F(RopeKitTest, RopeKitLevelRopeLiesOnTheGroundBetweenItsPins) {
    Load(kLevel);
    Rope* rope = TheRope();
    ASSERT_TRUE(rope && rope->isCreated()) << "particles exist from the rope's OnEnable on";
    const std::vector<int> indices = rope->solverIndices();
    EXPECT_EQ(rope->particleCount(), static_cast<int>(indices.size()));
    EXPECT_EQ(rope->activeParticleCount(), rope->particleCount());
    // A set drops repeats, so equal sizes prove that no two particles share a solver index.
    EXPECT_EQ(std::set<int>(indices.begin(), indices.end()).size(), indices.size());
    EXPECT_EQ(rope->SolverIndex(3), indices[3]);
    // Each half of the path runs 1 m along x and 0.3 m along z, so it measures sqrt(1.09), about
    // 1.044 m, and the whole about 2.088 m.
    const float authored = 2.0f * std::sqrt(1.0f + 0.09f);
    EXPECT_NEAR(rope->restLength(), authored, 1e-4f);
    // 2.088 / 0.1 gives 20.88, rounded to 21 segments and so 22 particles. The real spacing is
    // then about 0.0994 m, a little under the authored 0.1, which keeps both path ends on a
    // particle.
    EXPECT_EQ(rope->particleCount(), static_cast<int>(std::lround(authored / 0.1f)) + 1);
    EXPECT_TRUE(rope->hasAuthoredShape());
    ASSERT_EQ(rope->path().points.size(), 3u);
    EXPECT_EQ(rope->path().points[1], Vector3(0, 0.05f, 0.3f)) << "the path stays in local space";
    // The scene lists no groups, so these two are the default ones. The level's attachments use
    // both ways of naming them: "start" by name and the end by its index 1.
    EXPECT_EQ(rope->groupCount(), 2);
    EXPECT_EQ(rope->GroupIndex("end"), 1);

    Step(150, kFrame);
    EXPECT_EQ(FindGameObject("LevelRoot")->GetComponent<RopeSolver>()->stepCount(), 150);
    const std::vector<Vector3> p = Positions(*rope);
    // Compared exactly, because a static hold puts the particle on its target. PinA is at height
    // 0, below the 0.05 at which the free particles rest, so the hold also wins over the ground.
    EXPECT_EQ(p.front(), Pin("PinA")->position()) << "a static end sits on its pin";
    const Vector3 offB = p.back() - Pin("PinB")->position();
    EXPECT_LT(std::hypot(offB.x, offB.z), 0.01f) << "a dynamic end is pulled to its pin...";
    EXPECT_NEAR(p.back().y, 0.05f, 1e-3f) << "...but the ground still holds it up";
    // Both ends are left out, since their attachments decide where they are. Writing i + 1 < size
    // instead of i < size - 1 avoids unsigned wrap-around if the list were empty.
    for (std::size_t i = 1; i + 1 < p.size(); ++i) {
        EXPECT_NEAR(p[i].y, 0.05f, 0.01f) << "particle " << i << " rests on the ground";
        EXPECT_GE(p[i].x, -1.01f);
        EXPECT_LE(p[i].x, 1.01f);
    }
    // Particle 11 of 22 starts about 0.05 m past the bend, at z near 0.286. A rope pulled straight
    // between the pins would have it near 0.
    EXPECT_GT(p[p.size() / 2].z, 0.2f) << "friction keeps the authored bend";
}

TEST_F(RopeKitTest, RopeKitLevelDraggedPinPullsTheRopeAlong) {
    Load(kLevel);
    Rope* rope = TheRope();
    Step(50, kFrame);
    // Taken after 50 steps of settling, so the later comparison measures the drag and not the
    // first movements after loading.
    const Vector3 middleBefore = Positions(*rope)[rope->particleCount() / 2];
    // PinB ends at (2, 1, -2), about 3.74 m from PinA, while the rope is about 2.09 m long at
    // rest. It has no slack left by then, so the middle has to follow.
    DragPinB(60, {2.0f, 1.0f, -2.0f});
    const std::vector<Vector3> p = Positions(*rope);
    EXPECT_LT((p.back() - Pin("PinB")->position()).magnitude(), 0.05f);
    EXPECT_NEAR(p.back().y, 1.0f, 0.05f) << "the held end is lifted with the pin";
    EXPECT_LT(p[p.size() / 2].z, middleBefore.z - 0.3f) << "the middle follows the pull";
    EXPECT_EQ(p.front(), Pin("PinA")->position());
}

// Both pins jump to height 1 in the first frame and then slide apart evenly, from 1 m to 4 m on
// each side of the centre.
TEST_F(RopeKitTest, RopeKitLevelPinsPulledFarApartStretchTheRope) {
    Load(kLevel);
    Rope* rope = TheRope();
    Step(20, kFrame);
    for (int f = 1; f <= 40; ++f) {
        const float x = 1.0f + 3.0f * static_cast<float>(f) / 40.0f;
        Pin("PinA")->SetPosition({-x, 1.0f, 0.0f});
        Pin("PinB")->SetPosition({x, 1.0f, 0.0f});
        Step(1, kFrame);
    }
    Step(30, kFrame);
    // The pins finish 8 m apart on a rope of about 2.09 m, a ratio near 3.8. The bound of 2.5
    // leaves room for the dynamic end, which may stay short of its pin.
    const float strain = rope->CalculateLength() / rope->restLength();
    EXPECT_GT(strain, 2.5f);
    // Strain this large is where a constraint solver could blow up, and a single infinite or NaN
    // coordinate would spread to its neighbours.
    for (const Vector3& q : Positions(*rope)) {
        ASSERT_TRUE(std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z));
    }
}

TEST_F(RopeKitTest, RopeKitLevelCursorShrinksTheRopeToNothingAndBack) {
    Load(kLevel);
    Rope* rope = TheRope();
    RopeCursor* cursor = FindGameObject("Rope")->GetComponent<RopeCursor>();
    Step(10, kFrame);
    const float full = rope->restLength();
    float previous = full;
    for (int f = 1; f <= 15; ++f) {
        // The first request is about 1.87 m, already under the full 2.09 m, and each later one is
        // shorter still, so the rest length can't grow in this loop. At f = 15 the fraction is
        // exactly 1 and the request exactly 0, which allows the exact comparisons below.
        ASSERT_TRUE(cursor->ChangeLength(2.0f * (1.0f - static_cast<float>(f) / 15.0f)));
        Step(1, kFrame);
        EXPECT_LE(rope->restLength(), previous);
        previous = rope->restLength();
    }
    // A rope of no length still keeps its first particle active; it has no segment left, so both
    // lengths are 0.
    EXPECT_EQ(rope->activeParticleCount(), 1);
    EXPECT_EQ(rope->restLength(), 0.0f);
    EXPECT_EQ(rope->CalculateLength(), 0.0f);
    EXPECT_EQ(rope->particleCount(), static_cast<int>(rope->solverIndices().size()))
        << "switched-off particles keep their solver indices";

    ASSERT_TRUE(cursor->ChangeLength(100.0f));
    Step(1, kFrame);
    EXPECT_EQ(rope->activeParticleCount(), rope->particleCount());
    EXPECT_FLOAT_EQ(rope->restLength(), full) << "a longer length is clamped to the full rope";
}

// Each run reloads the scene through Load, so state surviving the restart, or an order that
// depends on memory addresses, would show up as a difference between the two.
TEST_F(RopeKitTest, RopeKitLevelSameFramesGiveTheSamePositions) {
    std::vector<std::vector<Vector3>> runs;
    for (int run = 0; run < 2; ++run) {
        Load(kLevel);
        Step(20, kFrame);
        DragPinB(40, {1.5f, 1.0f, 1.5f});
        // The length change is part of the sequence so that switching particles off is compared
        // too, not just plain stepping.
        TheRope()->GetComponent<RopeCursor>()->ChangeLength(1.0f);
        Step(20, kFrame);
        runs.push_back(Positions(*TheRope()));
    }
    ASSERT_EQ(runs[0].size(), runs[1].size());
    for (std::size_t i = 0; i < runs[0].size(); ++i) {
        EXPECT_EQ(runs[0][i], runs[1][i]) << "particle " << i;  // exact, not near
    }
}

TEST_F(RopeKitTest, RopeKitAttachmentTypeChangesAtRunTime) {
    Load(kLevel);
    Rope* rope = TheRope();
    // Index 1 is the dynamic hold on PinB, at the rope's last particle.
    ParticleAttachment* end = Attachments()[1];
    Step(5, kFrame);
    ASSERT_TRUE(end->isApplied());
    // The pin moves and the type changes before the same step. That one step must pick up both,
    // since the particle is then expected exactly on the pin, which a dynamic pull would not give.
    Pin("PinB")->SetPosition({1.5f, 1.0f, 0.0f});
    end->attachmentType = AttachmentType::Static;  // what the rope view does when enabled
    Step(1, kFrame);
    EXPECT_EQ(rope->ParticlePosition(rope->particleCount() - 1), Pin("PinB")->position());
    end->attachmentType = AttachmentType::Dynamic;
    Step(1, kFrame);
    EXPECT_TRUE(end->isApplied());

    // Disabling lets go at once, without waiting for a step.
    end->setEnabled(false);
    EXPECT_FALSE(end->isApplied());
    // The pin goes up to height 2, so an end that was still being held would be drawn up towards
    // it and could not pass the height check after 40 steps.
    Pin("PinB")->SetPosition({3.0f, 2.0f, 0.0f});
    Step(40, kFrame);
    EXPECT_LT(rope->ParticlePosition(rope->particleCount() - 1).y, 0.5f)
        << "a disabled attachment lets its end fall";
}

TEST_F(RopeKitTest, RopeKitAnInactiveTargetLetsGoUntilItIsBack) {
    Load(kLevel);
    ParticleAttachment* end = Attachments()[1];
    Step(5, kFrame);
    ASSERT_TRUE(end->isApplied());
    GameObject* pin = FindGameObject("PinB");
    pin->SetActive(false);  // as a lock that opened
    Step(1, kFrame);
    // The attachment looks at its target's active state while stepping: one step after the pin is
    // switched off it has let go, and one step after the pin returns it holds again.
    EXPECT_FALSE(end->isApplied());
    EXPECT_EQ(LogCapture::Count("no target"), 0) << "an inactive target is not a data error";
    pin->SetActive(true);
    Step(1, kFrame);
    EXPECT_TRUE(end->isApplied());
}

// The Rope component outlives its particles: switching its object off removes them from the
// solver, while the pointer stays usable and answers with zero counts and empty lists.
TEST_F(RopeKitTest, RopeKitDisabledRopeLeavesTheSolverAndComesBack) {
    Load(kLevel);
    RopeSolver* solver = FindGameObject("LevelRoot")->GetComponent<RopeSolver>();
    Rope* rope = TheRope();
    Step(5, kFrame);
    FindGameObject("Rope")->SetActive(false);
    // Checked with no step in between, because the removal happens inside SetActive.
    EXPECT_FALSE(rope->isCreated());
    EXPECT_EQ(solver->core().RopeCount(), 0);
    EXPECT_EQ(rope->particleCount(), 0);
    EXPECT_TRUE(rope->solverIndices().empty());
    Step(5, kFrame);
    EXPECT_FALSE(Attachments()[0]->isApplied());

    rope->gameObject()->SetActive(true);
    ASSERT_TRUE(rope->isCreated());
    // PinA is moved as well, so the check below shows that the hold uses the pin's present
    // position on the rebuilt rope and not the path's starting point.
    Pin("PinA")->SetPosition({-1.0f, 0.5f, 0.0f});
    Step(1, kFrame);
    EXPECT_TRUE(Attachments()[0]->isApplied()) << "attachments take hold of the new particles";
    EXPECT_EQ(rope->ParticlePosition(0), Pin("PinA")->position());

    // With its solver destroyed the rope has nowhere to live and must count as not created
    // straight away. The steps that follow cover an updater whose solver is gone.
    DestroyImmediate(FindGameObject("LevelRoot")->GetComponent<RopeSolver>());
    EXPECT_FALSE(rope->isCreated());
    Step(3, kFrame);  // nothing left to step, nothing dangling
}

TEST_F(RopeKitTest, RopeKitBadDataLogsAndSimulatesNothing) {
    // One rope entry and one attachment entry are spliced into the same scene, with the text
    // expected in the log. The flag tells which side is at fault: false when the rope can't be
    // built, true when the rope is fine and the attachment has nothing valid to hold.
    struct Case {
        const char* what;
        const char* rope;        // the Rope component's entry
        const char* attachment;  // the ParticleAttachment's entry
        const char* logged;
        bool created;
    };
    const Case cases[] = {
        {"one path point", R"({"type": "Rope", "path": [[0, 0, 0]]})",
         R"({"type": "ParticleAttachment", "target": "pin"})", "needs at least two points", false},
        {"no path", R"({"type": "Rope"})", R"({"type": "ParticleAttachment", "target": "pin"})",
         "needs at least two points", false},
        {"zero length", R"({"type": "Rope", "path": [[1, 0, 1], [1, 0, 1]]})",
         R"({"type": "ParticleAttachment", "target": "pin"})", "has no length", false},
        {"bad spacing", R"({"type": "Rope", "path": [[0, 0, 0], [1, 0, 0]], "spacing": 0})",
         R"({"type": "ParticleAttachment", "target": "pin"})", "spacing", false},
        {"no target", R"({"type": "Rope", "path": [[0, 0, 0], [1, 0, 0]]})",
         R"({"type": "ParticleAttachment"})", "no target; it holds nothing", true},
        {"unknown group", R"({"type": "Rope", "path": [[0, 0, 0], [1, 0, 0]]})",
         R"({"type": "ParticleAttachment", "target": "pin", "particleGroup": "middle"})",
         "has no particle group 'middle'", true},
        {"group index out of range", R"({"type": "Rope", "path": [[0, 0, 0], [1, 0, 0]]})",
         R"({"type": "ParticleAttachment", "target": "pin", "particleGroup": 2})",
         "has no particle group 2", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The string pieces join into one JSON scene, so an entry must be a complete object. The
        // pin sits at the origin, and substeps is left out, so the updater uses its default.
        Load(std::string(R"({"objects": [{"name": "Root", "components": [{"type": "RopeSolver"},
            {"type": "RopeFixedUpdater"}], "children": [{"name": "Pin", "id": "pin"},
            {"name": "RopeView", "components": [)") +
             c.attachment + R"(], "children": [{"name": "Rope", "components": [)" + c.rope +
             "]}]}]}]}");
        Step(10, kFrame);
        // Two cases expect the same text once each, so the count has to begin afresh with each
        // Load. Ten steps with a single line show that the fault is not logged again while it
        // lasts.
        EXPECT_EQ(LoggedCount(c.logged), 1) << "one line, not one per step";
        EXPECT_EQ(TheRope()->isCreated(), c.created);
        EXPECT_FALSE(Attachments()[0]->isApplied());
        // Reading a rope that was never built must give zeros instead of failing.
        if (!c.created) {
            EXPECT_EQ(TheRope()->particleCount(), 0);
            EXPECT_EQ(TheRope()->CalculateLength(), 0.0f);
            EXPECT_FALSE(TheRope()->GetComponent<RopeCursor>());
        }
    }
}

// Groups can be placed by a fraction of the rope ("at"), by a first particle, or by a negative
// first counted back from the end.
TEST_F(RopeKitTest, RopeKitGroupsByNameIndexAndFraction) {
    Load(R"({"objects": [{"name": "Root", "components": [{"type": "RopeSolver"},
      {"type": "RopeFixedUpdater", "substeps": 3}], "children": [
      {"name": "Post", "id": "post", "position": [0, 1, 0]},
      {"name": "Rope", "position": [0, 0, 0], "components": [
         {"type": "Rope", "path": [[-1, 0.1, 0], [1, 0.1, 0]], "spacing": 0.1, "groups": [
            {"name": "start"}, {"name": "middle", "at": 0.5}, {"name": "end", "first": -1},
            {"name": "tail", "first": -3, "count": 3}, {"name": "past", "first": 30}]},
         {"type": "ParticleAttachment", "target": "post", "particleGroup": "middle"}]}]}]})");
    Rope* rope = TheRope();
    // 2 m at 0.1 m spacing makes 20 segments, so the particles are numbered 0 to 20.
    ASSERT_EQ(rope->particleCount(), 21);
    ASSERT_EQ(rope->groupCount(), 5);
    const RopeSolverCore& core = rope->solver()->core();
    // With 21 particles, 0.5 lands on particle 10, -1 means 20, and -3 with a count of 3 means 18
    // to 20. A start of 30 lies past the end and is pulled back to 20. A group that gives no count
    // gets one particle.
    const std::pair<const char*, ParticleRange> expected[] = {{"start", {0, 1}},
                                                              {"middle", {10, 1}},
                                                              {"end", {20, 1}},
                                                              {"tail", {18, 3}},
                                                              {"past", {20, 1}}};
    for (const auto& [name, range] : expected) {
        // Names live in the Rope component and ranges in the core, so each lookup goes from name
        // to index to range.
        const ParticleRange got = core.Group(rope->ropeId(), rope->GroupIndex(name));
        EXPECT_EQ(got.first, range.first) << name;
        EXPECT_EQ(got.count, range.count) << name;
    }
    EXPECT_TRUE(Logged("group 'past' lies outside")) << "clamped, with a warning";
    Step(60, kFrame);
    EXPECT_EQ(rope->ParticlePosition(10), Vector3(0, 1, 0)) << "the middle hangs on the post";
    // The rope hangs from its middle at height 1 with about 1 m on either side, so its free ends
    // drop to near the ground.
    EXPECT_LT(rope->ParticlePosition(0).y, 0.5f);
}

TEST_F(RopeKitTest, RopeKitUpdaterStepsItsSolversOncePerFixedStep) {
    // The updater names solver B twice and leaves A out; C is found by a rope outside any solver.
    Load(R"({"objects": [
      {"name": "A", "components": [{"type": "RopeSolver"}], "children": [
         {"name": "RopeA", "components": [{"type": "Rope", "path": [[0, 1, 0], [1, 1, 0]]}]}]},
      {"name": "B", "id": "b", "components": [{"type": "RopeSolver"}]},
      {"name": "Updater", "components": [{"type": "RopeFixedUpdater", "substeps": 2,
          "solvers": ["b", "b"]}]},
      {"name": "Loose", "components": [{"type": "Rope", "path": [[0, 1, 0], [1, 1, 0]]}]}]})");
    RopeSolver* a = FindGameObject("A")->GetComponent<RopeSolver>();
    RopeSolver* b = FindGameObject("B")->GetComponent<RopeSolver>();
    EXPECT_EQ(TheRope("RopeA")->solver(), a) << "the nearest ancestor's solver";
    EXPECT_EQ(TheRope("Loose")->solver(), a) << "else the first solver of the scene";
    EXPECT_EQ(FindGameObject("Updater")->GetComponent<RopeFixedUpdater>()->substeps, 2);
    Step(4, kFrame);
    // B is listed twice but advances once for each fixed step; a second pass would give 8 here.
    EXPECT_EQ(b->stepCount(), 4);
    // A naming list replaces the search, so A gets no steps although two ropes live in it.
    EXPECT_EQ(a->stepCount(), 0);
    EXPECT_EQ(TheRope("RopeA")->ParticlePosition(0), Vector3(0, 1, 0)) << "an unstepped rope";
    // A frame of 0.1 s holds five fixed steps of 0.02 s, taking B from 4 to 9.
    Step(1, 0.1f);
    EXPECT_EQ(b->stepCount(), 9) << "a long frame runs several fixed steps";

    FindGameObject("Updater")->GetComponent<RopeFixedUpdater>()->setEnabled(false);
    Step(2, kFrame);
    EXPECT_EQ(b->stepCount(), 9);
}

// An updater with no list steps what is below it now: the search is kept between steps, so every
// kind of change to the tree must show at the next step.
TEST_F(RopeKitTest, RopeKitUpdaterStepsTheSolversBelowItAsTheTreeChanges) {
    Load(R"({"objects": [
      {"name": "Level", "components": [{"type": "RopeFixedUpdater"}], "children": [
         {"name": "S1", "components": [{"type": "RopeSolver"}]},
         {"name": "Holder"}]},
      {"name": "Outside", "components": [{"type": "RopeSolver"}]}]})");
    GameObject* level = FindGameObject("Level");
    GameObject* s1 = FindGameObject("S1");
    GameObject* holder = FindGameObject("Holder");
    GameObject* outside = FindGameObject("Outside");
    // Filled in by the first change. The lambdas capture by reference, so later entries see the
    // object and not this null.
    GameObject* s2 = nullptr;
    const RopeFixedUpdater* updater = level->GetComponent<RopeFixedUpdater>();
    Step(3, kFrame);  // the search is made and kept before any change
    ASSERT_EQ(s1->GetComponent<RopeSolver>()->stepCount(), 3);

    // An edit to the tree and the solvers that should step after it.
    struct Change {
        const char* what;
        std::function<void()> apply;
        std::vector<std::string> stepped;  // in stepping order
    };
    // The entries build on each other: each runs on the tree the earlier ones left, so reordering
    // or removing one alters what the rest expect. The order is depth-first by sibling: Holder was
    // placed before S2 existed and so comes before it, and Outside, once below Holder, comes right
    // after it.
    const Change changes[] = {
        {"a new object with a solver parented below",
         [&] {
             s2 = GameObject::Create("S2");
             s2->AddComponent<RopeSolver>();
             s2->transform()->SetParent(level->transform());
         },
         {"S1", "S2"}},
        {"a solver added to an object already below",
         [&] { holder->AddComponent<RopeSolver>(); },
         {"S1", "Holder", "S2"}},
        {"children reordered",
         [&] { s2->transform()->SetAsFirstSibling(); },
         {"S2", "S1", "Holder"}},
        {"a solver from outside parented deeper down",
         [&] { outside->transform()->SetParent(holder->transform()); },
         {"S2", "S1", "Holder", "Outside"}},
        {"a solver disabled",
         [&] { s1->GetComponent<RopeSolver>()->setEnabled(false); },
         {"S2", "Holder", "Outside"}},
        {"a subtree switched off", [&] { holder->SetActive(false); }, {"S2"}},
        {"both back on",
         [&] {
             // Switching the object back on must also bring back Outside, which sits below it, at
             // its old place in the order.
             holder->SetActive(true);
             s1->GetComponent<RopeSolver>()->setEnabled(true);
         },
         {"S2", "S1", "Holder", "Outside"}},
        {"a solver moved out",
         [&] { outside->transform()->SetParent(nullptr); },
         {"S2", "S1", "Holder"}},
        {"a solver component destroyed",
         [&] { DestroyImmediate(s1->GetComponent<RopeSolver>()); },
         {"S2", "Holder"}},
        {"an object with a solver destroyed", [&] { DestroyImmediate(s2); }, {"Holder"}},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        c.apply();
        std::vector<std::string> targets;
        // Order is checked here, on the updater's own list, because the step counts below can't
        // show it.
        for (const RopeSolver* s : updater->TargetSolvers()) targets.push_back(s->name());
        EXPECT_EQ(targets, c.stepped);

        std::map<const RopeSolver*, int> before;
        // Passing true takes in inactive objects, so a solver that is disabled or switched off is
        // also checked for not having stepped.
        for (const RopeSolver* s : FindObjectsOfType<RopeSolver>(true)) before[s] = s->stepCount();
        Step(1, kFrame);
        std::vector<std::string> stepped;
        for (const auto& [s, count] : before) {
            // A count that rose by one means the solver stepped; any other change fails, which
            // catches a solver visited twice in one step.
            if (s->stepCount() == count + 1) {
                stepped.push_back(s->name());
            } else {
                EXPECT_EQ(s->stepCount(), count) << s->name() << " stepped more than once";
            }
        }
        std::vector<std::string> expected = c.stepped;
        // The map is ordered by pointer, which varies from run to run, so both lists are sorted
        // before they are compared.
        std::sort(stepped.begin(), stepped.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(stepped, expected);
    }
    // Outside was below the updater and active during three of the changes: when it was parented
    // in, when S1 was disabled, and when both were switched back on.
    EXPECT_EQ(outside->GetComponent<RopeSolver>()->stepCount(), 3) << "steps only while below";

    // Destroyed at the end of the frame: the step of that frame still runs, later ones find none.
    Destroy(holder->GetComponent<RopeSolver>());
    Step(1, kFrame);
    EXPECT_TRUE(updater->TargetSolvers().empty());
    // An updater left with no solver must still get through its steps.
    Step(2, kFrame);
}

// An attachment with no rope named holds the rope it is placed under; moving it, or changing the
// rope components around it, hands its hold over at the next step.
TEST_F(RopeKitTest, RopeKitAttachmentFollowsTheRopeItIsUnder) {
    Load(R"({"objects": [{"name": "Root", "components": [{"type": "RopeSolver"},
      {"type": "RopeFixedUpdater", "substeps": 2}], "children": [
      {"name": "Pin", "id": "pin", "position": [0, 1, 0]},
      {"name": "One", "components": [{"type": "Rope", "path": [[0, 1, 0], [1, 1, 0]]}],
       "children": [{"name": "View", "components": [
          {"type": "ParticleAttachment", "target": "pin", "particleGroup": "start"}],
          "children": [
             {"name": "Spare", "active": false, "components": [
                {"type": "Rope", "path": [[0, 0.1, 3], [1, 0.1, 3]]}]},
             {"name": "Backup", "active": false, "components": [
                {"type": "Rope", "path": [[0, 0.1, 4], [1, 0.1, 4]]}]}]}]},
      {"name": "Two", "components": [
         {"type": "Rope", "path": [[0, 0.1, 1], [1, 0.1, 1]]}]}]}]})");
    GameObject* two = FindGameObject("Two");
    // The attachment's data names no rope, so what it holds follows from its place in the tree.
    const ParticleAttachment* hold = FindGameObject("View")->GetComponent<ParticleAttachment>();
    const Vector3 pin = Pin("Pin")->position();
    Step(5, kFrame);
    ASSERT_EQ(hold->ResolvedRope(), TheRope("One"));
    EXPECT_EQ(TheRope("One")->ParticlePosition(0), pin);
    // Two starts at height 0.1 and no attachment holds it, so a height near the pin's 1 would mean
    // the wrong rope was taken.
    EXPECT_LT(TheRope("Two")->ParticlePosition(0).y, 0.5f);

    FindGameObject("View")->transform()->SetParent(two->transform());
    // One step is enough for the whole handover: the old rope is released, the new one found, and
    // its first particle put on the pin.
    Step(1, kFrame);
    EXPECT_EQ(hold->ResolvedRope(), TheRope("Two"));
    EXPECT_TRUE(hold->isApplied());
    EXPECT_EQ(TheRope("Two")->ParticlePosition(0), pin) << "the new rope is held";
    Step(50, kFrame);
    EXPECT_LT(TheRope("One")->ParticlePosition(0).y, 0.3f) << "the old one is let go";

    // With none above, the first one below is found, switched off as it is: nothing to hold.
    DestroyImmediate(TheRope("Two"));
    Step(1, kFrame);
    // Passing true includes the switched-off Spare and Backup, in the order in which the
    // attachment is expected to try them.
    const std::vector<Rope*> below = FindGameObject("View")->GetComponentsInChildren<Rope>(true);
    ASSERT_EQ(below.size(), 2u);
    EXPECT_EQ(hold->ResolvedRope(), below[0]);
    EXPECT_FALSE(hold->isApplied());
    // The rope now resolved is destroyed, so the attachment must drop that pointer and move on to
    // the next rope below.
    DestroyImmediate(below[0]->gameObject());
    Step(1, kFrame);
    EXPECT_EQ(hold->ResolvedRope(), below[1]);

    // A rope added later (on a switched-off object, so it is built once its path is set).
    two->SetActive(false);
    // Two is now the parent of View, so this rope lies above the attachment and is preferred to
    // Backup, which is still found below it.
    Rope* added = two->AddComponent<Rope>();
    added->authoredPath.points = {{0, 0.1f, 2}, {1, 0.1f, 2}};
    two->SetActive(true);
    ASSERT_TRUE(added->isCreated());
    Step(1, kFrame);
    EXPECT_EQ(hold->ResolvedRope(), added);
    // The new rope begins at z = 2, so reaching the pin after one step shows a hold on it and not
    // a chance match.
    EXPECT_EQ(added->ParticlePosition(0), pin);
}

TEST_F(RopeKitTest, RopeKitCrossingRopesReportContacts) {
    // R1 runs along x and R2 along z at the same height, so they cross at the origin. Far lies
    // some 5 m away and should not turn up in a report.
    Load(R"({"objects": [{"name": "Root", "components": [{"type": "RopeSolver"},
      {"type": "RopeFixedUpdater"}], "children": [
      {"name": "R1", "components": [{"type": "Rope", "path": [[-1, 0.1, 0], [1, 0.1, 0]]}]},
      {"name": "R2", "components": [{"type": "Rope", "path": [[0, 0.1, -1], [0, 0.1, 1]]}]},
      {"name": "Far", "components": [{"type": "Rope", "path": [[5, 0.1, 5], [6, 0.1, 5]]}]}]}]})");
    RopeSolver* solver = FindGameObject("Root")->GetComponent<RopeSolver>();
    std::vector<RopeContact> seen;
    int reports = 0;
    // The contacts are copied out of the report so they can be looked at once the step is over.
    solver->OnCollision.Add(&seen, [&](const RopeContactReport& r) {
        ++reports;
        seen = r.contacts;
    });
    Step(1, kFrame);
    ASSERT_EQ(reports, 1);
    ASSERT_FALSE(seen.empty());
    // Each contact pairs a particle of R1 with one of R2. Neighbours within one rope are close
    // together too, but must not be reported.
    for (const RopeContact& c : seen) {
        EXPECT_EQ(solver->RopeOfParticle(c.particleA), TheRope("R1"));
        EXPECT_EQ(solver->RopeOfParticle(c.particleB), TheRope("R2"));
        EXPECT_LE(c.distance, 0.2f);
    }
    // With R2 gone nothing touches any more, so the second step must leave the counter at 1.
    TheRope("R2")->gameObject()->SetActive(false);
    Step(1, kFrame);
    EXPECT_EQ(reports, 1) << "no contacts, no report";
}

// Removing every rope of a batch leaves it with no rows; stepping must skip it, alone or next to
// a batch that still has ropes (the kit removes ropes whenever one is disabled).
TEST(RopeKitSolverCore, StepsAfterEveryRopeOfABatchIsRemoved) {
    for (const bool keepOther : {false, true}) {
        SCOPED_TRACE(keepOther ? "next to a live batch" : "alone");
        RopeSolverCore core;
        RopeDesc shortRope, longRope;
        shortRope.path = {{0, 1, 0}, {1, 1, 0}};
        shortRope.particleCount = 10;
        longRope.path = {{0, 1, 1}, {5, 1, 1}};
        longRope.particleCount = 50;  // too long to share the first batch
        const int a = core.AddRope(shortRope);
        const int b = keepOther ? core.AddRope(longRope) : RopeSolverCore::kInvalid;
        // In the lone case this empties the solver's one batch; otherwise the long rope's batch
        // stays in use beside the empty one.
        ASSERT_TRUE(core.RemoveRope(a));
        EXPECT_TRUE(core.Step(0.02f, 3));
        EXPECT_TRUE(core.Step(0.02f, 3));  // both sweep directions
        if (keepOther) {
            // The long rope is free and starts at height 1, so having dropped proves that the live
            // batch was really stepped and not skipped with the empty one.
            EXPECT_LT(core.Position(core.SolverIndex(b, 0)).y, 1.0f);
        }
    }
}

}  // namespace

namespace {

// A huge count from data must not hang the frame: it runs as the bound, step for step.
TEST_F(RopeKitTest, RopeKitSubstepsFromDataAreBoundedAt64) {
    // Runs the level with another substep count and returns the final positions. The 13 characters
    // replaced are exactly the text searched for, so kLevel must keep that spelling and spacing:
    // without a match, replace would throw.
    auto run = [this](const std::string& substeps) {
        std::string scene = kLevel;
        scene.replace(scene.find("\"substeps\": 3"), 13, "\"substeps\": " + substeps);
        Load(scene);
        DragPinB(20, {0.5f, 1, 0.5f});
        return Positions(*TheRope());
    };
    const std::vector<Vector3> bound = run("64");
    // The largest 32-bit int must give bit-for-bit the same positions as 64, which it can do only
    // if the count is cut down to that bound.
    EXPECT_EQ(run("2147483647"), bound);
    EXPECT_NE(run("3"), bound) << "the count matters, so the comparison means something";
    // The core is stricter than the component: one substep over its maximum is refused with false
    // instead of being cut down.
    EXPECT_FALSE(RopeSolverCore().Step(0.02f, RopeSolverCore::kMaxSubsteps + 1));
}

}  // namespace
