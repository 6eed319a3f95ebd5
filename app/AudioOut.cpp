/*
 * Mixes mono float sound for an SDL audio device. Play runs on the caller's thread: it gets the
 * decoded samples from Load and adds a voice, while Mix runs on SDL's audio thread and advances
 * and drops voices. The two meet in voices_, which Play changes under the device lock that SDL
 * holds during the callback; the clip cache stays on the caller's side.
 */
#include "AudioOut.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/Core/Log.h"
#include "platform/Runtime/Engine.h"

AudioOut::AudioOut() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    SDL_AudioSpec want{}, have{};
    want.freq = 44100;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 1024;
    want.callback = &AudioOut::Mix;
    want.userdata = this;
    // With no changes allowed, SDL converts to the hardware format itself, so Mix can count on
    // mono floats. The device opens paused, which lets rate_ be set before the first callback.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        Debug::LogWarning(std::string("no audio device, the game stays silent: ") + SDL_GetError());
        return;
    }
    rate_ = have.freq;
    SDL_PauseAudioDevice(device_, 0);
}

AudioOut::~AudioOut() {
    if (device_) SDL_CloseAudioDevice(device_);
}

void AudioOut::Mix(void* self, uint8_t* stream, int bytes) {
    auto* out = static_cast<AudioOut*>(self);
    auto* samples = reinterpret_cast<float*>(stream);
    const int count = bytes / static_cast<int>(sizeof(float));
    std::fill(samples, samples + count, 0.0f);
    for (Voice& v : out->voices_) {
        const auto& data = *v.samples;
        // The position is fractional and rounded down to a sample: a step of 1.5 reads samples 0,
        // 1, 3, 4.
        for (int i = 0; i < count && v.position < static_cast<double>(data.size()); ++i) {
            samples[i] += data[static_cast<size_t>(v.position)] * v.volume;
            v.position += static_cast<double>(v.step);
        }
    }
    std::erase_if(out->voices_, [](const Voice& v) {
        return v.position >= static_cast<double>(v.samples->size());
    });
    // Voices are summed, so two at 0.8 and 0.7 reach 1.5 and are cut to 1.
    for (int i = 0; i < count; ++i) samples[i] = std::clamp(samples[i], -1.0f, 1.0f);
}

// Failures are cached as null too, so a bad file is tried once.
std::shared_ptr<std::vector<float>> AudioOut::Load(const std::string& assetFile) {
    if (auto it = clips_.find(assetFile); it != clips_.end()) return it->second;
    std::shared_ptr<std::vector<float>> result;
    std::filesystem::path relative(assetFile);
    bool safe = relative.is_relative();
    for (auto& part : relative)
        if (part == "..") safe = false;
    std::string why = "refused path (sounds stay inside Assets/)";
    SDL_AudioSpec format{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (safe && SDL_LoadWAV((Engine::assetsDir() / relative).c_str(), &format, &buffer, &length)) {
        SDL_AudioCVT cvt;
        if (SDL_BuildAudioCVT(&cvt, format.format, format.channels, format.freq, AUDIO_F32SYS, 1,
                              rate_) >= 0) {
            // SDL converts in place, so the buffer needs len_mult times the source bytes; len_cvt
            // then tells how many are valid.
            std::vector<Uint8> work(static_cast<size_t>(length) *
                                    static_cast<size_t>(std::max(1, cvt.len_mult)));
            std::copy(buffer, buffer + length, work.begin());
            cvt.buf = work.data();
            cvt.len = static_cast<int>(length);
            if (SDL_ConvertAudio(&cvt) == 0) {
                auto* f = reinterpret_cast<const float*>(work.data());
                result = std::make_shared<std::vector<float>>(
                    f, f + cvt.len_cvt / static_cast<int>(sizeof(float)));
            }
        }
        SDL_FreeWAV(buffer);
        if (!result) why = SDL_GetError();
    } else if (safe) {
        why = SDL_GetError();
    }
    if (!result && reported_.insert(assetFile).second)
        Debug::LogWarning("sound '" + assetFile + "' cannot be played: " + why);
    clips_[assetFile] = result;
    return result;
}

void AudioOut::SetPaused(bool paused) {
    if (!device_ || paused == paused_) return;
    paused_ = paused;
    SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

void AudioOut::Play(const std::string& assetFile, float volume, float pitch) {
    // Written as !(volume > 0) so that NaN is turned away as well.
    if (!device_ || assetFile.empty() || !(volume > 0) || !std::isfinite(volume) ||
        !std::isfinite(pitch))
        return;
    // Loaded before the lock is taken, so reading a file does not hold up the audio callback.
    auto samples = Load(assetFile);
    if (!samples) return;
    SDL_LockAudioDevice(device_);
    // The floor of 0.05 makes a pitch of 0 still reach its end; a negative pitch plays forward at
    // its absolute speed.
    voices_.push_back({samples, 0, std::max(0.05f, std::abs(pitch)), std::min(volume, 1.0f)});
    SDL_UnlockAudioDevice(device_);
}
