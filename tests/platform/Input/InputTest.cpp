// Pointer and key states across frames, fed through the queue and stepped by the engine.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/Core/SceneObjects.h"
#include "platform/Core/Time.h"
#include "platform/Input/Input.h"
#include "platform/Runtime/Engine.h"
#include "platform/Scene/TypeRegistry.h"
#include "support/EngineTest.h"

namespace {

// What a component sees of the primary pointer in each Update: "D" down, "H" held, "U" up.
class PointerWatcher : public Component {
public:
    // The three lists grow together, one entry per Update, so the same index in each describes the
    // same frame.
    std::vector<std::string> frames;
    std::vector<Vector3> positions;
    std::vector<int> touches;

protected:
    void Update() override {
        // The letters are added in a fixed order, so a string tells which states were true but not
        // which event came first: release then press reads "DHU".
        std::string s;
        if (Input::GetMouseButtonDown(0)) s += "D";
        if (Input::GetMouseButton(0)) s += "H";
        if (Input::GetMouseButtonUp(0)) s += "U";
        frames.push_back(s.empty() ? "-" : s);
        positions.push_back(Input::mousePosition());
        touches.push_back(Input::touchCount());
    }
};

// Reads input in the fixed step, which runs before the frame's input system.
class FixedReader : public Component {
public:
    // One entry per fixed step, so a frame may add none, one or several.
    std::vector<bool> downs;

protected:
    void FixedUpdate() override { downs.push_back(Input::GetKeyDown(KeyCode::Space)); }
};

class InputTest : public EngineTest {
protected:
    PointerWatcher* watcher = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        // The watcher gets its first Update in the first Step, so each Step adds one entry from
        // the start.
        watcher = GameObject::Create("watcher")->AddComponent<PointerWatcher>();
    }
};

// Per step: the events queued before it, then what Update sees of button 0.
struct PointerScript {
    const char* what;
    // An empty inner list is a frame without events, which shows how a state carries on or ends by
    // itself.
    std::vector<std::vector<std::pair<char, int>>> steps;  // ('d'|'u'|'m', button) per step
    std::vector<std::string> expected;
};

TEST_F(InputTest, PointerDownHeldUpAcrossFrames) {
    // Down and up are facts about the frame, held is the state after its last event. A press and
    // release in one frame therefore reads "DU" without H, and a release followed by a press while
    // held reads "DHU". Repeated presses and unmatched releases change nothing.
    const PointerScript scripts[] = {
        {"press, hold, release", {{{'d', 0}}, {}, {}, {{'u', 0}}, {}}, {"DH", "H", "H", "U", "-"}},
        {"press and release in one frame", {{{'d', 0}, {'u', 0}}, {}}, {"DU", "-"}},
        {"release then press again in one frame",
         {{{'d', 0}}, {{'u', 0}, {'d', 0}}, {}},
         {"DH", "DHU", "H"}},
        {"a second press while held is not a new down",
         {{{'d', 0}}, {{'d', 0}}, {{'u', 0}}},
         {"DH", "H", "U"}},
        {"a release without a press is not an up", {{{'u', 0}}, {}}, {"-", "-"}},
        {"other buttons leave button 0 alone",
         {{{'d', 1}}, {{'d', 2}, {'u', 1}}, {{'d', 7}, {'d', -1}}},
         {"-", "-", "-"}},
        {"moves alone change nothing", {{{'m', 0}}, {{'m', 0}}}, {"-", "-"}},
    };
    for (const PointerScript& script : scripts) {
        SCOPED_TRACE(script.what);
        // The step that releases the buttons after each script also adds an entry, which must not
        // count towards the next one.
        watcher->frames.clear();
        for (const auto& step : script.steps) {
            for (auto [kind, button] : step) {
                if (kind == 'd') InputQueue::PointerDown(button, {10, 20});
                if (kind == 'u') InputQueue::PointerUp(button, {10, 20});
                if (kind == 'm') InputQueue::PointerMove({5, 5});
            }
            Step();
        }
        EXPECT_EQ(watcher->frames, script.expected);
        // Leave nothing held for the next script.
        for (int b = 0; b < Input::kButtonCount; ++b) InputQueue::PointerUp(b, {0, 0});
        Step();
    }
}

