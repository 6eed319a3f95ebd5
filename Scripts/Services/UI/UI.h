// UI: the page manager: one current page on a canvas, switched by asking the current page to go
// and then making the next one from its template, with an optional loading panel faded in and
// out around the switch. Pages are recognised by name: a page made from a template carries the
// template's name. The Back chain reads the current page.
#pragma once

#include <functional>
#include <vector>

#include "platform/Core/Component.h"
#include "platform/Core/Routine.h"
#include "platform/Core/RunState.h"
#include "platform/Math/Vector3.h"

class Canvas;
class Image;

class UI : public Component {
public:
    using Callback = std::function<void(bool)>;

    // Seconds of game time of the loading panel's fades.
    static constexpr float kPanelFadeTime = 0.2f;
    // A page that has not agreed to go by then is switched away from all the same.
    static constexpr float kPageAnswerTimeout = 2.0f;

    // The first live page manager.
    static inline StaticInstance<UI, InstanceClaim::FirstLiveWins> Instance;

    // New pages go under its transform.
    Ref<Canvas> UICanvas;
    // Shown during a switch; only its alpha is driven.
    Ref<Image> iLoadingPanel;
    Ref<GameObject> menuPrefab;
    Ref<GameObject> gamePlayPrefab;
    Ref<GameObject> gameOverPrefab;
    Ref<GameObject> purchasePrefab;
    // Known page templates, searched by name.
    std::vector<Ref<GameObject>> pages;
    // The template of the page hidden last.
    Ref<GameObject> previousActivePage;
    // The page shown now (the scene may set it).
    Ref<GameObject> currentActivePage;
    // A switch is under way; further switches are ignored.
    bool isLoading = false;

    // Switches to a new page made from `UIPagePrefab`: the current page is asked to go (and
    // destroyed then when `isToDestroy`), the new one fills the canvas and becomes current. With
    // no current page the switch happens at once. Ignored while isLoading.
    void Show(Ref<GameObject> UIPagePrefab, bool isToDestroy, bool isToShowLoadingPanel);
    // Asks the current page to go; `isHidden(true)` once it agreed. No current page: nothing,
    // and `isHidden` is not called.
    void HideCurrentPage(bool isToDestroy, Callback isHidden);
    // Hides the current page without showing another, then `isFinished(true)`.
    void Hide(Callback isFinished, bool isToDestroy);
    // The image's alpha to `aValue` over `duration` seconds of game time.
    Routine FadeTo(Ref<Image> image, float aValue, float duration);
    // The transform's local position to `position` over `duration` seconds of game time (the
    // shared move transition).
    static Routine MoveTo(Ref<Transform> trans, Vector3 position, float duration);

protected:
    void Awake() override;
    void Start() override;

private:
    Routine ShowingUI(Ref<GameObject> UIPagePrefab, bool isToDestroy, bool isToShowLoadingPanel);
    void MakePage(const GameObject& UIPagePrefab);
    Routine HideLoadingPanel();
};
