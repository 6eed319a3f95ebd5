// Scenes, templates and copies as data: loading modes, references, bad data and event lists.
#include <gtest/gtest.h>

#include "platform/Core/SceneObjects.h"
#include "platform/Core/Transform.h"
#include "platform/Core/TreeArena.h"
#include "platform/Runtime/Engine.h"
#include "platform/Scene/EventList.h"
#include "platform/Scene/Instantiate.h"
#include "platform/Scene/Resources.h"
#include "platform/Scene/SceneManager.h"
#include "platform/Scene/Serialization.h"
#include "platform/Scene/TypeRegistry.h"
#include "support/EngineTest.h"

namespace {

// Each Probe appends "<object name>.<callback>" here from Awake and OnEnable, so a test can ask
// which callbacks have run so far. The list sits at file scope and outlasts a single test, which
// is why SetUp empties it.
std::vector<std::string> events;

// Carries one field of each kind the tests feed from JSON: numbers, a text, a vector, references
// to a component, an object and a list of transforms, and an event list. The same type then serves
// the copying and instantiating tests.
class Probe : public Component {
public:
    static inline Ref<Probe> first;  // a static: survives reloads
    int number = 0;
    float speed = 1.5f;
    std::string label;
    Vector3 offset;
    Ref<Probe> partner;
    Ref<GameObject> target;
    std::vector<Ref<Transform>> points;
    EventList onPoke;
    // Not registered below, so it is no field of the scene data and starts at 0. Poke adds 1 and
    // Add adds its argument: one Add of 5 followed by one Poke leaves 6.
    int pokes = 0;
    void Poke() { ++pokes; }
    void Add(int n) { pokes += n; }

protected:
    void Awake() override {
        events.push_back(name() + ".Awake");
        // A Ref tests false both when it was never set and when its object has been destroyed. A
        // probe of a reloaded scene can therefore take the slot of a dead one, while a live holder
        // is never displaced.
        if (!first) first = this;
    }
    void OnEnable() override { events.push_back(name() + ".OnEnable"); }
};

// The strings are the keys scene files use, so renaming one here breaks the JSON in the tests
// below. A key that is not listed is an error, as the UnknownField case shows, and an event entry
// can bind only a method listed with Method.
const RegisterComponent<Probe> probeType("TestProbe", 0, [](auto& t) {
    t.Field("number", &Probe::number);
    t.Field("speed", &Probe::speed);
    t.Field("label", &Probe::label);
    t.Field("offset", &Probe::offset);
    t.Field("partner", &Probe::partner);
    t.Field("target", &Probe::target);
    t.Field("points", &Probe::points);
    t.Field("onPoke", &Probe::onPoke);
    t.Method("Poke", &Probe::Poke);
    t.Method("Add", &Probe::Add);
});

// Counts its live copies, and how many were alive when the last one was made.
class Census : public Component {
public:
    static inline int alive = 0;
    // Stays -1 until a first copy is made, which keeps "no copy yet" apart from 0, "made while
    // none was alive".
    static inline int aliveAtMaking = -1;
    // The post-increment stores the count without the new copy. With one copy running, the next
    // one records 1 and raises alive to 2; a record of 0 means the old copy was destroyed first.
    Census() { aliveAtMaking = alive++; }
    ~Census() override { --alive; }
};
const RegisterComponent<Census> censusType("TestCensus", 0, [](auto&) {});

// Notes whether the file's node it was read from lay in the memory of the file's own tree.
struct TreeSpot {
    bool inArena = false;
};

}  // namespace

// An explicit specialization has to stand in a namespace that encloses the primary template, so
// the unnamed namespace is closed around it. It also has to come before the registration of
// TreeWitness, whose field is read through it.
template <>
struct Serializer<TreeSpot> {
    static void Read(const nlohmann::json& j, TreeSpot& out, ReadContext&) {
        // Looks at the address of the node, not at its value, so whatever the scene gives for
        // "spot" will do. The key still has to be there for this reader to run.
        out.inArena = platform::TreeArena::Owns(&j);
    }
    static nlohmann::json Write(const TreeSpot&, WriteContext&) { return nullptr; }
};

