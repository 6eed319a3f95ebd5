// SoundManager: every sound of the game, over a fixed set of role sources, with the on/off switch.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/Core/Component.h"
#include "platform/Core/Routine.h"
#include "platform/Core/RunState.h"
#include "platform/Presentation/Audio.h"

class ObjectPool;

// Callers pass one of the role sources to PlaySound; it plays only while the switch is on. The
// switch is stored inverted under "isSound" (1 = off, 0 or absent = on) and reread by every new
// sound manager.
class SoundManager : public Component {
public:
    // The live sound manager; each load of the main scene hands the slot to the next one.
    static inline StaticInstance<SoundManager, InstanceClaim::FirstLiveWins> Instance;

    // Role sources, wired in the scene; any may be empty.
    Ref<AudioSource> button;
    Ref<AudioSource> win;
    Ref<AudioSource> lost;
    Ref<AudioSource> celebrate;
    Ref<AudioSource> point;
    Ref<AudioSource> coinCollected;
    Ref<AudioSource> popUp;       // a pin picked up
    Ref<AudioSource> popIn;       // a pin set into a slot
    Ref<AudioSource> ropSuccess;  // a rope freed
    Ref<AudioClip> untangled;
    Ref<AudioSource> gotHit;
    Ref<AudioSource> trapped;
    Ref<AudioSource> upgrade;
    // Background loop; only StopBG names it.
    Ref<AudioSource> bg;
    Ref<AudioClip> hitClip;
    Ref<AudioClip> deathClip;
    Ref<AudioClip> arrowClip;
    Ref<AudioClip> glassBreakClip;
    // Played in turn by PlayPerfectSound; needs at least one entry.
    std::vector<Ref<AudioSource>> perfects;

    // The switch: true = sound on. False until the first sound manager has read the store.
    static inline bool isSound = false;
    static inline const std::string IS_SOUND = "isSound";

    // Next position in perfects.
    int index = 0;
    // Source of the pooled one-shot sound objects (editor-set).
    Ref<ObjectPool> pool;

    // Plays `audio` from its start at pitch 1 while sound is on; an empty source plays nothing.
    void PlaySound(Ref<AudioSource> audio);
    // The same with `clip` put into the source first.
    void PlaySound(Ref<AudioSource> audio, Ref<AudioClip> clip);
    // Plays one role source of the live sound manager (Play(&SoundManager::button)); nothing
    // without one.
    static void Play(Ref<AudioSource> SoundManager::*role);
    // Flips the switch, stores it, then calls isSoundOn with the new state and updates the icon.
    void ToggleSound(const std::function<void(bool)>& isSoundOn);
    // Reads the switch from the store and updates the icon.
    void CheckSound();
    // Plays perfects[index] and moves on, staying on the last entry.
    void PlayPerfectSound();
    void ResetSequence();
    // Tweens the source's pitch to `pitch` over `duration` seconds of game time.
    void ChangePitch(AudioSource* source, float pitch, float duration);
    // While sound is on: takes a free copy of soundObj from the pool, moves it to t's world
    // position when t is given, and activates it (its Sound component then plays).
    void PoolAndPlay(GameObject* soundObj, Transform* t);
    // Lowers s's pitch to 0 over 0.5 s of game time, then stops it; runs on s's own object.
    void StopBG(AudioSource* s);
    Routine IE_StopBG(Ref<AudioSource> s);

    // Haptic hooks: no vibration on this platform, so they do nothing (the game calls them at
    // fixed moments, one per arriving coin).
    void HapticLight();
    void HapticMedium();
    void HapticHeavy();
    void HapticFail();
    void HapticSuccess();

protected:
    void Awake() override;
};