TEST_F(InputTest, EventsWaitForTheNextFrame) {
    Step();
    InputQueue::PointerDown(0, {100, 200});
    // The queries see only what a frame has taken from the queue, so the game gets one unchanging
    // picture of the input throughout a frame.
    EXPECT_FALSE(Input::GetMouseButtonDown(0)) << "queued, not yet taken in";
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), Vector3(0, 0, 0));
    Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(0)) << "the state lasts until the next frame starts";
    EXPECT_EQ(Input::mousePosition(), Vector3(100, 200, 0));
}

TEST_F(InputTest, PositionFollowsEveryEventAndStays) {
    InputQueue::PointerDown(0, {100, 200});
    Step();
    InputQueue::PointerMove({110, 190});
    // Both moves fall into the same frame, so Update sees only the later position, 120, 180. The
    // release event moves the pointer as well.
    InputQueue::PointerMove({120, 180});
    Step();
    Step();
    InputQueue::PointerUp(0, {130, 170});
    Step();
    Step();
    const std::vector<Vector3> expected = {
        {100, 200, 0}, {120, 180, 0}, {120, 180, 0}, {130, 170, 0}, {130, 170, 0}};
    EXPECT_EQ(watcher->positions, expected);
    // The release arrives in the fourth step and the touch is still counted there; it is gone in
    // the fifth.
    EXPECT_EQ(watcher->touches, (std::vector<int>{1, 1, 1, 1, 0}))
        << "a touch counts in the frame it ends";
}

TEST_F(InputTest, TouchCountCountsPointersInUse) {
    InputQueue::PointerDown(0, {1, 1});
    // A second button counts as a second pointer. After its release the count stays 2 for that
    // frame and then drops to 1.
    InputQueue::PointerDown(1, {2, 2});
    Step();
    EXPECT_EQ(Input::touchCount(), 2);
    InputQueue::PointerUp(1, {2, 2});
    Step();
    EXPECT_EQ(Input::touchCount(), 2);
    Step();
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButton(1));
}

TEST_F(InputTest, KeysDownHeldUp) {
    InputQueue::KeyDown(KeyCode::Escape);
    InputQueue::KeyDown(KeyCode::C);
    // Pressed and released before one Step: C reports both down and up for that frame but is not
    // held, so a quick tap is not lost.
    InputQueue::KeyUp(KeyCode::C);
    Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::C));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::C));
    EXPECT_FALSE(Input::GetKey(KeyCode::C));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::anyKeyDown());
    EXPECT_TRUE(Input::anyKey());
    Step();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    // With C gone, Escape alone is still held: down lasted one frame, while held goes on until the
    // release is taken in.
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::C));
    EXPECT_FALSE(Input::anyKeyDown());
    InputQueue::KeyUp(KeyCode::Escape);
    Step();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    // Unlike the touch count, anyKey is already false in the frame of the release.
    EXPECT_FALSE(Input::anyKey());
    // None and out-of-range codes are never pressed.
    InputQueue::KeyDown(KeyCode::None);
    // Far beyond the known codes. Both the queue and the queries have to range-check it, as the
    // value is passed to each of them.
    InputQueue::KeyDown(static_cast<KeyCode>(9999));
    Step();
    EXPECT_FALSE(Input::anyKeyDown());
    EXPECT_FALSE(Input::GetKey(KeyCode::None));
    EXPECT_FALSE(Input::GetKey(static_cast<KeyCode>(9999)));
}

TEST_F(InputTest, AnyKeyDownIncludesPointerPresses) {
    InputQueue::PointerDown(2, {0, 0});
    Step();
    EXPECT_TRUE(Input::anyKeyDown());
    Step();
    EXPECT_FALSE(Input::anyKeyDown());
    // The button is still held, so anyKey stays true after the one frame in which anyKeyDown was.
    EXPECT_TRUE(Input::anyKey());
}

