#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/fx/AudioOutput.h"

namespace engine {

// Mixes the AudioSystem's voices to the default sound device with SDL
// (44.1 kHz stereo float): each voice's clip resampled by its frequency and
// pitch, scaled by its volume, looping when asked. Voices that reach their
// end stop by themselves.
class SdlAudioOutput : public AudioOutput {
public:
    // nullptr and `error` when there is no sound device.
    static std::shared_ptr<SdlAudioOutput> Open(std::string& error);
    ~SdlAudioOutput() override;

    void Start(const AudioVoice& voice) override;
    void Stop(std::uint64_t voiceId) override;
    void SetPaused(std::uint64_t voiceId, bool paused) override;
    void SetVolume(std::uint64_t voiceId, float volume) override;
    void SetPitch(std::uint64_t voiceId, float pitch) override;

private:
    struct Voice {
        AudioVoice voice;
        double position = 0.0;  // frames into the clip
        bool paused = false;
    };
    SdlAudioOutput() = default;
    static void Callback(void* self, std::uint8_t* stream, int length);
    void Mix(float* out, int frames);
    Voice* Find(std::uint64_t id);

    std::uint32_t device_ = 0;
    int frequency_ = 44100;
    std::mutex mutex_;
    std::vector<Voice> voices_;
};

}  // namespace engine
