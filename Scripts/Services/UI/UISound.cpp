/*
 * Swaps the sound and music icons between their on and off sprites, taking both the sprites and
 * the image from the claimed instance. The on/off state is passed in and not kept, so a call made
 * before Awake has claimed the slot must be repeated for the icon to follow.
 */
#include "Services/UI/UISound.h"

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
}

void UISound::UpdateSoundIcon(bool isSound) {
    if (!Instance) return;
    Instance->soundImage->sprite = isSound ? Instance->soundOnSprite : Instance->soundOffSprite;
}

void UISound::UpdateMusicIcon(bool isMusic) {
    if (!Instance) return;
    Instance->musicImage->sprite = isMusic ? Instance->musicOnSprite : Instance->musicOffSprite;
}
