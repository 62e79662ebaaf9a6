#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/fx/AudioOutput.h"

namespace engine {

// An output without a device: records what it was asked to do, so tests can
// check that a sound was played.
class NullAudioOutput : public AudioOutput {
public:
    enum class EventType { Start, Stop, Pause, Resume, Volume, Pitch };

    struct Event {
        EventType type = EventType::Start;
        std::uint64_t voiceId = 0;
        std::string clipName;  // of the voice
        std::string sourceName;
        float volume = 0.0f;
        float pitch = 0.0f;
        bool loop = false;
        bool oneShot = false;
        int frame = 0;  // Time::frameCount() when it happened
    };

    void Start(const AudioVoice& voice) override;
    void Stop(std::uint64_t voiceId) override;
    void SetPaused(std::uint64_t voiceId, bool paused) override;
    void SetVolume(std::uint64_t voiceId, float volume) override;
    void SetPitch(std::uint64_t voiceId, float pitch) override;

    const std::vector<Event>& events() const { return events_; }
    // Started voices of the clip of that name (of every clip when empty).
    int PlayCount(std::string_view clipName = {}) const;
    bool WasPlayed(std::string_view clipName) const { return PlayCount(clipName) > 0; }
    void Clear() { events_.clear(); }

private:
    Event& Record(EventType type, std::uint64_t voiceId);

    std::vector<Event> events_;
};

}  // namespace engine
