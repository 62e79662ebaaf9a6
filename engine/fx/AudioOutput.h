#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Object.h"

namespace engine {

class AudioClip;

// One sound being played: the clip, how loud, how fast, whether it loops.
struct AudioVoice {
    std::uint64_t id = 0;
    std::shared_ptr<AudioClip> clip;
    float volume = 1.0f;  // effective: the source's volume times the one-shot scale, 0 when muted
    float pitch = 1.0f;
    bool loop = false;
    bool oneShot = false;
    float startTime = 0.0f;  // seconds into the clip
    InstanceId source = 0;
    std::string sourceName;
};

// Where the AudioSystem sends its voices: the window build mixes them to a
// sound device; headless runs and tests use NullAudioOutput. Calls come from
// the main thread during the frame; a voice id is never reused. Stop is also
// sent when a voice ends by itself.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;

    virtual void Start(const AudioVoice& voice) = 0;
    virtual void Stop(std::uint64_t voiceId) = 0;
    virtual void SetPaused(std::uint64_t voiceId, bool paused) = 0;
    virtual void SetVolume(std::uint64_t voiceId, float volume) = 0;
    virtual void SetPitch(std::uint64_t voiceId, float pitch) = 0;
};

}  // namespace engine
