// Lifecycle order, execution order, activation, destruction and handle liveness.
#include <gtest/gtest.h>

#include "platform/Core/SceneObjects.h"
#include "platform/Core/Time.h"
#include "platform/Core/Transform.h"
#include "platform/Runtime/Engine.h"
#include "platform/Scene/Instantiate.h"
#include "platform/Scene/TypeRegistry.h"
#include "support/EngineTest.h"

namespace {

// Shared log that the recorders append to in call order. Tests clear it between phases so that a
// comparison covers just the calls they are about.
std::vector<std::string> calls;

// Records every lifecycle call as "<object>.<Call>".
class Recorder : public Component {
protected:
    // Each override only writes to the log, so the recorded order is the engine's own calling
    // order. Note uses the object's name, which means that objects in one test need different
    // names to be told apart.
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void Note(const char* what) { calls.push_back(name() + "." + what); }
};
// Adds no behaviour; a separate type is needed because execution order is registered per type.
class EarlyRecorder : public Recorder {};
class LateRecorder : public Recorder {};

// The name is what scene JSON uses in "type", and the number is the execution order, with lower
// values running first. These are namespace-scope objects, so registration happens before any test
// body runs.
const RegisterComponent<Recorder> recorderType("TestRecorder", 0);
const RegisterComponent<EarlyRecorder> earlyType("TestEarlyRecorder", -200);
const RegisterComponent<LateRecorder> lateType("TestLateRecorder", 101);

class LifecycleTest : public EngineTest {
protected:
    // Clearing after the base set-up also discards anything recorded while that set-up runs.
    void SetUp() override {
        EngineTest::SetUp();
        calls.clear();
    }
    // Keeps the calls of one kind in their recorded order. The dot is part of the match, so
    // "Update" finds "g.Update" but not "g.LateUpdate" or "g.FixedUpdate".
    std::vector<std::string> Only(const std::string& suffix) {
        std::vector<std::string> out;
        for (auto& c : calls)
            if (c.size() > suffix.size() && c.ends_with("." + suffix)) out.push_back(c);
        return out;
    }
};

TEST_F(LifecycleTest, SceneLoadRunsCallsByExecutionOrderThenCreationOrder) {
    UseTempAssets();
    WriteAsset("build.json", R"({"scenes": ["Assets/Scenes/A.json"]})");
    // The file order is deliberately not the execution order. "first" and "second" share order 0,
    // so between them the order in the file decides.
    WriteAsset("Scenes/A.json", R"({"objects": [
        {"name": "late", "components": [{"type": "TestLateRecorder"}]},
        {"name": "first", "components": [{"type": "TestRecorder"}]},
        {"name": "early", "components": [{"type": "TestEarlyRecorder"}]},
        {"name": "second", "components": [{"type": "TestRecorder"}]}]})");
    Restart();
    ASSERT_TRUE(Engine::LoadFirstScene());
    // Awake and OnEnable run as a pair for each component, and both happen within the load. Start
    // is absent because it waits for the first frame.
    EXPECT_EQ(calls, (std::vector<std::string>{"early.Awake", "early.OnEnable", "first.Awake",
                                               "first.OnEnable", "second.Awake", "second.OnEnable",
                                               "late.Awake", "late.OnEnable"}));
    calls.clear();
    Step();
    EXPECT_EQ(Only("Start"), (std::vector<std::string>{"early.Start", "first.Start", "second.Start",
                                                       "late.Start"}));
    EXPECT_EQ(Only("Update"), (std::vector<std::string>{"early.Update", "first.Update",
                                                        "second.Update", "late.Update"}));
    // Start before Update before LateUpdate within the frame.
    auto index = [&](const std::string& c) {
        return std::find(calls.begin(), calls.end(), c) - calls.begin();
    };
    // Comparing the last object of one pass with the first object of the next shows that the
    // passes do not interleave: "late" must have started before even "early" gets its Update.
    EXPECT_LT(index("late.Start"), index("early.Update"));
    EXPECT_LT(index("late.Update"), index("early.LateUpdate"));
}

