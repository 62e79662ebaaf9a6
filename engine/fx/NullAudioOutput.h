#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/fx/AudioOutput.h"

namespace engine {

// An output without a device: records what it was asked to do, so tests can
// check that a sound was played. Its memory does not grow with the length of
// a run: it keeps the latest events, the voices still playing and a count of
// starts per clip.
class NullAudioOutput : public AudioOutput {
public:
    // events() holds at least this many of the latest events (all of them until there are more).
    static constexpr std::size_t kKeptEvents = 256;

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

    // The latest events, oldest first.
    const std::vector<Event>& events() const { return events_; }
    // Started voices of the clip of that name (of every clip when empty), since the start or Clear.
    int PlayCount(std::string_view clipName = {}) const;
    bool WasPlayed(std::string_view clipName) const { return PlayCount(clipName) > 0; }
    void Clear();

private:
    Event& Record(EventType type, std::uint64_t voiceId);

    std::vector<Event> events_;
    std::unordered_map<std::uint64_t, Event> playing_;  // start events of voices not yet stopped
    std::map<std::string, int, std::less<>> starts_;    // by clip name
    int startCount_ = 0;
};

}  // namespace engine
