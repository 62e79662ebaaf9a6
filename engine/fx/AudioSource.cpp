/*
 * Turns a component's clip, volume, pitch, loop and mute settings into voices of the AudioSystem,
 * which does the timekeeping. The clip started by Play is tracked through voice_, while one-shots
 * are reachable only through the instance id, so source-wide calls such as Stop and Pause reach
 * both. Setters store the value first and then pass it to voices already playing. paused_ belongs
 * to the whole source and decides whether Play resumes or starts afresh.
 */
#include "engine/fx/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/fx/AudioSystem.h"

ENGINE_COMPONENT(engine::AudioSource)

namespace engine {

namespace {
// std::clamp would let a NaN through, so anything not finite takes the fallback: the setters pass
// the present value, OnValidate passes 1.
float Sanitize(float v, float lo, float hi, float fallback) { return std::isfinite(v) ? std::clamp(v, lo, hi) : fallback; }
}  // namespace

AudioSource::~AudioSource() {
    if (AudioSystem* s = System()) s->StopSource(GetInstanceID());
}

AudioSystem* AudioSource::System() const {
    return Engine::HasCurrent() ? Engine::Current().FindSystem<AudioSystem>() : nullptr;
}

void AudioSource::VisitOwnFields(FieldVisitor& v) {
    Field(v, "clip", clip_);
    Field(v, "volume", volume_);
    Field(v, "pitch", pitch_);
    Field(v, "loop", loop_);
    Field(v, "playOnAwake", playOnAwake_);
    Field(v, "mute", mute_);
}

void AudioSource::OnValidate() {
    volume_ = Sanitize(volume_, 0.0f, 1.0f, 1.0f);
    pitch_ = Sanitize(pitch_, -3.0f, 3.0f, 1.0f);
}

void AudioSource::OnEnable() {
    if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::SetVolume(float value) {
    volume_ = Sanitize(value, 0.0f, 1.0f, volume_);
    if (AudioSystem* s = System()) s->SetSourceVolume(GetInstanceID(), volume_, mute_);
}

void AudioSource::SetPitch(float value) {
    pitch_ = Sanitize(value, -3.0f, 3.0f, pitch_);
    if (AudioSystem* s = System()) s->SetSourcePitch(GetInstanceID(), pitch_);
}

void AudioSource::SetLoop(bool value) {
    loop_ = value;
    if (AudioSystem* s = System()) s->SetVoiceLoop(voice_, loop_);
}

void AudioSource::SetMute(bool value) {
    mute_ = value;
    if (AudioSystem* s = System()) s->SetSourceVolume(GetInstanceID(), volume_, mute_);
}

bool AudioSource::CanPlay(const char* what) const {
    if (isActiveAndEnabled()) return true;
    Debug::LogWarning(std::string(what) + ": Can not play a disabled audio source ('" +
                      (gameObject() ? gameObject()->name() : std::string()) + "')");
    return false;
}

void AudioSource::Play() {
    if (!CanPlay("AudioSource.Play")) return;
    // Comes before the clip test, so a paused source resumes its old voices even after SetClip
    // changed the clip.
    if (paused_) return UnPause();
    if (!clip_) return;
    AudioSystem& system = Engine::Current().GetSystem<AudioSystem>();
    // The system drops ended voices without telling the source, so voice_ may be stale; StopVoice
    // ignores an unknown id. One-shots keep sounding.
    if (voice_ != 0) system.StopVoice(voice_);
    AudioSystem::VoiceRequest r;
    r.source = GetInstanceID();
    r.sourceName = gameObject()->name();
    r.clip = clip_;
    r.volume = volume_;
    r.mute = mute_;
    r.pitch = pitch_;
    r.loop = loop_;
    voice_ = system.StartVoice(r);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    if (!clip) {
        Debug::LogWarning("AudioSource.PlayOneShot was called with a null clip.");
        return;
    }
    if (!CanPlay("AudioSource.PlayOneShot")) return;
    AudioSystem& system = Engine::Current().GetSystem<AudioSystem>();
    AudioSystem::VoiceRequest r;
    r.source = GetInstanceID();
    r.sourceName = gameObject()->name();
    r.clip = std::move(clip);
    r.volume = volume_;
    // A negative scale becomes 0 and a non-finite one 1; there is no upper limit here, so 2
    // doubles the source's volume.
    r.volumeScale = std::isfinite(volumeScale) ? std::max(0.0f, volumeScale) : 1.0f;
    r.mute = mute_;
    r.pitch = pitch_;
    r.oneShot = true;
    system.StartVoice(r);
    // Without this the new voice would sound while the rest of the source is paused.
    if (paused_) system.PauseSource(GetInstanceID(), true);
}

void AudioSource::Stop() {
    paused_ = false;
    voice_ = 0;
    if (AudioSystem* s = System()) s->StopSource(GetInstanceID());
}

void AudioSource::Pause() {
    if (paused_) return;
    AudioSystem* s = System();
    // Pausing a silent source is ignored; otherwise the next Play would only call UnPause, with no
    // voice to resume.
    if (s == nullptr || !s->IsSounding(GetInstanceID())) return;
    paused_ = true;
    s->PauseSource(GetInstanceID(), true);
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    if (AudioSystem* s = System()) s->PauseSource(GetInstanceID(), false);
}

bool AudioSource::isPlaying() const {
    const AudioSystem* s = System();
    return !paused_ && s != nullptr && s->IsSounding(GetInstanceID());
}

float AudioSource::time() const {
    const AudioSystem* s = System();
    // Voice ids start at 1, so a voice_ of 0 matches nothing and gives 0.
    return s ? static_cast<float>(s->VoiceTime(voice_)) : 0.0f;
}

void AudioSource::SetTime(float seconds) {
    if (AudioSystem* s = System(); s != nullptr && std::isfinite(seconds)) s->SetVoiceTime(voice_, seconds);
}

}  // namespace engine