TEST_F(LifecycleTest, AwakeWaitsForActivationAndOnEnableFollowsEveryActivation) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child");
    child->transform()->SetParent(parent->transform());
    parent->SetActive(false);
    calls.clear();
    child->AddComponent<Recorder>();
    EXPECT_TRUE(calls.empty()) << "no Awake while the parent is inactive";

    // Activating the parent is enough, since the child's own flag was never turned off. The later
    // off-and-on cycle records no second Awake, as that runs once per component, while OnEnable
    // comes back each time.
    parent->SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"child.Awake", "child.OnEnable"}));
    calls.clear();
    parent->SetActive(false);
    parent->SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"child.OnDisable", "child.OnEnable"}));
}

TEST_F(LifecycleTest, DisabledComponentIsAwokenButNotEnabledOrUpdated) {
    GameObject* g = GameObject::Create("g");
    g->SetActive(false);
    auto* r = g->AddComponent<Recorder>();
    // Disabled while the object is still inactive, so activation meets a component that is already
    // off. It gets Awake, but OnEnable, Start and the frame calls wait until it is enabled.
    r->setEnabled(false);
    g->SetActive(true);
    Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"g.Awake"}));
    calls.clear();
    r->setEnabled(true);
    Step();
    EXPECT_EQ(calls,
              (std::vector<std::string>{"g.OnEnable", "g.Start", "g.Update", "g.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyWaitsForTheEndOfTheFrameAndImmediateActsAtOnce) {
    GameObject* a = GameObject::Create("a");
    a->AddComponent<Recorder>();
    GameObject* b = GameObject::Create("b");
    b->AddComponent<Recorder>();
    Ref<GameObject> ra = a, rb = b;
    Step();
    calls.clear();

    Destroy(a);
    EXPECT_TRUE(ra) << "Destroy takes effect at the end of the frame";
    DestroyImmediate(b);
    EXPECT_FALSE(rb);
    // The exact list also shows that the deferred Destroy of "a" has not yet called anything, not
    // even OnDisable.
    EXPECT_EQ(calls, (std::vector<std::string>{"b.OnDisable", "b.OnDestroy"}));
    calls.clear();
    Step();
    EXPECT_FALSE(ra);
    EXPECT_EQ(calls.back(), "a.OnDestroy");
    // A Ref to a destroyed object compares equal to null and tests false, but using it throws
    // MissingReferenceError, so a stale handle is reported at the place of use.
    EXPECT_TRUE(ra == nullptr);
    EXPECT_THROW((void)ra->name(), MissingReferenceError);
}

TEST_F(LifecycleTest, DestroyWithDelayUsesGameTime) {
    GameObject* a = GameObject::Create("a");
    Ref<GameObject> ra = a;
    Destroy(a, 0.5f);
    // A step is 0.125 s by default. Both 0.125 and 0.5 are exact in binary, so the fourth step
    // reaches the delay exactly, with no rounding to push it into a fifth.
    Step(3);  // 0.375 s
    EXPECT_TRUE(ra);
    Step();  // 0.5 s
    EXPECT_FALSE(ra);
}

TEST_F(LifecycleTest, ErrorInUpdateIsLoggedAndOtherComponentsStillRun) {
    struct Thrower : Component {
        void Update() override { throw std::runtime_error("boom"); }
    };
    // The failing object is created first, so with equal execution order it throws before "good"
    // has its turn. An exception that ended the pass would leave the Update list empty.
    GameObject::Create("bad")->AddComponent<Thrower>();
    GameObject::Create("good")->AddComponent<Recorder>();
    Step();
    EXPECT_TRUE(Logged("boom"));
    EXPECT_EQ(Only("Update"), (std::vector<std::string>{"good.Update"}));
}

TEST_F(LifecycleTest, ErrorOfAnyTypeInUpdateIsLoggedAndTheFrameGoesOn) {
    struct Thrower : Component {
        // A handler for std::exception alone would let an int through and end the frame, so the
        // engine has to catch every type.
        void Update() override { throw 42; }  // not a std::exception
    };
    GameObject::Create("bad")->AddComponent<Thrower>();
    GameObject::Create("good")->AddComponent<Recorder>();
    Ref<GameObject> doomed = GameObject::Create("doomed");
    // Serves as a probe: the pending destruction is carried out at the end of the frame, so the
    // handle goes false only if the frame got that far.
    Destroy(doomed.get());
    Step();
    EXPECT_EQ(LoggedCount("on 'bad' failed: unknown exception"), 1);
    EXPECT_EQ(Only("Update"), (std::vector<std::string>{"good.Update"}));
    EXPECT_EQ(Only("LateUpdate"), (std::vector<std::string>{"good.LateUpdate"}));
    EXPECT_FALSE(doomed) << "the frame's clean-up still ran";
    Step();
    // The count rises with the second frame, so a component that throws is neither disabled nor
    // removed.
    EXPECT_EQ(LoggedCount("on 'bad' failed: unknown exception"), 2);
    EXPECT_EQ(Only("Update").size(), 2u);
}

TEST_F(LifecycleTest, FixedUpdateRunsOncePerWholeFixedStep) {
    Time::fixedDeltaTime = 0.05f;
    GameObject::Create("f")->AddComponent<Recorder>();
    // A frame of zero length gets Start out of the way without adding any time towards the fixed
    // steps.
    Step(1, 0.0f);  // Start
    calls.clear();
    // 0.125 s holds two steps of 0.05 s and leaves 0.025 s. With the next frame that makes 0.15 s,
    // hence three steps.
    Step(1, 0.125f);
    EXPECT_EQ(Only("FixedUpdate").size(), 2u);
    calls.clear();
    Step(1, 0.125f);  // 0.025 carried over: three steps now
    EXPECT_EQ(Only("FixedUpdate").size(), 3u);
    Time::timeScale = 0;
    calls.clear();
    // With a time scale of 0, four frames add no game time, so no fixed step falls due.
    Step(4, 0.125f);
    EXPECT_TRUE(Only("FixedUpdate").empty()) << "fixed steps follow game time";
}

TEST_F(LifecycleTest, TransformHierarchyComposesWorldValues) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child");
    parent->transform()->localPosition = {1, 0, 0};
    parent->transform()->SetLocalEulerAngles({0, 90, 0});
    parent->transform()->localScale = {2, 2, 2};
    // Passing false keeps the local values, so the child's local scale stays 1 and its world scale
    // becomes 2. The later check on localScale depends on this.
    child->transform()->SetParent(parent->transform(), false);
    child->transform()->localPosition = {0, 0, 1};
    // Scale is applied first, then rotation, then translation: (0,0,1) becomes (0,0,2), a 90
    // degree turn about Y makes it (2,0,0), and the parent's position moves it to (3,0,0).
    EXPECT_TRUE(Vector3::Approximately(child->transform()->position(), {3, 0, 0}));

    // Passing true keeps the world values instead, so the inherited scale of 2 is written into the
    // child's local scale.
    child->transform()->SetParent(nullptr, true);
    EXPECT_TRUE(Vector3::Approximately(child->transform()->position(), {3, 0, 0}));
    EXPECT_TRUE(Vector3::Approximately(child->transform()->localScale, {2, 2, 2}));

    child->transform()->SetParent(parent->transform());
    GameObject* grandchild = GameObject::Create("leaf");
    grandchild->transform()->SetParent(child->transform());
    EXPECT_EQ(parent->transform()->Find("child/leaf"), grandchild->transform());
    // Each part of the path is looked up among direct children only, so a grandchild needs its
    // full path.
    EXPECT_EQ(parent->transform()->Find("leaf"), nullptr);
    // The refused call leaves the old parent in place, here none, and logs the reason.
    parent->transform()->SetParent(grandchild->transform());  // a cycle is refused
    EXPECT_EQ(parent->transform()->parent(), nullptr);
    EXPECT_TRUE(Logged("own descendant"));
}

}  // namespace

