// GamePause: the game paused behind a screen that covers it, as a phone pauses an app behind a
// full-screen ad or a system screen. While anyone holds it, game time stands still whatever
// Time::timeScale says: from the next frame on, Time::deltaTime() reads 0 and Time::time() stays,
// so no fixed step, game-time wait, tween, animation, countdown or sound (sources play in game
// time) advances. Real time goes on, and so do the holders' own real-time timers; Updates still
// run, as at a time scale of 0. Game time moves again from the frame after the last release.
// Cleared by Engine::Init.
#pragma once

struct GamePause {
    // Pauses for `owner` (any stable address); holding twice is holding once.
    static void Hold(const void* owner);
    // Gives up `owner`'s hold; nothing when it holds none.
    static void Release(const void* owner);
    static bool active();
};