namespace {

class TreeWitness : public Component {
public:
    TreeSpot spot;
};
const RegisterComponent<TreeWitness> treeWitnessType("TestTreeWitness", 0, [](auto& t) {
    t.Field("spot", &TreeWitness::spot);
});

class SceneTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        UseTempAssets();
        events.clear();
        // The static would otherwise carry a reference from one test into the next.
        Probe::first = nullptr;
        // The tests load by position in this list: 0 is Main, 1 is Level 0 and 2 is Bad. Bad.json
        // is not written here; each test that loads it writes its own text first.
        WriteAsset(
            "build.json",
            R"({"scenes": ["Assets/Scenes/Main.json", "Assets/Scenes/Level 0.json", "Assets/Scenes/Bad.json"]})");
        // Hub refers to "other", which stands later in the file, so references can be resolved
        // only once every object exists. "hub/Arm/Hand" is an id followed by a path of child
        // names.
        WriteAsset("Scenes/Main.json", R"({"objects": [
            {"name": "Hub", "id": "hub", "components": [
                {"type": "TestProbe", "number": 7, "label": "main", "offset": [1, 2, 3],
                 "partner": "other", "target": "hub/Arm/Hand", "points": ["hub", "other"],
                 "onPoke": [{"target": "other", "component": "TestProbe", "method": "Add", "argument": 5}]}],
             "children": [{"name": "Arm", "children": [{"name": "Hand"}]}]},
            {"name": "Other", "id": "other", "components": [{"type": "TestProbe"}]}]})");
        WriteAsset(
            "Scenes/Level 0.json",
            R"({"objects": [{"name": "LevelRoot", "components": [{"type": "TestProbe"}]}]})");
        ReloadBuildList();
    }
    // A new run reads build.json again, so this has to follow every write of that file.
    void ReloadBuildList() { Restart(); }
    GameObject* Find(const std::string& n) { return FindGameObject(n); }
};

TEST_F(SceneTest, SceneDataSetsFieldsAndResolvesReferences) {
    ASSERT_TRUE(Engine::LoadFirstScene());
    Probe* hub = Find("Hub")->GetComponent<Probe>();
    Probe* other = Find("Other")->GetComponent<Probe>();
    EXPECT_EQ(hub->number, 7);
    EXPECT_FLOAT_EQ(hub->speed, 1.5f) << "a field the data leaves out keeps its default";
    EXPECT_EQ(hub->label, "main");
    EXPECT_EQ(hub->offset, Vector3(1, 2, 3));
    EXPECT_EQ(hub->partner.TryGet(), other);
    EXPECT_EQ(hub->target->name(), "Hand");
    ASSERT_EQ(hub->points.size(), 2u);
    // The data gives the same id "other" here as for partner. The type of the field decides what
    // is taken from the object: a Transform here, a Probe there.
    EXPECT_EQ(hub->points[1].TryGet(), other->transform());
    // Runs the one entry of Hub's list, which calls Add with 5 on the probe of Other and leaves
    // Hub's own count alone.
    hub->onPoke.Invoke();
    EXPECT_EQ(other->pokes, 5);
    Find("Other")->SendMessage("Poke");
    EXPECT_EQ(other->pokes, 6);
}

