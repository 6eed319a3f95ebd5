// Transition routines: the shared stepping rule, its timing with a steady frame time, and the
// members that step differently.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "Components/Helper/Actions.h"
#include "platform/Core/SceneObjects.h"
#include "platform/Core/Time.h"
#include "platform/Presentation/Material.h"
#include "platform/Presentation/ParticleSystem.h"
#include "platform/Presentation/Renderer.h"
#include "platform/Presentation/TextMesh.h"
#include "platform/Scene/Instantiate.h"
#include "platform/UI/Graphic.h"
#include "support/EngineTest.h"

namespace {

// Drives the transition routines frame by frame and compares what they have written to an object
// after each step with hand-worked figures. A bare component on one object owns the routines,
// while they write to a second object, so either can be switched off or lose a part without the
// other. Starting a routine runs its first step at once, with the frame time of the frame before;
// each later Step moves the running routines on by one. A parameterized suite puts the members
// with the common stepping rule through the same checks, and single tests cover those that step,
// land or fail in their own way.
class Host : public Component {};

// One eighth is exact in binary, so four steps add up to 0.5 s with no rounding. The exact
// comparisons and the counted steps below rest on that: a frame of 0.1 s could reach progress 1 a
// step early or late.
constexpr float kFrame = 0.125f;

// Gives each test a fresh owner and a fresh target. The two stay separate objects so that a test
// can tell a routine stopped through its owner from one that failed for want of a target.
class ActionsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        hostObject = GameObject::Create("host");
        host = hostObject->AddComponent<Host>();
        target = GameObject::Create("target");
        // One frame first, so the start calls below see a frame time of 0.125 s.
        Step(1, kFrame);
    }
    GameObject* hostObject = nullptr;
    Host* host = nullptr;
    GameObject* target = nullptr;
};

// A member of the shared rule, made to drive one float of the target from 0 to 1.
struct FamilyCase {
    // Becomes the last part of the test's name, so it must be unique in the table and made of
    // letters and digits.
    const char* name;
    // Puts the target into its start state and returns the routine, still to be started by the
    // test. The start state has to be set here, before the first step, because that step already
    // moves the value.
    std::function<Routine(GameObject*, float duration)> make;
    // Reads back the one float that runs from 0 to 1, so the shared tests can compare it directly
    // with the progress.
    std::function<float(GameObject*)> read;
};

// Runs each TEST_P body below once per table entry, with a new host and target every time.
class ActionsFamilyTest : public ActionsTest, public ::testing::WithParamInterface<FamilyCase> {};

// With 0.5 s and frames of 0.125 s each step adds a quarter: 0.25 in the start call, then 0.5,
// 0.75 and 1. The routine still counts as running after the write of 1 and ends on the next step,
// so code that waits on it goes on one frame after the value has arrived.
TEST_P(ActionsFamilyTest, StepsByFrameTimeLandsExactlyOnTheTargetAndFinishesAFrameLater) {
    const FamilyCase& c = GetParam();
    Coroutine handle = host->StartCoroutine(c.make(target, 0.5f));
    EXPECT_FLOAT_EQ(c.read(target), 0.25f) << "first step inside the start call";
    std::vector<float> seen;
    for (int i = 0; i < 3; ++i) {
        Step(1, kFrame);
        seen.push_back(c.read(target));
    }
    // The steps on the way may carry rounding and are compared loosely; the last one must equal
    // the target bit for bit.
    EXPECT_FLOAT_EQ(seen[0], 0.5f);
    EXPECT_FLOAT_EQ(seen[1], 0.75f);
    EXPECT_EQ(seen[2], 1.0f) << "the step that reaches 1 writes the target exactly";
    EXPECT_TRUE(handle.IsRunning());
    Step(1, kFrame);
    EXPECT_TRUE(handle.IsFinished()) << "finished on the frame after the last write";
    EXPECT_EQ(c.read(target), 1.0f);
}

