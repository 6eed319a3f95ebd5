// Navigation: the one way to change scenes, behind a full-screen fade panel.
#pragma once

#include "platform/Core/Component.h"
#include "platform/Core/Routine.h"
#include "platform/Core/RunState.h"
#include "platform/Scene/SceneManager.h"

class Canvas;
class Image;

// An animated change fades the panel to opaque, waits, then replaces every scene; after every
// scene load (with autoHideLoadingPanel) the end-of-load fade uncovers the screen again. The
// level flow covers at once with FullFade and uncovers with EndLoad around its additive load.
// Requests made while a change runs are dropped; an end-of-load fade that a newer change
// overtook hides nothing and leaves isLoading set. Put this component on an object that stays
// active: its fades are routines on it, and the canvas object is hidden between changes.
class Navigation : public Component {
public:
    // It dies with its scene, and the next scene's takes the slot.
    static inline StaticInstance<Navigation, InstanceClaim::FirstLiveWins> Instance;

    // The fade canvas, shown while the panel covers the screen (editor-set).
    Ref<Canvas> canvas;
    // Full-screen panel; only its alpha is driven (editor-set).
    Ref<Image> panel;
    // Seconds of game time of the fade to opaque and of the end-of-load fade.
    float loadingTime = 0.6f;
    // A change has been accepted and the end-of-load fade has not finished.
    bool isLoading = false;
    // Run the end-of-load fade by itself after every scene load.
    bool autoHideLoadingPanel = true;

    // Changes to the scene with build index `level` (single load). Ignored while isLoading.
    // Animated: panel from transparent to opaque over loadingTime, then `delay` seconds, then
    // the load (at the end of that frame). Not animated: loads at once, canvas untouched.
    void LoadScene(int level, bool isToAnimate, float delay);
    // Covers the screen at once: panel alpha 1, canvas shown; isLoading untouched.
    void FullFade();
    // Starts the end-of-load fade and returns at once.
    void EndLoad();
    // Build index of the active scene.
    int GetCurrentSceneIndex() const;
    // A scene change has been accepted and has not finished: the live instance is loading.
    static bool IsLoading();
    static constexpr const char* kExitQuestion = "ARE YOU SURE YOU WANT TO EXIT??";

    // What one press of the on-screen Back button does, the first that applies: close the open
    // question dialog, close the open reward dialog, leave the shown shop page (the page
    // manager's current page named like its shop template): over the game-over screen by hiding
    // it, which returns to that screen as it was, else by reloading the main scene; nothing
    // during play, else ask whether to quit (YES quits once the dialog has closed).
    static void Back();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Routine StartLoadingScene(int level, float delay);
    Routine EndLoadingScene();
    void OnSceneLoaded(Scene scene, LoadSceneMode mode);
    void SetPanelAlpha(float alpha);
    void ShowCanvas(bool shown);

    // Changes accepted so far: an end-of-load fade that sees a newer one leaves the cover and
    // isLoading to it.
    int changesBegun_ = 0;
};
