#include "engine/fx/NullAudioOutput.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/fx/AudioClip.h"

namespace engine {

NullAudioOutput::Event& NullAudioOutput::Record(EventType type, std::uint64_t voiceId) {
    Event e;
    e.type = type;
    e.voiceId = voiceId;
    e.frame = Engine::HasCurrent() ? Time::frameCount() : 0;
    // Later events of a voice carry what its start said.
    for (auto it = events_.rbegin(); it != events_.rend(); ++it) {
        if (it->voiceId == voiceId && it->type == EventType::Start) {
            e.clipName = it->clipName;
            e.sourceName = it->sourceName;
            e.volume = it->volume;
            e.pitch = it->pitch;
            e.loop = it->loop;
            e.oneShot = it->oneShot;
            break;
        }
    }
    events_.push_back(std::move(e));
    return events_.back();
}

void NullAudioOutput::Start(const AudioVoice& voice) {
    Event& e = Record(EventType::Start, voice.id);
    e.clipName = voice.clip ? voice.clip->name() : std::string();
    e.sourceName = voice.sourceName;
    e.volume = voice.volume;
    e.pitch = voice.pitch;
    e.loop = voice.loop;
    e.oneShot = voice.oneShot;
}

void NullAudioOutput::Stop(std::uint64_t voiceId) { Record(EventType::Stop, voiceId); }

void NullAudioOutput::SetPaused(std::uint64_t voiceId, bool paused) {
    Record(paused ? EventType::Pause : EventType::Resume, voiceId);
}

void NullAudioOutput::SetVolume(std::uint64_t voiceId, float volume) { Record(EventType::Volume, voiceId).volume = volume; }

void NullAudioOutput::SetPitch(std::uint64_t voiceId, float pitch) { Record(EventType::Pitch, voiceId).pitch = pitch; }

int NullAudioOutput::PlayCount(std::string_view clipName) const {
    int n = 0;
    for (const Event& e : events_) {
        if (e.type == EventType::Start && (clipName.empty() || e.clipName == clipName)) ++n;
    }
    return n;
}

}  // namespace engine
