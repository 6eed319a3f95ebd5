// GiftPanel: the steps both gift panels share: the score keeper's gem counter, the panel sounds
// and switching optional scene objects.
#pragma once

#include "platform/Core/Component.h"

class AudioSource;
class SoundManager;

namespace gift_panel {
// Shows or hides the score keeper's `rubyParent`; nothing when either is missing.
void ShowGems(bool shown);
// Plays one of the sound manager's sources; nothing without a live sound manager.
void Play(Ref<AudioSource> SoundManager::*role);
// Sets an optional scene object's active state.
void SetActive(const Ref<GameObject>& object, bool active);
}  // namespace gift_panel
