/*
 * Stands in for a sound device by turning each call into an event and counting starts per clip.
 * Start keeps a copy of its event in playing_, and Record uses that copy to fill in the names and
 * settings of the voice's later events until Stop removes it.
 */
#include "engine/fx/NullAudioOutput.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/fx/AudioClip.h"

namespace engine {

NullAudioOutput::Event& NullAudioOutput::Record(EventType type, std::uint64_t voiceId) {
    Event e;
    // Later events of a voice carry what its start said.
    if (auto it = playing_.find(voiceId); it != playing_.end()) e = it->second;
    e.type = type;
    e.voiceId = voiceId;
    e.frame = Engine::HasCurrent() ? Time::frameCount() : 0;
    // Trims in batches: at 512 events the oldest 256 go, so erasing is needed once in 256 calls.
    // Trimming and appending can move the events, so the returned reference holds only until the
    // next Record.
    if (events_.size() >= 2 * kKeptEvents) {
        events_.erase(events_.begin(), events_.begin() + static_cast<std::ptrdiff_t>(events_.size() - kKeptEvents));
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
    playing_[voice.id] = e;
    ++startCount_;
    auto count = starts_.find(e.clipName);
    if (count == starts_.end()) count = starts_.emplace(e.clipName, 0).first;
    ++count->second;
}

void NullAudioOutput::Stop(std::uint64_t voiceId) {
    // Recorded before the erase, so that the stop event still gets the clip and source names.
    Record(EventType::Stop, voiceId);
    playing_.erase(voiceId);
}

void NullAudioOutput::SetPaused(std::uint64_t voiceId, bool paused) {
    Record(paused ? EventType::Pause : EventType::Resume, voiceId);
}

void NullAudioOutput::SetVolume(std::uint64_t voiceId, float volume) { Record(EventType::Volume, voiceId).volume = volume; }

void NullAudioOutput::SetPitch(std::uint64_t voiceId, float pitch) { Record(EventType::Pitch, voiceId).pitch = pitch; }

int NullAudioOutput::PlayCount(std::string_view clipName) const {
    if (clipName.empty()) return startCount_;
    auto it = starts_.find(clipName);
    return it == starts_.end() ? 0 : it->second;
}

void NullAudioOutput::Clear() {
    // playing_ is left alone, so voices still playing keep their names in events recorded after a
    // Clear.
    events_.clear();
    starts_.clear();
    startCount_ = 0;
}

}  // namespace engine