// Zero duration must not turn into a division that leaves the value undefined: progress counts as
// 1 in the first step. The end still comes a frame later, as with any other duration.
TEST_P(ActionsFamilyTest, ZeroDurationWritesTheTargetInsideTheStartCall) {
    const FamilyCase& c = GetParam();
    Coroutine handle = host->StartCoroutine(c.make(target, 0));
    EXPECT_EQ(c.read(target), 1.0f);
    EXPECT_TRUE(handle.IsRunning());
    Step(1, kFrame);
    EXPECT_TRUE(handle.IsFinished());
}

// The first step would be 0.125 / 0.1 = 1.25 of the way, so progress has to be capped at 1 or the
// value would overshoot to 1.25.
TEST_P(ActionsFamilyTest, FrameLongerThanTheDurationGivesOneExactWrite) {
    const FamilyCase& c = GetParam();
    host->StartCoroutine(c.make(target, 0.1f));
    EXPECT_EQ(c.read(target), 1.0f);
}

// Progress grows by scaled frame time. Four frames at scale 0 add nothing to the 0.25 of the start
// call, and the first frame at scale 1 goes on from there to 0.5 instead of catching up on the
// pause.
TEST_P(ActionsFamilyTest, StandsStillWhileTheTimeScaleIsZero) {
    const FamilyCase& c = GetParam();
    host->StartCoroutine(c.make(target, 0.5f));
    Time::timeScale = 0;
    Step(4, kFrame);
    EXPECT_FLOAT_EQ(c.read(target), 0.25f);
    Time::timeScale = 1;
    Step(1, kFrame);
    EXPECT_FLOAT_EQ(c.read(target), 0.5f);
}

// Returns the component g already has, or adds one. A start function can thus run on an object
// that has the component without leaving two of them, of which the reading function's GetComponent
// would have to pick one.
template <class T>
T* Ensure(GameObject* g) {
    if (T* existing = g->GetComponent<T>()) return existing;
    return g->AddComponent<T>();
}

// Colour members start from (0.2, 0.4, 0.6, 0) and drive alpha (or, for ChangeColor on a
// material, every channel) toward 1.
constexpr Color kStart{0.2f, 0.4f, 0.6f, 0};

