/*
 * Turns queued pointer and key events into per-frame down, held and up flags for game code to
 * poll. InputQueue only appends; in each new frame the first query or the BeforeUpdate system runs
 * Sync, which clears the previous edges and replays the queue in order, so later queries in that
 * frame find it already done. A press replayed inside a PointerCapture area is flagged, and the
 * Input queries then pass over it while the Raw queries still report it. All of this shares one
 * State, which a run reset replaces whole.
 */
#include "platform/Input/Input.h"

#include <array>
#include <limits>
#include <vector>

#include "platform/Core/FrameSystems.h"
#include "platform/Core/RunState.h"
#include "platform/Core/Time.h"

namespace {

constexpr size_t kKeys = static_cast<size_t>(KeyCode::Count);
constexpr size_t kButtons = static_cast<size_t>(Input::kButtonCount);

struct Event {
    enum class Kind { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp } kind;
    int code = 0;  // button or key
    Vector2 pixels;
};

struct Edges {
    bool down = false;
    bool held = false;
    bool up = false;
    // Decided by PressButton alone and kept after the release, so the up edge of a captured press
    // stays hidden too; the next press decides it afresh.
    bool captured = false;  // pointer buttons: the press began inside a capture
};

// Owners are compared by address and never dereferenced; Acquire keeps at most one entry for each.
struct Capture {
    const void* owner;
    Vector2 min;
    Vector2 max;
};

struct State {
    std::vector<Event> queue;
    std::array<Edges, kButtons> buttons{};
    std::array<Edges, kKeys> keys{};
    Vector2 pointer;
    // Starts at 0, so events stay queued while Time::frameCount() is still 0.
    int frame = 0;  // the frame whose events have been taken in
    std::vector<Capture> captures;
};

// A function-local static is built on first use, so the state exists even when another file's
// static initialization gets here first.
State& state() {
    static State s;
    return s;
}

bool CoveredByCapture(Vector2 p) {
    for (const Capture& c : state().captures)
        if (p.x >= c.min.x && p.x <= c.max.x && p.y >= c.min.y && p.y <= c.max.y) return true;
    return false;
}

void Press(Edges& e) {
    if (e.held) return;
    e.down = true;
    e.held = true;
}

// Tests held before Press does, because a repeated press must not decide captured again: a press
// begun outside a capture stays visible even if a second down arrives inside one.
void PressButton(Edges& e, Vector2 at) {
    if (e.held) return;
    Press(e);
    e.captured = CoveredByCapture(at);
}

void Release(Edges& e) {
    if (!e.held) return;
    e.up = true;
    e.held = false;
}

// Takes in the queued events once per frame. Called by the frame's system and by every query,
// so code that reads input before the system has run (fixed steps, other early systems) sees
// this frame's state too.
void Sync() {
    State& s = state();
    if (s.frame == Time::frameCount()) return;
    s.frame = Time::frameCount();
    for (Edges& e : s.buttons) e.down = e.up = false;
    for (Edges& e : s.keys) e.down = e.up = false;
    // The queue is moved out and then cleared, since the contents of a moved-from vector are
    // unspecified.
    const std::vector<Event> events = std::move(s.queue);
    s.queue.clear();
    for (const Event& ev : events) {
        // A negative code wraps to a huge value, so the upper-bound tests below reject it as well.
        // Keys also exclude 0, which is KeyCode::None.
        const auto code = static_cast<size_t>(ev.code);
        switch (ev.kind) {
            case Event::Kind::PointerDown:
                s.pointer = ev.pixels;
                if (code < kButtons) PressButton(s.buttons[code], ev.pixels);
                break;
            case Event::Kind::PointerMove:
                s.pointer = ev.pixels;
                break;
            case Event::Kind::PointerUp:
                s.pointer = ev.pixels;
                if (code < kButtons) Release(s.buttons[code]);
                break;
            case Event::Kind::KeyDown:
                if (code > 0 && code < kKeys) Press(s.keys[code]);
                break;
            case Event::Kind::KeyUp:
                if (code > 0 && code < kKeys) Release(s.keys[code]);
                break;
        }
    }
}

// Null for a number outside 0..2, which the queries turn into false. The pointer leads into the
// live state, so the next frame's Sync changes what it shows.
const Edges* ButtonState(int b) {
    Sync();
    if (b < 0 || b >= Input::kButtonCount) return nullptr;
    return &state().buttons[static_cast<size_t>(b)];
}

// The button as the game sees it: nothing of a press that belongs to a capture.
const Edges* Button(int b) {
    const Edges* e = ButtonState(b);
    return e && !e->captured ? e : nullptr;
}

const Edges* Key(KeyCode k) {
    Sync();
    const auto i = static_cast<size_t>(k);
    if (k == KeyCode::None || i >= kKeys) return nullptr;
    return &state().keys[i];
}

// The constant exists so that its initializer runs during static initialization. The reset drops
// captures, queued events and held keys together.
const bool registered = [] {
    platform::RegisterFrameSystem(FramePhase::BeforeUpdate, Sync);
    platform::RegisterRunReset([] { state() = State{}; });
    return true;
}();

void Push(Event::Kind kind, int code, Vector2 pixels) {
    state().queue.push_back(Event{kind, code, pixels});
}

}  // namespace

