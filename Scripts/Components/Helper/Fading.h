// Fading: drives an alpha towards 0 or 1 at `fadeSpeed` per second of game time and logs each
// frame's value. It draws nothing: nothing reads `fadeOutTexture` or `drawDepth`.
#pragma once

#include "platform/Core/Component.h"
#include "platform/Presentation/Texture.h"
#include "platform/Scene/SceneManager.h"

class Fading : public Component {
public:
    Ref<Texture> fadeOutTexture;
    float fadeSpeed = 0.8f;  // alpha per second
    int drawDepth = -1000;
    float alpha = 1;
    int fadeDir = -1;  // −1 towards 0, +1 towards 1

    // Sets the direction; returns `fadeSpeed`, so a full fade takes 1 ÷ the result seconds.
    float BeginFade(int direction);
    // BeginFade as scene data binds it (bound calls return nothing).
    void BeginFadeBound(int direction);

protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    void OnSceneLoaded(Scene scene, LoadSceneMode mode);
};