// The Move entries set no start value and count on a new object standing at the origin. The others
// write theirs first, since a value left at its default need not be 0.
const FamilyCase kFamily[] = {
    {"MoveGameObject", [](GameObject* g, float d) { return Actions::Move(g, Vector3(1, 0, 0), d); },
     [](GameObject* g) { return g->transform()->localPosition.x; }},
    {"MoveTransform",
     [](GameObject* g, float d) { return Actions::Move(g->transform(), Vector3(0, 1, 0), d); },
     [](GameObject* g) { return g->transform()->localPosition.y; }},
    {"ZoomTo",
     [](GameObject* g, float d) {
         // Zeroed so that the scale runs from 0 to 1 like the other entries; a new object's scale
         // would leave nothing to zoom.
         g->transform()->localScale = Vector3(0, 0, 0);
         return Actions::ZoomTo(g, Vector3(1, 1, 1), d);
     },
     [](GameObject* g) { return g->transform()->localScale.y; }},
    {"FadeImage",
     [](GameObject* g, float d) {
         auto* image = Ensure<Image>(g);
         image->color = kStart;
         return Actions::FadeTo(image, 1, d);
     },
     [](GameObject* g) { return g->GetComponent<Image>()->color.a; }},
    {"FadeText",
     [](GameObject* g, float d) {
         auto* text = Ensure<Text>(g);
         text->color = kStart;
         return Actions::FadeTo(text, 1, d);
     },
     [](GameObject* g) { return g->GetComponent<Text>()->color.a; }},
    {"FadeTextMesh",
     [](GameObject* g, float d) {
         auto* text = Ensure<TextMesh>(g);
         text->color = kStart;
         return Actions::FadeTo(text, 1, d);
     },
     [](GameObject* g) { return g->GetComponent<TextMesh>()->color.a; }},
    {"FadeSpriteRenderer",
     [](GameObject* g, float d) {
         auto* sr = Ensure<SpriteRenderer>(g);
         sr->color = kStart;
         return Actions::FadeTo(sr, 1, d);
     },
     [](GameObject* g) { return g->GetComponent<SpriteRenderer>()->color.a; }},
    {"FadeSceneObject",
     [](GameObject* g, float d) {
         Ensure<SpriteRenderer>(g)->color = kStart;
         return Actions::FadeTo(Ref<GameObject>(g), 1, d);
     },
     [](GameObject* g) { return g->GetComponent<SpriteRenderer>()->color.a; }},
    {"FadeParticles",
     [](GameObject* g, float d) {
         auto* ps = Ensure<ParticleSystem>(g);
         ps->startColor = kStart;
         return Actions::FadeTo(ps, 1, d);
     },
     [](GameObject* g) { return g->GetComponent<ParticleSystem>()->startColor.a; }},
    {"FadeMeshRenderer",
     [](GameObject* g, float d) {
         auto* mr = Ensure<MeshRenderer>(g);
         // The renderer needs a material before a colour can be set on it; without one the fade
         // fails, as a test further down shows. The colour is written and read through material()
         // alike.
         mr->setSharedMaterial(Material::Instantiate(Material("shared")));
         mr->material()->setColor(kStart);
         return Actions::FadeTo(mr, 1, d);
     },
     [](GameObject* g) { return g->GetComponent<MeshRenderer>()->material()->color().a; }},
    {"ChangeColorMaterial",
     [](GameObject* g, float d) {
         auto* mr = Ensure<MeshRenderer>(g);
         mr->setSharedMaterial(Material::Instantiate(Material("tint")));
         // The routine gets the material itself and the property's id, not the renderer. The
         // reading function therefore goes back to sharedMaterial() and looks the same property up
         // by its name.
         Material* m = mr->sharedMaterial();
         m->SetColor("_Tint", Color(0, 0, 0, 0));
         return Actions::ChangeColor(m, Material::PropertyToID("_Tint"), Color(1, 1, 1, 1), d);
     },
     [](GameObject* g) {
         return g->GetComponent<MeshRenderer>()->sharedMaterial()->GetColor("_Tint").g;
     }},
    {"Jump",
     [](GameObject* g, float d) {
         // Height 0 keeps the arc flat, which leaves x as the value that follows the progress.
         return Actions::Jump(g->transform(), Vector3(0, 0, 0), Vector3(1, 0, 0), d, 0);
     },
     [](GameObject* g) { return g->transform()->localPosition.x; }},
};

// The generator builds each test's name from its entry, so a failure names the member and not just
// an index.
INSTANTIATE_TEST_SUITE_P(Actions, ActionsFamilyTest, ::testing::ValuesIn(kFamily),
                         [](const auto& param) { return std::string(param.param.name); });

// The fade writes 0.75 in the start call and 0 on the third step after it. Since the awaited
// routine ends a frame after its last write, the caller wakes on the fourth step, never in the
// frame of the write itself.
TEST_F(ActionsTest, ACallerWaitingOnAFadeResumesOnTheFrameAfterItsLastWrite) {
    auto* image = target->AddComponent<Image>();
    image->color = Color(1, 1, 1, 1);
    int resumedAt = -1;
    // The lambda takes the panel and the result as parameters because the coroutine keeps its
    // parameters, whereas captures would stay in the lambda object. The reference must outlive the
    // routine; here it points at a local of the test.
    auto caller = [](Image* panel, int& resumed) -> Routine {
        co_await Actions::FadeTo(panel, 0, 0.5f);
        resumed = Time::frameCount();
    };
    const int start = Time::frameCount();
    host->StartCoroutine(caller(image, resumedAt));
    EXPECT_FLOAT_EQ(image->color.a, 0.75f);
    Step(3, kFrame);
    EXPECT_EQ(image->color.a, 0.0f);
    EXPECT_EQ(resumedAt, -1);
    Step(1, kFrame);
    EXPECT_EQ(resumedAt, start + 4);
}