namespace {

class RectLike : public Transform {
public:
    float width = 0;
    std::string TypeName() const override { return "TestRectLike"; }
};
// Transform is named as the base type in the registration. Listing width as a field is what the
// copy test relies on to find 40 in the copy.
const RegisterComponent<RectLike, Transform> rectType("TestRectLike", 0, [](auto& t) {
    t.Field("width", &RectLike::width);
});

TEST_F(LifecycleTest, ASpecialisedTransformTakesThePlainOnesPlaceAndSurvivesCopies) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* g = GameObject::Create("g");
    GameObject* child = GameObject::Create("child");
    g->transform()->SetParent(parent->transform());
    child->transform()->SetParent(g->transform());
    g->transform()->localPosition = {1, 2, 3};
    // Watches the original transform, which is destroyed when the specialised one replaces it.
    // Pointers to an object's transform must therefore be fetched again after such an
    // AddComponent.
    Ref<Transform> plain = g->transform();

    auto* rect = g->AddComponent<RectLike>();
    rect->width = 40;
    EXPECT_EQ(g->transform(), rect);
    EXPECT_FALSE(plain);
    // The replacement takes over local values, parent, place among the siblings and children;
    // losing any of these links would break the hierarchy on one side.
    EXPECT_EQ(rect->localPosition, Vector3(1, 2, 3));
    EXPECT_EQ(rect->parent(), parent->transform());
    EXPECT_EQ(parent->transform()->GetChild(0), rect);
    EXPECT_EQ(child->transform()->parent(), rect);

