#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Object.h"
#include "engine/fx/AudioOutput.h"
#include "engine/fx/NullAudioOutput.h"

namespace engine {

class AudioClip;

// Keeps the voices that AudioSources play and their play positions, advanced
// at the start of each frame by the unscaled frame time (sound does not
// follow the time scale), and forwards them to an AudioOutput. Without an
// output set, a NullAudioOutput records everything.
class AudioSystem : public EngineSystem {
public:
    static constexpr SystemSlot kSlot = SystemSlot::Audio;

    AudioSystem();

    // Replaces the output (voices already playing are not re-sent); nullptr
    // installs a fresh NullAudioOutput.
    void SetOutput(std::shared_ptr<AudioOutput> output);
    AudioOutput& output() { return *output_; }
    // The output when it is a NullAudioOutput, else nullptr.
    NullAudioOutput* nullOutput() { return dynamic_cast<NullAudioOutput*>(output_.get()); }

    void OnFrameStart() override;

    struct VoiceRequest {
        InstanceId source = 0;
        std::string sourceName;
        std::shared_ptr<AudioClip> clip;
        float volumeScale = 1.0f;  // one-shot scale
        float volume = 1.0f;       // the source's, before the scale
        bool mute = false;
        float pitch = 1.0f;
        bool loop = false;
        bool oneShot = false;
        double startTime = 0.0;
    };
    // Starts a voice and returns its id (never 0).
    std::uint64_t StartVoice(const VoiceRequest& request);
    void StopVoice(std::uint64_t id);
    // Every voice of a source; mainOnly leaves its one-shots alone.
    void StopSource(InstanceId source, bool mainOnly = false);
    void PauseSource(InstanceId source, bool paused);
    void SetSourceVolume(InstanceId source, float volume, bool mute);
    void SetSourcePitch(InstanceId source, float pitch);
    void SetVoiceLoop(std::uint64_t id, bool loop);
    void SetVoiceTime(std::uint64_t id, double seconds);

    bool IsActive(std::uint64_t id) const;
    // Seconds into the clip, or 0 for a voice that is gone.
    double VoiceTime(std::uint64_t id) const;
    // Whether the source has a voice that is sounding (not paused).
    bool IsSounding(InstanceId source) const;
    std::size_t voiceCount() const { return voices_.size(); }

private:
    struct Voice {
        std::uint64_t id;
        InstanceId source;
        std::shared_ptr<AudioClip> clip;
        double time;
        double length;
        float volumeScale;
        float pitch;
        bool loop;
        bool oneShot;
        bool paused;
    };
    Voice* Find(std::uint64_t id);
    const Voice* Find(std::uint64_t id) const;

    std::shared_ptr<AudioOutput> output_;
    std::vector<Voice> voices_;  // start order
    std::uint64_t nextId_ = 1;
};

}  // namespace engine