// The failure shows right after the start call, with a message naming the object, and nothing is
// thrown into the test. The second half runs the same fade on the same renderer to show that the
// failed routine left nothing behind that blocks it.
TEST_F(ActionsTest, FadingAMeshRendererWithoutAMaterialEndsWithAnErrorAndTheGameGoesOn) {
    auto* bare = target->AddComponent<MeshRenderer>();
    Coroutine fade = host->StartCoroutine(Actions::FadeTo(Ref<MeshRenderer>(bare), 0, 0.5f));
    EXPECT_TRUE(fade.Failed());
    EXPECT_TRUE(Logged("the MeshRenderer of 'target' has no material to fade"));
    // A material given later fades as usual.
    bare->setSharedMaterial(Material::Instantiate(Material("late")));
    bare->material()->setColor(Color(1, 1, 1, 1));
    host->StartCoroutine(Actions::FadeTo(Ref<MeshRenderer>(bare), 0, 0.5f));
    Step(4, kFrame);
    EXPECT_EQ(bare->material()->color().a, 0.0f);
}

// The routine takes the colour in its first step and writes that red, green and blue back with
// each new alpha. A colour set by other code during the fade is therefore overwritten on the next
// step.
TEST_F(ActionsTest, FadeKeepsTheColourOfItsFirstStep) {
    auto* image = target->AddComponent<Image>();
    image->color = Color(0.2f, 0.4f, 0.6f, 1);
    host->StartCoroutine(Actions::FadeTo(image, 0, 0.5f));
    // Alpha is kept, so the change touches just the channels that the fade should restore.
    image->color = Color(1, 0, 0, image->color.a);
    Step(1, kFrame);
    EXPECT_EQ(image->color.r, 0.2f);
    EXPECT_EQ(image->color.g, 0.4f);
    EXPECT_EQ(image->color.b, 0.6f);
    EXPECT_FLOAT_EQ(image->color.a, 0.5f);
}

// The shorter fade goes 0.125 / 0.3 = 0.42, 0.83, 1 and lands on the second step; the longer one
// writes until the third. Whichever writes last must write exactly 0, or the panel would stay
// faintly visible.
TEST_F(ActionsTest, TwoFadesOfOnePanelTowardZeroBothEndAtZero) {
    auto* image = target->AddComponent<Image>();
    Coroutine a = host->StartCoroutine(Actions::FadeTo(image, 0, 0.5f));
    Coroutine b = host->StartCoroutine(Actions::FadeTo(image, 0, 0.3f));
    Step(6, kFrame);
    EXPECT_TRUE(a.IsFinished() && b.IsFinished());
    EXPECT_EQ(image->color.a, 0.0f);
}

TEST_F(ActionsTest, LandsExactlyWhereStartPlusTheFullDistanceWouldMissInFloats) {
    // In single precision 1.7 + (0.7 - 1.7) is not 0.7; the last write must still be 0.7.
    target->transform()->localPosition = Vector3(1.7f, 3.3f, 1.7f);
    // Position and scale are separate fields, so the move and the zoom can run side by side on one
    // transform without overwriting each other.
    target->transform()->localScale = Vector3(3.3f, 3.3f, 3.3f);
    host->StartCoroutine(Actions::Move(target, Vector3(0.7f, 0.9f, 7.77f), 0.5f));
    host->StartCoroutine(Actions::ZoomTo(target, Vector3(1.1f, 0.7f, 0.9f), 0.5f));
    Step(3, kFrame);
    EXPECT_EQ(target->transform()->localPosition, Vector3(0.7f, 0.9f, 7.77f));
    EXPECT_EQ(target->transform()->localScale, Vector3(1.1f, 0.7f, 0.9f));
}

// A z of 0 in the target is taken as a real value and not as "leave z alone". Over 0.25 s the
// start call does half the way, the first step lands and the second ends the routine.
TEST_F(ActionsTest, ZoomToAFlatTargetFlattensTheZScale) {
    host->StartCoroutine(Actions::ZoomTo(target, Vector3(1.1f, 1.1f, 0), 0.25f));
    Step(2, kFrame);
    EXPECT_EQ(target->transform()->localScale, Vector3(1.1f, 1.1f, 0));
}

