/*
 * Gates one-shot sounds on a static on/off switch and changes the pitch of running sources. Awake
 * claims the shared slot and loads the switch from the store; from then on both PlaySound
 * overloads and PoolAndPlay test it, while ToggleSound flips and stores it. A pooled sound takes a
 * longer path: PoolAndPlay activates a copy, whose Sound component calls back into PlaySound.
 * ChangePitch and StopBG ignore the switch and can leave a source at another pitch, which the next
 * PlaySound resets to 1.
 */
#include "Services/SoundManager.h"

#include <algorithm>

#include "Components/Helper/ObjectPool.h"
#include "Services/UI/UISound.h"
#include "platform/Core/Log.h"
#include "platform/Core/RunState.h"
#include "platform/Core/Time.h"
#include "platform/Core/Transform.h"
#include "platform/Math/Mathf.h"
#include "platform/Prefs/PlayerPrefs.h"
#include "platform/Runtime/Engine.h"
#include "platform/Scene/TypeRegistry.h"
#include "platform/Tween/Tween.h"

namespace {
// Seconds of game time over which StopBG lowers the pitch to 0.
constexpr float kStopBgSeconds = 0.5f;

const RegisterComponent<SoundManager> registration("SoundManager", 0, [](auto& t) {
    t.Field("button", &SoundManager::button);
    t.Field("win", &SoundManager::win);
    t.Field("lost", &SoundManager::lost);
    t.Field("celebrate", &SoundManager::celebrate);
    t.Field("point", &SoundManager::point);
    t.Field("coinCollected", &SoundManager::coinCollected);
    t.Field("popUp", &SoundManager::popUp);
    t.Field("popIn", &SoundManager::popIn);
    t.Field("ropSuccess", &SoundManager::ropSuccess);
    t.Field("untangled", &SoundManager::untangled);
    t.Field("gotHit", &SoundManager::gotHit);
    t.Field("trapped", &SoundManager::trapped);
    t.Field("upgrade", &SoundManager::upgrade);
    t.Field("bg", &SoundManager::bg);
    t.Field("hitClip", &SoundManager::hitClip);
    t.Field("deathClip", &SoundManager::deathClip);
    t.Field("arrowClip", &SoundManager::arrowClip);
    t.Field("glassBreakClip", &SoundManager::glassBreakClip);
    t.Field("perfects", &SoundManager::perfects);
    t.Field("pool", &SoundManager::pool);
    t.Method("PlayPerfectSound", &SoundManager::PlayPerfectSound);
    t.Method("ResetSequence", &SoundManager::ResetSequence);
    t.Method("CheckSound", &SoundManager::CheckSound);
});

const RunStatics resets{SoundManager::isSound};
}  // namespace

void SoundManager::Awake() {
    Instance.Claim(this);
    // The switch is static, so this reread serves every manager, whether or not the claim above
    // won the slot.
    CheckSound();
}

void SoundManager::PlaySound(Ref<AudioSource> audio) {
    if (!isSound || !audio) return;
    audio->pitch = 1;
    audio->Play();
}

// The member pointer is resolved against whichever manager is live at the call, so callers name a
// role without holding a manager.
void SoundManager::Play(Ref<AudioSource> SoundManager::*role) {
    if (SoundManager* sounds = Instance.TryGet()) sounds->PlaySound(sounds->*role);
}

void SoundManager::PlaySound(Ref<AudioSource> audio, Ref<AudioClip> clip) {
    if (!isSound || !audio) return;
    // The clip stays in the source, so a later PlaySound without a clip plays this one again.
    audio->clip = clip;
    audio->pitch = 1;
    audio->Play();
}

void SoundManager::ToggleSound(const std::function<void(bool)>& isSoundOn) {
    isSound = !isSound;
    // Switching off makes isSound false and stores 1, which CheckSound reads back as off.
    PlayerPrefs::SetInt(IS_SOUND, isSound ? 0 : 1);
    isSoundOn(isSound);
    UISound::UpdateSoundIcon(isSound);
}

void SoundManager::CheckSound() {
    isSound = PlayerPrefs::GetInt(IS_SOUND) == 0;
    UISound::UpdateSoundIcon(isSound);
}

void SoundManager::PlayPerfectSound() {
    PlaySound(perfects.at(static_cast<std::size_t>(index)));
    // With three entries the calls play 0, 1, 2, 2 and so on until ResetSequence. The index
    // advances even while sound is off.
    index = std::min(index + 1, static_cast<int>(perfects.size()) - 1);
}

void SoundManager::ResetSequence() {
    index = 0;
}

void SoundManager::ChangePitch(AudioSource* source, float pitch, float duration) {
    Ref<AudioSource> target(source);
    // The tween runs on after this call returns, so the lambda holds a Ref and tests it before
    // each write.
    Tween::Value(source->gameObject(), source->pitch, pitch, duration, [target](float value) {
        if (target) target->pitch = value;
    });
}

void SoundManager::PoolAndPlay(GameObject* soundObj, Transform* t) {
    if (!isSound) return;
    GameObject* copy = pool->Pool(soundObj);
    // Position comes before activation because activating the copy starts its sound, which should
    // already be in place.
    if (t) copy->transform()->SetPosition(t->position());
    copy->SetActive(true);
}

void SoundManager::StopBG(AudioSource* s) {
    if (!s) return;
    s->StartCoroutine(IE_StopBG(Ref<AudioSource>(s)));
}

Routine SoundManager::IE_StopBG(Ref<AudioSource> s) {
    // Runs on the source's object, so it must not touch this manager.
    float progress = 0;
    while (progress < 1) {
        progress += Time::deltaTime() / kStopBgSeconds;
        // Frames of 0.125 s give pitch 0.75, 0.5, 0.25 and 0. A single 0.6 s frame brings progress
        // to 1.2, and the clamp keeps the pitch at 0 instead of -0.2.
        s->pitch = Mathf::Clamp01(1 - progress);
        co_await NextFrame;
    }
    s->Stop();
}

void SoundManager::HapticLight() {}

void SoundManager::HapticMedium() {}

void SoundManager::HapticHeavy() {}

void SoundManager::HapticFail() {}

void SoundManager::HapticSuccess() {}