TEST_F(SceneTest, SingleLoadReplacesScenesAndAdditiveAddsAfterAwake) {
    ASSERT_TRUE(Engine::LoadFirstScene());
    std::vector<std::string> loaded;
    int key = 0;
    // Added after Main has loaded, so only the two later loads reach it. The events list also
    // holds the callbacks of Main, hence the search for LevelRoot's entry in particular.
    SceneManager::sceneLoaded.Add(&key, [&](Scene s, LoadSceneMode) {
        loaded.push_back(s.name());
        EXPECT_NE(std::find(events.begin(), events.end(), "LevelRoot.OnEnable"), events.end())
            << "raised after Awake and OnEnable";
    });
    SceneManager::LoadScene("Level 0", LoadSceneMode::Additive);
    EXPECT_EQ(FindGameObject("LevelRoot"), nullptr) << "loads wait for the end of the frame";
    Step();
    EXPECT_NE(Find("LevelRoot"), nullptr);
    EXPECT_NE(Find("Hub"), nullptr);
    EXPECT_EQ(SceneManager::sceneCount(), 2);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Main");

    // Without a mode the load is a single one: it drops Main and the Level 0 added before, then
    // loads a fresh Level 0. That is why one scene remains and the same name is reported twice.
    SceneManager::LoadScene(1);
    Step();
    EXPECT_EQ(Find("Hub"), nullptr);
    EXPECT_NE(Find("LevelRoot"), nullptr);
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    EXPECT_EQ(loaded, (std::vector<std::string>{"Level 0", "Level 0"}));
}

TEST_F(SceneTest, KeptObjectsAndStaticsSurviveASingleReload) {
    ASSERT_TRUE(Engine::LoadFirstScene());
    // Keeps hold of the first load's probe on its own, because Probe::first is refilled during the
    // reload and could no longer show that the old object has died.
    Ref<Probe> firstHub = Probe::first;
    GameObject* keeper = GameObject::Create("Keeper");
    DontDestroyOnLoad(keeper);
    SceneManager::LoadScene(0);
    Step();
    EXPECT_NE(Find("Keeper"), nullptr);
    EXPECT_FALSE(firstHub) << "the old scene's objects are destroyed";
    ASSERT_NE(Find("Hub"), nullptr);
    EXPECT_EQ(Probe::first.TryGet(), Find("Hub")->GetComponent<Probe>())
        << "the static outlived the reload and the new hub took the dead slot";
}

// Three reloads of index 0 tell the two orders apart. Unchanged text lets the old copy go first,
// text that fails to load leaves it running, and changed text that loads replaces it only after
// the new copy exists.
TEST_F(SceneTest, AReloadFreesTheRunningCopyFirstUnlessTheFileChanged) {
    const std::string scene =
        R"({"objects": [{"name": "%s", "components": [{"type": "TestCensus"}]}]})";
    auto named = [&](const char* name) {
        std::string text = scene;
        // Replaces the two characters of the %s mark by hand. The text is a fresh copy on each
        // call, so the pattern can be filled in again with another name.
        return text.replace(text.find("%s"), 2, name);
    };
    WriteAsset("Scenes/Main.json", named("Hub"));
    ASSERT_TRUE(Engine::LoadFirstScene());
    ASSERT_EQ(Census::alive, 1);

    SceneManager::LoadScene(0);
    Step();
    EXPECT_EQ(Census::aliveAtMaking, 0) << "the same text: the old copy is gone before the new one";
    EXPECT_EQ(Census::alive, 1);

    // A file changed since it was read may fail: the running scene then stays.
    WriteAsset("Scenes/Main.json", R"({"objects": [{"components": [{"type": "NoSuchThing"}]}]})");
    SceneManager::LoadScene(0);
    Step();
    EXPECT_NE(Find("Hub"), nullptr);
    EXPECT_EQ(Census::alive, 1);

    WriteAsset("Scenes/Main.json", named("Hub2"));
    SceneManager::LoadScene(0);
    Step();
    EXPECT_EQ(Census::aliveAtMaking, 1) << "changed text: made while the old copy runs";
    EXPECT_EQ(Find("Hub"), nullptr);
    EXPECT_NE(Find("Hub2"), nullptr);
    EXPECT_EQ(Census::alive, 1);
}