// Each step counts 0.02 / 0.08 = 0.25 whatever frame time is passed to Step, so even at scale 0
// the move makes a quarter in the start call and lands three steps later.
TEST_F(ActionsTest, MoveWithFixedTimeStepsByTheFixedStepEvenWhenTimeStandsStill) {
    Time::fixedDeltaTime = 0.02f;
    Time::timeScale = 0;
    Coroutine c = host->StartCoroutine(Actions::MoveWithFixedTime(target, Vector3(1, 0, 0), 0.08f));
    EXPECT_FLOAT_EQ(target->transform()->localPosition.x, 0.25f);
    Step(3, kFrame);
    EXPECT_EQ(target->transform()->localPosition.x, 1.0f);
    EXPECT_TRUE(c.IsRunning());
    Step(1, kFrame);
    EXPECT_TRUE(c.IsFinished());
}

// Two moments of failure. A renderer destroyed between steps is noticed on the next Step, so the
// routine must look at its target again each time; an object that never had one fails inside the
// start call.
TEST_F(ActionsTest, AMissingTargetFailsTheRoutineAndKeepsWhatEarlierStepsWrote) {
    auto* sr = target->AddComponent<SpriteRenderer>();
    sr->color = Color(1, 1, 1, 0);
    Coroutine c = host->StartCoroutine(Actions::FadeTo(Ref<GameObject>(target), 1, 0.5f));
    DestroyImmediate(sr);
    Step(1, kFrame);
    EXPECT_TRUE(c.Failed());

    GameObject* bare = GameObject::Create("bare");
    Coroutine d = host->StartCoroutine(Actions::ChangeColor(Ref<GameObject>(bare), Color::red, 1));
    EXPECT_TRUE(d.Failed()) << "no sprite renderer to look up";
}

// Progress still runs 0.25, 0.5, 0.75, 1, but each share is applied to the distance from the
// current colour, not from the first one. The values run ahead of the straight line, and the last
// step closes the whole rest.
TEST_F(ActionsTest, ChangeColorOnAnImageClosesTheShareOfTheWayLeftEachStep) {
    auto* image = target->AddComponent<Image>();
    image->color = Color(0, 0, 0, 0);
    host->StartCoroutine(Actions::ChangeColor(image, Color(1, 1, 1, 1), 0.5f));
    std::vector<float> seen{image->color.r};
    for (int i = 0; i < 3; ++i) {
        Step(1, kFrame);
        seen.push_back(image->color.r);
    }
    EXPECT_FLOAT_EQ(seen[0], 0.25f);
    EXPECT_FLOAT_EQ(seen[1], 0.625f);    // 0.25 + 0.75 × 0.5
    EXPECT_FLOAT_EQ(seen[2], 0.90625f);  // 0.625 + 0.375 × 0.75
    EXPECT_EQ(seen[3], 1.0f);
}

// This overload writes before it advances: progress 0 in the start call, then 0.25, 0.5 and 0.75,
// each applied to what is left, giving 0, 0.25, 0.625 and 0.90625. When progress reaches 1 the
// routine ends without a write, so callers must not count on the exact target colour.
TEST_F(ActionsTest, ChangeColorOnASceneObjectEndsShortOfItsTarget) {
    auto* sr = target->AddComponent<SpriteRenderer>();
    sr->color = Color(0, 0, 0, 1);
    Coroutine c =
        host->StartCoroutine(Actions::ChangeColor(Ref<GameObject>(target), Color::white, 0.5f));
    EXPECT_EQ(sr->color.r, 0.0f) << "the first step writes progress 0";
    Step(5, kFrame);
    EXPECT_TRUE(c.IsFinished());
    EXPECT_FLOAT_EQ(sr->color.r, 0.90625f) << "the step reaching 1 writes nothing";
}

// With a duration of one frame the write at progress 0 is the sole one, as the next step already
// reaches 1.
TEST_F(ActionsTest, ChangeColorOnASceneObjectWithinOneFrameChangesNothing) {
    auto* sr = target->AddComponent<SpriteRenderer>();
    sr->color = Color(0, 0, 0, 1);
    Coroutine c =
        host->StartCoroutine(Actions::ChangeColor(Ref<GameObject>(target), Color::white, kFrame));
    Step(3, kFrame);
    EXPECT_TRUE(c.IsFinished());
    EXPECT_EQ(sr->color, Color(0, 0, 0, 1));
}