bool Input::GetMouseButtonDown(int button) {
    const Edges* e = Button(button);
    return e && e->down;
}
bool Input::GetMouseButton(int button) {
    const Edges* e = Button(button);
    return e && e->held;
}
bool Input::GetMouseButtonUp(int button) {
    const Edges* e = Button(button);
    return e && e->up;
}

Vector3 Input::mousePosition() {
    Sync();
    return {state().pointer.x, state().pointer.y, 0.0f};
}

// Counts buttons, not presses: button 0 released this frame while button 1 is held gives 2, but
// two quick taps of button 0 within one frame give 1.
int Input::touchCount() {
    Sync();
    int n = 0;
    for (const Edges& e : state().buttons) n += (!e.captured && (e.held || e.down || e.up)) ? 1 : 0;
    return n;
}

bool Input::GetKeyDown(KeyCode key) {
    const Edges* e = Key(key);
    return e && e->down;
}
bool Input::GetKey(KeyCode key) {
    const Edges* e = Key(key);
    return e && e->held;
}
bool Input::GetKeyUp(KeyCode key) {
    const Edges* e = Key(key);
    return e && e->up;
}

bool Input::anyKeyDown() {
    Sync();
    for (const Edges& e : state().buttons)
        if (e.down && !e.captured) return true;
    for (const Edges& e : state().keys)
        if (e.down) return true;
    return false;
}

bool Input::anyKey() {
    Sync();
    for (const Edges& e : state().buttons)
        if (e.held && !e.captured) return true;
    for (const Edges& e : state().keys)
        if (e.held) return true;
    return false;
}

void InputQueue::PointerDown(int button, Vector2 pixels) {
    Push(Event::Kind::PointerDown, button, pixels);
}
void InputQueue::PointerMove(Vector2 pixels) {
    Push(Event::Kind::PointerMove, 0, pixels);
}
void InputQueue::PointerUp(int button, Vector2 pixels) {
    Push(Event::Kind::PointerUp, button, pixels);
}
void InputQueue::KeyDown(KeyCode key) {
    Push(Event::Kind::KeyDown, static_cast<int>(key), {});
}
void InputQueue::KeyUp(KeyCode key) {
    Push(Event::Kind::KeyUp, static_cast<int>(key), {});
}
void InputQueue::Clear() {
    state().queue.clear();
}

// Infinite bounds pass the comparisons in CoveredByCapture for every finite point, so the screen
// size is not needed.
void PointerCapture::Acquire(const void* owner) {
    constexpr float kAll = std::numeric_limits<float>::infinity();
    Acquire(owner, {-kAll, -kAll}, {kAll, kAll});
}

void PointerCapture::Acquire(const void* owner, Vector2 min, Vector2 max) {
    for (Capture& c : state().captures)
        if (c.owner == owner) {
            c.min = min;
            c.max = max;
            return;
        }
    state().captures.push_back({owner, min, max});
}

// Leaves the button flags alone: a press already captured stays hidden through its release, even
// when the capture goes first.
void PointerCapture::Release(const void* owner) {
    std::erase_if(state().captures, [owner](const Capture& c) { return c.owner == owner; });
}

bool PointerCapture::active() {
    return !state().captures.empty();
}

// Looks at the captures held right now, without a Sync, so the answer can differ from the flag of
// a press taken in earlier.
bool PointerCapture::Covers(Vector2 pixels) {
    return CoveredByCapture(pixels);
}

bool PointerCapture::RawButtonDown(int button) {
    const Edges* e = ButtonState(button);
    return e && e->down;
}
bool PointerCapture::RawButton(int button) {
    const Edges* e = ButtonState(button);
    return e && e->held;
}
bool PointerCapture::RawButtonUp(int button) {
    const Edges* e = ButtonState(button);
    return e && e->up;
}