TEST_F(SceneTest, AFilesTreeIsReadFromMemoryOfItsOwnHandedBackAfterEachLoad) {
    {
        // The braces end this probe's life before any scene is loaded; it must not hold the arena
        // while a load wants it.
        platform::TreeArena probe;
        if (!probe.active()) GTEST_SKIP() << "no arena in this build";
    }
    WriteAsset(
        "Scenes/Main.json",
        R"({"objects": [{"name": "Hub", "components": [{"type": "TestTreeWitness", "spot": 1}]}]})");
    WriteAsset("Scenes/Bad.json", R"({"objects": [)");
    ASSERT_TRUE(Engine::LoadFirstScene());
    EXPECT_TRUE(Find("Hub")->GetComponent<TreeWitness>()->spot.inArena);
    EXPECT_TRUE(platform::TreeArena().active()) << "a load hands the arena back";

    SceneManager::LoadScene(2);  // not valid JSON
    Step();
    EXPECT_NE(Find("Hub"), nullptr);
    EXPECT_TRUE(platform::TreeArena().active()) << "so does a load that fails";
}

struct BadCase {
    const char* name;
    const char* scene;
    // Some cases start at the file name and others at the JSON path, because Logged looks for the
    // text anywhere in a line.
    const char* expected;  // file, JSON path and reason in one line
};

class SceneBadDataTest : public SceneTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(SceneBadDataTest, FailsWithOneLineNamingFileAndPathAndTheGameGoesOn) {
    ASSERT_TRUE(Engine::LoadFirstScene());
    WriteAsset("Scenes/Bad.json", GetParam().scene);
    // Drops what the first scene and the set-up logged, so that the count of one below covers the
    // failed load alone.
    LogCapture::Clear();
    SceneManager::LoadScene(2, LoadSceneMode::Single);
    Step();
    EXPECT_EQ(LogCapture::Lines().size(), 1u)
        << (LogCapture::Lines().empty() ? "" : LogCapture::Lines()[0].text);
    EXPECT_TRUE(Logged(GetParam().expected)) << LogCapture::Texts()[0];
    EXPECT_NE(Find("Hub"), nullptr) << "the running scene stays";
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    Step();
}