// RotateBy is expected at the Euler sum (0, 30, 45) and not at a product of two quaternions, which
// can be a different rotation. Both objects have no parent, so local and world rotation agree.
TEST_F(ActionsTest, RotationsEndExactlyOnTheirTargets) {
    GameObject* other = GameObject::Create("other");
    other->transform()->SetRotation(Quaternion::Euler(0, 30, 0));
    host->StartCoroutine(Actions::RotateTo(target, Vector3(0, 90, 0), 0.5f));
    host->StartCoroutine(Actions::RotateBy(other, Vector3(0, 0, 45), 0.5f));
    Step(4, kFrame);
    EXPECT_EQ(target->transform()->localRotation, Quaternion::Euler(0, 90, 0));
    EXPECT_EQ(other->transform()->rotation(),
              Quaternion::Euler(Vector3(0, 30, 0) + Vector3(0, 0, 45)));
}

// The height follows a half sine over the progress: at a quarter y = 2 × sin(45°) = 1.41421, at
// half y = 2 × sin(90°) = 2. The end is compared exactly because the sine of pi is not quite 0 in
// floats.
TEST_F(ActionsTest, JumpArcsThroughItsHeightAndLandsExactly) {
    Transform* t = target->transform();
    host->StartCoroutine(Actions::JumpTo(t, Vector3(0, 0, 0), Vector3(4, 0, 0), 0.5f, 2));
    EXPECT_FLOAT_EQ(t->localPosition.x, 1);
    EXPECT_NEAR(t->localPosition.y, 1.41421f, 1e-4);
    Step(1, kFrame);
    EXPECT_FLOAT_EQ(t->localPosition.x, 2);
    EXPECT_FLOAT_EQ(t->localPosition.y, 2);
    Step(2, kFrame);
    EXPECT_EQ(t->localPosition, Vector3(4, 0, 0));
}

TEST_F(ActionsTest, AJumpLandsOnItsEndWhateverTheLastFrame) {
    struct Case {
        float duration;
        float frame;  // the frame time from the second step on
    };
    // One step past the end, two, and a frame of 2.5 durations, where sin(2.5 pi) is 1.
    for (const Case& c : {Case{0.5f, 0.3f}, Case{0.1f, 0.2f}, Case{0.1f, 0.25f}, Case{0.1f, 1}}) {
        GameObject* g = GameObject::Create("jumper");
        Transform* t = g->transform();
        // The start call uses the frame time of the step before it, so each case begins with the
        // last frame of the previous one: 0.125 s for the first, and 0.25 s, which is 2.5
        // durations, for the last.
        Coroutine jump = host->StartCoroutine(
            Actions::Jump(t, Vector3(0, 0, 0), Vector3(4, 0, 0), c.duration, 2));
        while (jump.IsRunning()) Step(1, c.frame);
        EXPECT_EQ(t->localPosition, Vector3(4, 0, 0))
            << "duration " << c.duration << ", frame " << c.frame;
    }
}

// The largest int has no exact float; the nearest is 2147483648, one too many, so a plain
// conversion back would overflow. The text is therefore checked on every frame and not just at the
// end.
TEST_F(ActionsTest, CountReachesTheLimitsOfAnIntWithoutPassingThem) {
    for (int count : {std::numeric_limits<int>::max(), std::numeric_limits<int>::min()}) {
        auto* label = GameObject::Create("label")->AddComponent<Text>();
        Coroutine c = host->StartCoroutine(Actions::Count(label, count, 1));
        long long last = 0;
        while (c.IsRunning()) {
            // Read as long long because the magnitude of the smallest int does not fit an int. The
            // start call has already written the label, so there is a number to parse in the first
            // round.
            const long long shown = std::stoll(label->text);
            // Multiplying by the sign turns the falling negative count into a rising one, so one
            // comparison serves both runs.
            EXPECT_GE(shown * (count > 0 ? 1 : -1), last * (count > 0 ? 1 : -1)) << label->text;
            EXPECT_LE(std::llabs(shown), std::llabs(static_cast<long long>(count))) << label->text;
            last = shown;
            Step(1, 0.03f);
        }
        EXPECT_EQ(label->text, std::to_string(count));
    }
}

