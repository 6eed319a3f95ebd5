#include "Services/UI/UISound.h"

#include "Services/SoundManager.h"
#include "platform/Prefs/PlayerPrefs.h"
#include "platform/Runtime/Engine.h"
#include "platform/Scene/TypeRegistry.h"
#include "platform/UI/Graphic.h"

namespace {
const RegisterComponent<UISound> registration("UISound", 0, [](auto& t) {
    t.Field("soundOnSprite", &UISound::soundOnSprite);
    t.Field("soundOffSprite", &UISound::soundOffSprite);
    t.Field("soundImage", &UISound::soundImage);
    t.Field("soundImage2", &UISound::soundImage2);
    t.Field("musicOnSprite", &UISound::musicOnSprite);
    t.Field("musicOffSprite", &UISound::musicOffSprite);
    t.Field("musicImage", &UISound::musicImage);
});
}  // namespace

void UISound::Awake() {
    Instance.Claim(this);
    // The sound manager sets the icon when it wakes, which is before this one only when it
    // comes first in the scene: show the stored switch here too.
    if (Instance.TryGet() == this && soundImage)
        soundImage->sprite =
            PlayerPrefs::GetInt(SoundManager::IS_SOUND) == 0 ? soundOnSprite : soundOffSprite;
}

void UISound::UpdateSoundIcon(bool isSound) {
    if (!Instance) return;
    Instance->soundImage->sprite = isSound ? Instance->soundOnSprite : Instance->soundOffSprite;
}

void UISound::UpdateMusicIcon(bool isMusic) {
    if (!Instance) return;
    Instance->musicImage->sprite = isMusic ? Instance->musicOnSprite : Instance->musicOffSprite;
}