TEST_F(InputTest, FixedStepsSeeTheFramesInputToo) {
    auto* reader = GameObject::Create("reader")->AddComponent<FixedReader>();
    // A step of zero seconds runs Start without adding any fixed step.
    Step(1, 0);  // fixed updates start after Start
    InputQueue::KeyDown(KeyCode::Space);
    // Both fixed steps of this frame see the same press, so code that acts on a key press in
    // FixedUpdate can act twice. The spare half step keeps the counts clear of rounding: 2.5 gives
    // two steps, and the remaining 0.5 plus 1 gives one more, by which time the key is no longer
    // newly down.
    Step(1, Time::fixedDeltaTime * 2.5f);  // two fixed steps in this frame
    Step(1, Time::fixedDeltaTime);
    EXPECT_EQ(reader->downs, (std::vector<bool>{true, true, false}));
}

TEST_F(InputTest, ClearDropsQueuedEventsAndInitResetsState) {
    InputQueue::PointerDown(0, {5, 5});
    InputQueue::KeyDown(KeyCode::A);
    // Drops what is queued before a frame takes it in, so the next Step finds nothing.
    InputQueue::Clear();
    Step();
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetKey(KeyCode::A));

    InputQueue::PointerDown(0, {5, 5});
    InputQueue::KeyDown(KeyCode::A);
    Step();
    ASSERT_TRUE(Input::GetMouseButton(0));
    // Left in the queue on purpose: the restart has to reset the states already taken in and also
    // this event, which would otherwise show up as a press in the new run's first frame.
    InputQueue::KeyDown(KeyCode::B);  // queued, never taken in
    Restart();
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetKey(KeyCode::A));
    EXPECT_EQ(Input::mousePosition(), Vector3::zero);
    Step();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::B)) << "the queue is emptied too";
}

// A capture owns the presses that begin inside it: the game never sees them, the raw queries
// (the UI's) do; presses begun before it, or outside its area, stay the game's.
TEST_F(InputTest, APressThatBeginsInACaptureIsHiddenUntilItsRelease) {
    // Only the addresses matter here: each identifies its owner when a capture is acquired or
    // released.
    int overlay = 0, banner = 0;  // capture owners
    struct Frame {
        std::vector<std::pair<char, Vector2>> events;  // 'd' down, 'u' up, then the point
        // Runs ahead of the frame's events, so a capture acquired here already covers a press in
        // the same frame.
        std::function<void()> before;                  // capture changes before the events
        std::string game;                              // what Update sees: D, H, U or -
        bool raw;                                      // the raw held state after the frame
    };
    const Vector2 inside{100, 100}, stripPoint{50, 20}, above{50, 200};
    // Who owns a press is settled when it begins and holds until its release. The first press
    // stays hidden for three frames although the capture ends in the second. The next begins
    // without a capture, so the game sees its hold and its release even after one is acquired.
    const std::vector<Frame> frames = {
        {{{'d', inside}}, [&] { PointerCapture::Acquire(&overlay); }, "-", true},
        {{}, [&] { PointerCapture::Release(&overlay); }, "-", true},  // still the capture's press
        {{{'u', inside}}, nullptr, "-", false},
        {{{'d', inside}}, nullptr, "DH", true},  // a press begun before the capture
        {{}, [&] { PointerCapture::Acquire(&overlay); }, "H", true},
        {{{'u', inside}}, nullptr, "U", false},
        {{{'d', stripPoint}},
         [&] {
             // The overlay has no area and would hide presses everywhere, including the later one
             // above the strip. It has to go before the banner's limited capture can be tested:
             // 50, 20 lies within 540 by 64, and 50, 200 does not.
             PointerCapture::Release(&overlay);
             PointerCapture::Acquire(&banner, {0, 0}, {540, 64});
         },
         "-",
         true},
        {{{'u', stripPoint}}, nullptr, "-", false},
        {{{'d', above}, {'u', above}}, nullptr, "DU", false},  // outside the strip
    };
    for (size_t i = 0; i < frames.size(); ++i) {
        // Frames without a capture change hold an empty function, and calling one would throw.
        if (frames[i].before) frames[i].before();
        for (const auto& [kind, at] : frames[i].events)
            kind == 'd' ? InputQueue::PointerDown(0, at) : InputQueue::PointerUp(0, at);
        Step();
        EXPECT_EQ(watcher->frames.back(), frames[i].game) << "frame " << i;
        // The raw state follows the button itself, so it is true in the first two frames, where
        // the game sees nothing.
        EXPECT_EQ(PointerCapture::RawButton(0), frames[i].raw) << "frame " << i;
    }
    EXPECT_TRUE(PointerCapture::Covers(stripPoint));
    EXPECT_FALSE(PointerCapture::Covers(above));
    EXPECT_EQ(watcher->touches[0], 0) << "a captured press is no touch of the game's";
    // The banner never released its capture, so this shows that the restart drops it.
    Restart();
    EXPECT_FALSE(PointerCapture::active()) << "a new run starts without captures";
}