    GameObject* copy = Instantiate(g);
    auto* copiedRect = dynamic_cast<RectLike*>(copy->transform());
    ASSERT_NE(copiedRect, nullptr);
    EXPECT_FLOAT_EQ(copiedRect->width, 40);
    EXPECT_EQ(copiedRect->childCount(), 1);
    Step();
}

}  // namespace

namespace {

class AddsInOnDestroy : public Component {
protected:
    // Adds a component to the very object that is being torn down, so the list of components grows
    // during destruction.
    void OnDestroy() override { gameObject()->AddComponent<Recorder>(); }
};

TEST_F(LifecycleTest, ObjectsOnTheirWayOutTakeNothingNew) {
    GameObject* g = GameObject::Create("leaving");
    g->AddComponent<AddsInOnDestroy>();
    Destroy(g);
    Step(3);  // the component added in OnDestroy goes with its object
    SUCCEED();

    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child");
    DestroyImmediate(parent);
    // The new parent is already destroyed, so the call is refused with a log line and the child
    // stays at the root.
    child->transform()->SetParent(parent->transform());
    EXPECT_EQ(child->transform()->parent(), nullptr);
    EXPECT_TRUE(Logged("is destroyed"));
}

// Acts on the other components during its Update, as game code does mid-frame.
class Meddler : public Component {
public:
    // Held as Ref so that each is tested for liveness before use: once toDestroy's object is gone,
    // the handle is false and later frames skip it.
    Ref<Component> toDisable, toDestroy, toEnable;
    GameObject* addTo = nullptr;

protected:
    void Update() override {
        if (toDisable) toDisable->setEnabled(false);
        if (toDestroy) DestroyImmediate(toDestroy->gameObject());
        if (toEnable) toEnable->setEnabled(true);
        if (addTo) addTo->AddComponent<Recorder>();
        // Cleared after use, or another Recorder would be added on each following frame.
        addTo = nullptr;
    }
};
// Must stay below the order of the recorders, so that the changes are made before their turn in
// the same pass.
const RegisterComponent<Meddler> meddlerType("TestMeddler", -300);

class OnlyLate : public Component {
protected:
    void LateUpdate() override {}
};
class Hidden : public Component {
    void FixedUpdate() override {}  // private
};
class Plain : public Component {};
class PlainAfterHidden : public Hidden {};
// FrameCallsOf tells at compile time which frame methods a type overrides, so a mistake here stops
// the build. It has to count private overrides, as in Hidden, and inherited ones, as in
// PlainAfterHidden and EarlyRecorder.
static_assert(!Component::FrameCallsOf<Plain>().update &&
              !Component::FrameCallsOf<Plain>().fixedUpdate &&
              !Component::FrameCallsOf<Plain>().lateUpdate);
static_assert(Component::FrameCallsOf<OnlyLate>().lateUpdate &&
              !Component::FrameCallsOf<OnlyLate>().update);
static_assert(Component::FrameCallsOf<Hidden>().fixedUpdate &&
              Component::FrameCallsOf<PlainAfterHidden>().fixedUpdate &&
              !Component::FrameCallsOf<PlainAfterHidden>().update);
static_assert(Component::FrameCallsOf<EarlyRecorder>().update);

TEST_F(LifecycleTest, AnUpdatePassSeesWhatEarlierCallsOfTheSamePassDid) {
    GameObject* m = GameObject::Create("m");
    auto* meddler = m->AddComponent<Meddler>();
    auto* disabled = GameObject::Create("disabled")->AddComponent<Recorder>();
    auto* destroyed = GameObject::Create("destroyed")->AddComponent<Recorder>();
    auto* enabled = GameObject::Create("enabled")->AddComponent<Recorder>();
    GameObject* late = GameObject::Create("late");
    // Gets every Start out of the way, so that the Start list of the next frame can show only a
    // component added during it.
    Step();
    enabled->setEnabled(false);
    meddler->toDisable = disabled;
    meddler->toDestroy = destroyed;
    meddler->toEnable = enabled;
    meddler->addTo = late;
    calls.clear();
    Step();
    // Of the four targets only "enabled" runs: one was switched off, one destroyed, and the new
    // component on "late" has not started yet.
    EXPECT_EQ(Only("Update"), (std::vector<std::string>{"enabled.Update"}));
    EXPECT_EQ(Only("Start"), std::vector<std::string>{}) << "added mid-pass: starts next frame";
    calls.clear();
    meddler->toEnable = Ref<Component>();
    Step();
    EXPECT_EQ(Only("Start"), (std::vector<std::string>{"late.Start"}));
    EXPECT_EQ(Only("Update"), (std::vector<std::string>{"enabled.Update", "late.Update"}));
}

// Base-class and exact-type queries, asked repeatedly so remembered answers are used too. The
// table is not told that EarlyRecorder derives from Recorder.
TEST_F(LifecycleTest, GetComponentFindsExactAndDerivedTypesOnly) {
    GameObject* derived = GameObject::Create("derived");
    auto* early = derived->AddComponent<EarlyRecorder>();
    GameObject* base = GameObject::Create("base");
    auto* plain = base->AddComponent<Recorder>();
    // The first round fills the remembered answers and the second reads them, including the
    // negative ones that return nullptr.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(derived->GetComponent<Recorder>(), early);
        EXPECT_EQ(derived->GetComponent<EarlyRecorder>(), early);
        EXPECT_EQ(derived->GetComponent<LateRecorder>(), nullptr);
        EXPECT_EQ(base->GetComponent<Recorder>(), plain);
        EXPECT_EQ(base->GetComponent<EarlyRecorder>(), nullptr);
        // Every component matches the base type, so the first one wins, and that is the transform.
        EXPECT_EQ(base->GetComponent<Component>(), base->transform());
    }
    auto* second = derived->AddComponent<LateRecorder>();
    EXPECT_EQ(derived->GetComponents<Recorder>(), (std::vector<Recorder*>{early, second}));
    DestroyImmediate(early);
    // The object lives on without this component, so a remembered answer must not return the
    // destroyed one; the search moves on to the next match.
    EXPECT_EQ(derived->GetComponent<Recorder>(), second);
    EXPECT_EQ(derived->GetComponent<EarlyRecorder>(), nullptr);
}

}  // namespace