// A quarter of 7 is 1.75, shown as 1; then 3.5 gives 3 and 5.25 gives 5. The negative run shows
// that the cut goes toward zero: -1.75 reads -1, where rounding down would give -2.
TEST_F(ActionsTest, CountShowsTruncatedWholeNumbersEndingOnTheCount) {
    struct Case {
        int count;
        std::vector<std::string> texts;
    };
    for (const Case& c : {Case{7, {"1", "3", "5", "7"}}, Case{-7, {"-1", "-3", "-5", "-7"}}}) {
        auto* label = GameObject::Create("label")->AddComponent<Text>();
        host->StartCoroutine(Actions::Count(label, c.count, 0.5f));
        std::vector<std::string> texts{label->text};
        for (int i = 0; i < 3; ++i) {
            Step(1, kFrame);
            texts.push_back(label->text);
        }
        EXPECT_EQ(texts, c.texts) << "count " << c.count;
    }
}

// A frame of 0.03 s is not exact in binary and never meets the duration evenly, so rounding gets
// its chance over some thirty steps. Equal neighbours are fine, since most frames add less than a
// whole number.
TEST_F(ActionsTest, CountNeverGoesBackOverManySmallSteps) {
    auto* label = target->AddComponent<Text>();
    Coroutine c = host->StartCoroutine(Actions::Count(label, 7, 1));
    int last = 0;
    while (c.IsRunning()) {
        Step(1, 0.03f);
        const int shown = std::stoi(label->text);
        EXPECT_GE(shown, last);
        EXPECT_LE(shown, 7);
        last = shown;
    }
    EXPECT_EQ(label->text, "7");
}

struct ShakeCase {
    float duration;
    // Where the object rests afterwards. From (2, 4, 5) x and y end at their start times the
    // duration, capped at 1: 0.5 s gives (1, 2), while 1 s and 1.5 s both give (2, 4). z stays 5.
    Vector3 end;
};

TEST_F(ActionsTest, ShakeWobblesAroundTheLocalOriginAndEasesBackByTheDuration) {
    for (const ShakeCase& c :
         {ShakeCase{0.5f, {1, 2, 5}}, ShakeCase{1.0f, {2, 4, 5}}, ShakeCase{1.5f, {2, 4, 5}}}) {
        GameObject* g = GameObject::Create("shaken");
        g->transform()->localPosition = Vector3(2, 4, 5);
        Coroutine shake = host->StartCoroutine(Actions::DoShake(g, c.duration, 0.3f, 20));
        bool moved = false;
        while (shake.IsRunning()) {
            const Vector3 p = g->transform()->localPosition;
            // The last write comes a frame before the routine ends, so the loop also sees the
            // resting place, which lies outside the shake's range and must be left out of the
            // bounds.
            if (p != c.end) {
                EXPECT_LE(std::abs(p.x), 0.3f);
                EXPECT_LE(std::abs(p.y), 0.3f);
                EXPECT_EQ(p.z, 5);
                // Without this an object parked at the origin would meet the bounds and pass as
                // shaken.
                moved |= p.x != 0 || p.y != 0;
            }
            Step(1, kFrame);
        }
        EXPECT_TRUE(moved) << "duration " << c.duration;
        EXPECT_EQ(g->transform()->localPosition, c.end) << "duration " << c.duration;
    }
}

// The zero case does not follow the scaling by duration, which would pull x and y to 0; the
// position stays as it was.
TEST_F(ActionsTest, ShakeOfZeroDurationWritesThePositionOnceAndFinishes) {
    target->transform()->localPosition = Vector3(2, 4, 5);
    Coroutine shake = host->StartCoroutine(Actions::DoShake(target, 0, 1, 1));
    EXPECT_EQ(target->transform()->localPosition, Vector3(2, 4, 5));
    Step(1, kFrame);
    EXPECT_TRUE(shake.IsFinished());
}