TEST(InputKeyCodeTest, NamesRoundTrip) {
    struct Row {
        KeyCode key;
        const char* name;
    };
    const Row rows[] = {{KeyCode::None, "None"},
                        {KeyCode::Escape, "Escape"},
                        {KeyCode::Space, "Space"},
                        {KeyCode::Return, "Return"},
                        {KeyCode::Backspace, "Backspace"},
                        {KeyCode::A, "A"},
                        {KeyCode::C, "C"},
                        {KeyCode::Z, "Z"},
                        {KeyCode::Alpha0, "Alpha0"},
                        {KeyCode::Alpha9, "Alpha9"},
                        {KeyCode::LeftArrow, "LeftArrow"},
                        {KeyCode::DownArrow, "DownArrow"},
                        {KeyCode::F12, "F12"},
                        {KeyCode::Slash, "Slash"}};
    for (const Row& r : rows) {
        EXPECT_EQ(KeyCodeName(r.key), r.name);
        EXPECT_EQ(KeyCodeFromName(r.name), r.key) << r.name;
    }
    // Every code has its own name.
    for (int i = 0; i < static_cast<int>(KeyCode::Count); ++i)
        EXPECT_EQ(KeyCodeFromName(KeyCodeName(static_cast<KeyCode>(i))), static_cast<KeyCode>(i))
            << i;
    // Names are case-sensitive, and an unknown or empty one gives None. A caller cannot tell a
    // misspelt name from the name "None" itself.
    EXPECT_EQ(KeyCodeFromName("escape"), KeyCode::None);
    EXPECT_EQ(KeyCodeFromName(""), KeyCode::None);
    // Count is one past the last code. It and negative values get the name of None instead of an
    // index outside the table.
    EXPECT_EQ(KeyCodeName(KeyCode::Count), "None");
    EXPECT_EQ(KeyCodeName(static_cast<KeyCode>(-3)), "None");
}

// A key field in data, by name.
class KeyBinding : public Component {
public:
    KeyCode key = KeyCode::None;
};
// The type and field names here are the ones the scene file in the test below uses to create the
// component and fill its key.
const RegisterComponent<KeyBinding> keyBindingType("TestKeyBinding", 0, [](auto& t) {
    t.Field("key", &KeyBinding::key);
});

class InputDataTest : public EngineTest {};

TEST_F(InputDataTest, KeyFieldsReadNames) {
    UseTempAssets();
    // The build list names the scene with its "Assets/" prefix, whereas the scene is written
    // relative to that folder.
    WriteAsset("build.json", R"({"scenes": ["Assets/Scenes/Keys.json"]})");
    WriteAsset("Scenes/Keys.json", R"({"objects": [{"name": "Back",
        "components": [{"type": "TestKeyBinding", "key": "Escape"}]}]})");
    // Both files are in place before the engine starts again, and the first scene is loaded from
    // them afterwards.
    Restart();
    // Stops the test if loading fails, since the next line follows the found object without a
    // check.
    ASSERT_TRUE(Engine::LoadFirstScene());
    EXPECT_EQ(FindGameObject("Back")->GetComponent<KeyBinding>()->key, KeyCode::Escape);
}

}  // namespace
