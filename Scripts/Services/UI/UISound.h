// UISound: the sound switch's on/off icon (and a music icon that nothing drives). It shows the
// stored switch when it wakes, whichever of it and the sound manager wakes first.
#pragma once

#include "platform/Core/Component.h"
#include "platform/Core/RunState.h"
#include "platform/Presentation/Texture.h"

class Image;

class UISound : public Component {
public:
    static inline StaticInstance<UISound, InstanceClaim::FirstLiveWins> Instance;

    // Editor-set.
    Ref<Sprite> soundOnSprite;
    Ref<Sprite> soundOffSprite;
    // Shows the sound state.
    Ref<Image> soundImage;
    Ref<Image> soundImage2;
    Ref<Sprite> musicOnSprite;
    Ref<Sprite> musicOffSprite;
    Ref<Image> musicImage;

    // Shows the on or off sprite; does nothing without a live instance.
    static void UpdateSoundIcon(bool isSound);
    static void UpdateMusicIcon(bool isMusic);

protected:
    void Awake() override;
};
