/*
 * Keeps the list of active voices, moves their positions forward at the start of each frame and
 * tells the output about starts, stops, pauses, volume and pitch. StartVoice hands out the id that
 * later per-voice calls use, and an id that is gone is ignored. Voices are removed only through
 * StopVoice, so the output is told of an end whether it was requested or the clip ran out.
 */
#include "engine/fx/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/fx/AudioClip.h"

namespace engine {

namespace {
constexpr double kEndTolerance = 1e-6;  // seconds; frame times are float sums
}  // namespace

AudioSystem::AudioSystem() : output_(std::make_shared<NullAudioOutput>()) {}

void AudioSystem::SetOutput(std::shared_ptr<AudioOutput> output) {
    // output_ is kept non-null, so the other methods call it without a check.
    output_ = output ? std::move(output) : std::make_shared<NullAudioOutput>();
}

AudioSystem::Voice* AudioSystem::Find(std::uint64_t id) {
    for (Voice& v : voices_) {
        if (v.id == id) return &v;
    }
    return nullptr;
}

const AudioSystem::Voice* AudioSystem::Find(std::uint64_t id) const {
    for (const Voice& v : voices_) {
        if (v.id == id) return &v;
    }
    return nullptr;
}

std::uint64_t AudioSystem::StartVoice(const VoiceRequest& r) {
    const std::uint64_t id = nextId_++;
    const double length = r.clip ? static_cast<double>(r.clip->length()) : 0.0;
    voices_.push_back(Voice{id, r.source, r.clip, std::max(0.0, r.startTime), length, r.volumeScale, r.pitch, r.loop,
                            r.oneShot, false});
    AudioVoice voice;
    voice.id = id;
    voice.clip = r.clip;
    voice.volume = r.mute ? 0.0f : r.volume * r.volumeScale;
    voice.pitch = r.pitch;
    voice.loop = r.loop;
    voice.oneShot = r.oneShot;
    voice.startTime = static_cast<float>(r.startTime);
    voice.source = r.source;
    voice.sourceName = r.sourceName;
    output_->Start(voice);
    return id;
}

void AudioSystem::StopVoice(std::uint64_t id) {
    auto it = std::find_if(voices_.begin(), voices_.end(), [id](const Voice& v) { return v.id == id; });
    if (it == voices_.end()) return;
    voices_.erase(it);
    output_->Stop(id);
}

void AudioSystem::StopSource(InstanceId source, bool mainOnly) {
    std::vector<std::uint64_t> ids;
    for (const Voice& v : voices_) {
        if (v.source == source && (!mainOnly || !v.oneShot)) ids.push_back(v.id);
    }
    // StopVoice erases from voices_, so the ids are gathered first; stopping inside the loop above
    // would invalidate its iterators.
    for (std::uint64_t id : ids) StopVoice(id);
}

void AudioSystem::PauseSource(InstanceId source, bool paused) {
    for (Voice& v : voices_) {
        if (v.source == source && v.paused != paused) {
            v.paused = paused;
            output_->SetPaused(v.id, paused);
        }
    }
}

void AudioSystem::SetSourceVolume(InstanceId source, float volume, bool mute) {
    for (const Voice& v : voices_) {
        // The one-shot scale is kept per voice so that it survives a change of source volume: 0.5
        // with a scale of 0.4 sends 0.2.
        if (v.source == source) output_->SetVolume(v.id, mute ? 0.0f : volume * v.volumeScale);
    }
}

void AudioSystem::SetSourcePitch(InstanceId source, float pitch) {
    for (Voice& v : voices_) {
        if (v.source == source && v.pitch != pitch) {
            v.pitch = pitch;
            output_->SetPitch(v.id, pitch);
        }
    }
}

void AudioSystem::SetVoiceLoop(std::uint64_t id, bool loop) {
    if (Voice* v = Find(id)) v->loop = loop;
}

void AudioSystem::SetVoiceTime(std::uint64_t id, double seconds) {
    if (Voice* v = Find(id)) v->time = std::clamp(seconds, 0.0, v->length);
}

bool AudioSystem::IsActive(std::uint64_t id) const { return id != 0 && Find(id) != nullptr; }

double AudioSystem::VoiceTime(std::uint64_t id) const {
    const Voice* v = Find(id);
    return v ? v->time : 0.0;
}

bool AudioSystem::IsSounding(InstanceId source) const {
    return std::any_of(voices_.begin(), voices_.end(),
                       [source](const Voice& v) { return v.source == source && !v.paused; });
}

void AudioSystem::OnFrameStart() {
    const double dt = Time::unscaledDeltaTime();
    // Written this way round, the test also rejects a NaN.
    if (!(dt > 0.0)) return;
    std::vector<std::uint64_t> ended;
    for (Voice& v : voices_) {
        if (v.paused) continue;
        // At a pitch of 2, a frame of 0.5 s advances the clip by 1 s; a pitch of 0 holds the
        // position where it is.
        v.time += dt * std::fabs(static_cast<double>(v.pitch));
        if (v.time < v.length - kEndTolerance) continue;
        // An empty clip ends even when looping, since fmod by a length of 0 would give NaN.
        if (v.loop && v.length > 0.0) {
            // For a 1 s clip, 2.3 s wraps to 0.3. A time within the tolerance below the end passes
            // through fmod unchanged, so the next line sets it to 0.
            v.time = std::fmod(v.time, v.length);
            if (v.time > v.length - kEndTolerance) v.time = 0.0;
        } else {
            ended.push_back(v.id);
        }
    }
    for (std::uint64_t id : ended) StopVoice(id);
}

}  // namespace engine
