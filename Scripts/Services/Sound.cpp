#include "Services/Sound.h"

#include "Services/SoundManager.h"
#include "platform/Scene/TypeRegistry.h"

namespace {
const RegisterComponent<Sound> registration("Sound", 0,
                                            [](auto& t) { t.Field("source", &Sound::source); });
}  // namespace

void Sound::OnEnable() {
    // A copy made while the manager is not up yet (a pool filling itself first) stays silent.
    if (SoundManager::Instance) SoundManager::Instance->PlaySound(source);
}

void Sound::Update() {
    if (!source->isPlaying()) gameObject()->SetActive(false);
}