// Indices in the expected paths count from 0 at each level: the first component of the first child
// of the first object is /objects/0/children/0/components/0. Text the parser itself rejects, such
// as 1e999, which exceeds the largest double, has no such path. The name becomes part of the
// test's name, so it must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, SceneBadDataTest,
    ::testing::Values(
        BadCase{"UnknownType",
                R"({"objects": [{"name": "a", "components": [{"type": "NoSuchThing"}]}]})",
                "Assets/Scenes/Bad.json: /objects/0/components/0/type: unknown component type "
                "'NoSuchThing'"},
        BadCase{
            "WrongFieldType",
            R"({"objects": [{"children": [{"components": [{"type": "TestProbe", "number": "seven"}]}]}]})",
            "Assets/Scenes/Bad.json: /objects/0/children/0/components/0/number: expected a whole "
            "number, got a text"},
        BadCase{
            "MissingReference",
            R"({"objects": [{"components": [{"type": "TestProbe", "partner": "ghost"}]}]})",
            "Assets/Scenes/Bad.json: /objects/0/components/0/partner: no object with id 'ghost'"},
        BadCase{
            "ReferenceWithoutComponent",
            R"({"objects": [{"id": "x"}, {"components": [{"type": "TestProbe", "partner": "x"}]}]})",
            "/objects/1/components/0/partner: object 'x' has no"},
        BadCase{"UnknownField",
                R"({"objects": [{"components": [{"type": "TestProbe", "numbr": 1}]}]})",
                "/objects/0/components/0/numbr: unknown field of TestProbe"},
        BadCase{
            "UnknownMethod",
            R"({"objects": [{"id": "a", "components": [{"type": "TestProbe", "onPoke": [{"target": "a", "component": "TestProbe", "method": "Nope"}]}]}]})",
            "/objects/0/components/0/onPoke/0/method: TestProbe has no bindable method 'Nope'"},
        BadCase{"NotJson", R"({"objects": [)", "Assets/Scenes/Bad.json: not valid JSON"},
        BadCase{"NumberBeyondADouble",
                R"({"objects": [{"components": [{"type": "TestProbe", "speed": 1e999}]}]})",
                "Assets/Scenes/Bad.json: not valid JSON: [json.exception.out_of_range.406] number "
                "overflow parsing '1e999'"},
        BadCase{"MissingTemplate", R"({"objects": [{"template": "Nowhere/Thing"}]})",
                "/objects/0/template: template 'Nowhere/Thing' could not be loaded"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(SceneTest, MissingTemplateNamesTheFile) {
    EXPECT_EQ(Resources::Load<GameObject>("Nowhere/Thing"), nullptr);
    EXPECT_TRUE(Logged("no template file"));
    EXPECT_TRUE(Logged("Nowhere/Thing.json"));
}

TEST_F(SceneTest, BuildListErrorsAreClear) {
    ASSERT_TRUE(Engine::LoadFirstScene());
    // Valid indices are 0 to 2. Both requests are refused during the call itself, with no Step
    // needed, and leave nothing pending.
    SceneManager::LoadScene(9);
    EXPECT_TRUE(Logged("build index 9 couldn't be loaded: the build list has 3 scenes"));
    SceneManager::LoadScene("Level 40", LoadSceneMode::Additive);
    EXPECT_TRUE(Logged("Scene 'Level 40' couldn't be loaded because it is not in the build list"));
    EXPECT_FALSE(SceneManager::loadPending());
}

TEST_F(SceneTest, APendingLoadSaysWhetherItReplacesTheScenes) {
    ASSERT_TRUE(Engine::LoadFirstScene());
    SceneManager::LoadScene(1, LoadSceneMode::Additive);
    EXPECT_TRUE(SceneManager::loadPending());
    EXPECT_FALSE(SceneManager::singleLoadPending()) << "a scene added keeps the loaded ones";
    // Asked for while the additive load is still waiting. One single load among the requests is
    // enough for singleLoadPending to be true, and one Step then clears both answers.
    SceneManager::LoadScene(0);
    EXPECT_TRUE(SceneManager::singleLoadPending());
    Step();
    EXPECT_FALSE(SceneManager::loadPending());
    EXPECT_FALSE(SceneManager::singleLoadPending());
}

TEST_F(SceneTest, TemplatesInstantiateWithCloneNamesAndRemappedReferences) {
    WriteAsset("Resources/Prefabs/Pair.json", R"({"name": "Pair", "id": "root",
        "components": [{"type": "TestProbe", "number": 3, "partner": "root/Half", "target": "root/Half"}],
        "children": [{"name": "Half", "components": [{"type": "TestProbe", "number": 4}]}]})");
    // The component entry names a type the template already has, so it changes that probe instead
    // of adding another: number goes from 3 to 30 and partner keeps the template's value.
    // Overrides are keyed by child path, and "p/Half" reaches into the placed copy through the id
    // given here.
    WriteAsset("Scenes/Level 0.json", R"({"objects": [
        {"template": "Prefabs/Pair", "name": "Placed", "id": "p", "position": [5, 0, 0],
         "components": [{"type": "TestProbe", "number": 30}],
         "overrides": {"Half": {"active": false}}},
        {"name": "User", "components": [{"type": "TestProbe", "target": "p/Half"}]}]})");
    ASSERT_TRUE(Engine::LoadFirstScene());
    SceneManager::LoadScene("Level 0", LoadSceneMode::Additive);
    Step();

    GameObject* placed = Find("Placed");
    ASSERT_NE(placed, nullptr);
    auto* probe = placed->GetComponent<Probe>();
    EXPECT_EQ(probe->number, 30);
    EXPECT_EQ(placed->transform()->position(), Vector3(5, 0, 0));
    GameObject* half = placed->transform()->Find("Half")->gameObject();
    EXPECT_FALSE(half->activeSelf());
    EXPECT_EQ(probe->partner->gameObject(), half)
        << "a reference inside the template points into the copy";
    EXPECT_EQ(Find("User")->GetComponent<Probe>()->target.TryGet(), half);

    GameObject* hub = Find("Hub");
    GameObject* copy = Instantiate(placed);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "Placed(Clone)");
    auto* copied = copy->GetComponent<Probe>();
    EXPECT_EQ(copied->number, 30);
    // Compares with the new copy's transform, since a reference left pointing at the child of
    // Placed would also be non-null.
    EXPECT_EQ(copied->partner->gameObject()->transform()->parent(), copy->transform());
    copied->target = hub;
    GameObject* second = Instantiate(copy);
    EXPECT_EQ(second->GetComponent<Probe>()->target.TryGet(), hub)
        << "a reference outside the tree keeps its target";
    // Repeated loads must give the same object, and its name must be unchanged by the copies
    // placed from it.
    EXPECT_EQ(Resources::Load<GameObject>("Prefabs/Pair"),
              Resources::Load<GameObject>("Prefabs/Pair"));
    EXPECT_EQ(Resources::Load<GameObject>("Prefabs/Pair")->name(), "Pair");
}

