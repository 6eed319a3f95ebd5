// Sound for the window front end: plays the WAV file of each clip an audio source starts,
// mixed on the audio device. Clips without a file, or files that cannot be read, stay silent
// (one log line per file).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class AudioOut {
public:
    AudioOut();  // opens the default device; stays silent when there is none
    ~AudioOut();
    AudioOut(const AudioOut&) = delete;
    AudioOut& operator=(const AudioOut&) = delete;

    bool available() const { return device_ != 0; }
    void Play(const std::string& assetFile, float volume, float pitch);
    // Holds every sound where it is (the game is paused behind a full-screen stand-in), or lets
    // them go on; sounds started meanwhile begin when it goes on.
    void SetPaused(bool paused);

private:
    struct Voice {
        std::shared_ptr<std::vector<float>> samples;
        double position = 0;
        float step = 1;
        float volume = 1;
    };
    static void Mix(void* self, uint8_t* stream, int bytes);
    std::shared_ptr<std::vector<float>> Load(const std::string& assetFile);

    uint32_t device_ = 0;
    int rate_ = 44100;
    bool paused_ = false;
    std::map<std::string, std::shared_ptr<std::vector<float>>> clips_;
    std::set<std::string> reported_;
    std::vector<Voice> voices_;  // touched by the audio thread under the device lock
};