// Each step turns 90 × 0.125 = 11.25 degrees. The start call counts as one, so three more make 45.
TEST_F(ActionsTest, RotateAlwaysTurnsEveryFrameAndNeverFinishes) {
    Coroutine spin = host->StartCoroutine(Actions::RotateAlways(target, Vector3(0, 0, 1), 90));
    Step(3, kFrame);
    EXPECT_NEAR(Quaternion::Angle(target->transform()->rotation(), Quaternion::identity), 45, 1e-3);
    Step(100, kFrame);
    EXPECT_TRUE(spin.IsRunning());
}

// Called once a frame, it turns the object about its z axis only, a share of 8 × the frame time
// of the way that is left each call: toward a target along +x that is a quarter turn, reached in
// one call of an eighth of a second or more and approached ever more slowly below that.
TEST_F(ActionsTest, RotateAgainstTargetTurnsAboutZTowardTheTargetByTheFrameTime) {
    GameObject* other = GameObject::Create("other");
    other->transform()->SetPosition(Vector3(3, 0, 0));
    // Turns the object back to identity, then steps one frame of the wanted length so that the
    // first call already sees that frame time. Returns the angle after each call.
    auto turnedBy = [this, other](float frame, int calls) {
        target->transform()->SetRotation(Quaternion::identity);
        Step(1, frame);
        std::vector<float> angles;
        for (int i = 0; i < calls; ++i) {
            Actions::RotateAgainstTarget(target, other);
            float angle = 0;
            Vector3 axis;
            target->transform()->rotation().ToAngleAxis(angle, axis);
            // The same turn can be reported as 90 degrees about one axis or 270 about its
            // opposite; folding makes both read 90.
            angles.push_back(std::min(angle, 360 - angle));
            EXPECT_NEAR(std::abs(axis.z), 1, 1e-4) << "about z, frame " << frame;
            Step(1, frame);
        }
        return angles;
    };
    for (float frame : {0.125f, 0.5f}) {
        // The share is 8 × 0.125 = 1 and 8 × 0.5 = 4. The second must act as 1, and a further call
        // must not turn past the target.
        for (float angle : turnedBy(frame, 2)) EXPECT_NEAR(angle, 90, 1e-3) << "frame " << frame;
    }
    const std::vector<float> slow = turnedBy(0.025f, 30);
    const std::vector<float> faster = turnedBy(0.05f, 1);
    EXPECT_GT(slow[0], 0);
    EXPECT_LT(slow[0], faster[0]) << "a longer frame turns further";
    for (size_t i = 1; i < slow.size(); ++i) {
        EXPECT_GT(slow[i], slow[i - 1]) << "call " << i;
        // Each turn must be smaller than the one before; for the second call the earlier angle is
        // the 0 it started from. At 0.025 s the share is 0.2, so about 0.8 of the rest remains per
        // call and after thirty calls roughly 0.1 degree.
        EXPECT_LT(slow[i] - slow[i - 1], slow[i - 1] - (i > 1 ? slow[i - 2] : 0)) << "slowing";
    }
    EXPECT_LT(slow.back(), 90);
    EXPECT_GT(slow.back(), 89) << "close after thirty calls";
}

// Switching the owner off aborts the routine, which is a different end from finishing. The target
// stays active, so alpha remains at the 0.5 of the last step and is neither completed nor reset.
TEST_F(ActionsTest, RoutinesStopWithTheirOwnerAndLeaveTheLastWrite) {
    auto* image = target->AddComponent<Image>();
    image->color = Color(1, 1, 1, 0);
    Coroutine fade = host->StartCoroutine(Actions::FadeTo(image, 1, 0.5f));
    Step(1, kFrame);
    hostObject->SetActive(false);
    Step(3, kFrame);
    EXPECT_TRUE(fade.Aborted());
    EXPECT_FLOAT_EQ(image->color.a, 0.5f);
}

}  // namespace