TEST_F(SceneTest, TemplatesAreAssetsAndAreNotDestroyed) {
    WriteAsset("Resources/Prefabs/One.json", R"({"name": "One"})");
    GameObject* t = Resources::Load<GameObject>("Prefabs/One");
    ASSERT_NE(t, nullptr);
    Destroy(t);
    // Gives a destruction the end of a frame to happen in, so the pointer compared below has
    // outlived the moment it would have gone.
    Step();
    EXPECT_TRUE(Logged("is an asset and is not destroyed"));
    EXPECT_EQ(Resources::Load<GameObject>("Prefabs/One"), t);
}

TEST_F(SceneTest, BuildListPathsStayInsideTheAssetsFolder) {
    WriteAsset("build.json", R"({"scenes": ["/etc/hostname", "Assets/../../outside.json"]})");
    Restart();
    EXPECT_FALSE(Engine::LoadFirstScene());
    // The first path was refused by LoadFirstScene, which takes index 0; this asks for the second.
    // One refusal each makes the two lines counted below.
    SceneManager::LoadScene(1);
    Step();
    EXPECT_EQ(LoggedCount("refused path"), 2);
}

TEST_F(SceneTest, ResourcePathsCannotLeaveTheResourcesFolder) {
    // SetUp has written Scenes/Main.json, so this path leads to an existing file and null cannot
    // be put down to a missing one.
    EXPECT_EQ(Resources::Load<GameObject>("../Scenes/Main"), nullptr);
    EXPECT_EQ(Resources::Load<GameObject>("/etc/passwd"), nullptr);
    EXPECT_TRUE(Logged("refused path"));
}

TEST_F(SceneTest, FieldCopyCopiesValuesAndKeepsReferences) {
    ASSERT_TRUE(Engine::LoadFirstScene());
    Probe* hub = Find("Hub")->GetComponent<Probe>();
    Probe* other = Find("Other")->GetComponent<Probe>();
    ASSERT_TRUE(TypeRegistry::CopyFields(*hub, *other));
    EXPECT_EQ(other->number, 7);
    EXPECT_EQ(other->label, "main");
    // The copied partner still names Other, which now refers to itself: copying fields takes
    // references as they are, unlike Instantiate, which redirects those inside the copied tree.
    EXPECT_EQ(other->partner.TryGet(), other);
    EXPECT_EQ(other->onPoke.GetPersistentEventCount(), 1);
}

}  // namespace
