// Pointer and key input: what is pressed, held and released in the current frame.
#pragma once

#include "platform/Input/KeyCode.h"
#include "platform/Math/Vector2.h"
#include "platform/Math/Vector3.h"

// The state of the current frame. Events queued with InputQueue (by the front end or a test)
// take effect at the start of the next frame, before any Update, and hold for the whole frame:
// - "down" is true in the frame a press arrives, "up" in the frame a release arrives, "held"
//   while pressed at the end of the frame's events;
// - a press and a release in the same frame give down and up in that frame and nothing held;
// - a press of something already held, and a release of something not held, change nothing
//   (the pointer position still moves).
// Pointer buttons are 0 (primary / touch), 1 and 2; other numbers are never pressed.
// A press that begins inside a pointer capture (below) is hidden from every query here.
struct Input {
    static constexpr int kButtonCount = 3;

    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    // Last known pointer position: pixels, origin bottom-left, y up, z = 0.
    static Vector3 mousePosition();
    // Pointer buttons held, or pressed or released this frame (a touch counts in the frame it
    // ends, as on a phone).
    static int touchCount();

    static bool GetKeyDown(KeyCode key);
    static bool GetKey(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // Any key or pointer button pressed this frame.
    static bool anyKeyDown();
    // Any key or pointer button held.
    static bool anyKey();
};

// Pointer capture: something drawn over the game (a full-screen test ad, a banner) takes the
// presses that begin on it, as a native view over the game would on a phone.
// - A press that begins inside a capture's screen area belongs to the capture until it is
//   released: Input reports no down, held or up for it, and touchCount and anyKey leave it out.
// - A press that began before the capture keeps being reported as usual.
// - The UI event system reads the pointer through the Raw queries, which see every press, so the
//   overlay's own buttons work.
// Areas are screen pixels as for Input::mousePosition; edges included.
struct PointerCapture {
    // Takes the whole screen for `owner` (any stable address), or replaces its earlier area.
    static void Acquire(const void* owner);
    // Takes the rectangle min..max for `owner`.
    static void Acquire(const void* owner, Vector2 min, Vector2 max);
    // Gives up what `owner` holds; nothing when it holds nothing.
    static void Release(const void* owner);
    // Whether any capture is held / whether one covers the point.
    static bool active();
    static bool Covers(Vector2 pixels);

    static bool RawButtonDown(int button);
    static bool RawButton(int button);
    static bool RawButtonUp(int button);
};

// Where input enters the engine. Pixels as for Input::mousePosition.
struct InputQueue {
    static void PointerDown(int button, Vector2 pixels);
    static void PointerMove(Vector2 pixels);
    static void PointerUp(int button, Vector2 pixels);
    static void KeyDown(KeyCode key);
    static void KeyUp(KeyCode key);
    // Drops events not yet taken in; the current state stays.
    static void Clear();
};
