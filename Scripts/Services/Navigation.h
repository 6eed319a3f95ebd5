// Navigation: the one way to change scenes; for now without the fade panel.
#pragma once

#include "platform/Core/Component.h"

// The UI-framework work adds the canvas, the panel and the fades; FullFade and EndLoad are the
// cover around the level load, and LoadScene's animation and delay come with them.
class Navigation : public Component {
public:
    // The first live navigation; it dies with its scene.
    static inline Ref<Navigation> Instance;

    // Seconds of each fade.
    float loadingTime = 0.6f;
    // A scene change has been accepted and not yet uncovered.
    bool isLoading = false;
    bool autoHideLoadingPanel = true;

    // Replaces every loaded scene with build index `level` at the end of the frame. Ignored
    // while a change runs. isToAnimate and delay are accepted and not used yet.
    void LoadScene(int level, bool isToAnimate, float delay);
    // Covers the screen at once (no panel yet: nothing to show).
    void FullFade();
    // Uncovers the screen and clears isLoading (at once, until the fade exists).
    void EndLoad();

protected:
    void Awake() override;
};
