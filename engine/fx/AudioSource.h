#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/FieldVisitor.h"
#include "engine/fx/AudioClip.h"

namespace engine {

class AudioSystem;

// Plays AudioClips through the AudioSystem. isPlaying() is true from Play()
// until the clip's length has passed in unscaled time (times |pitch|), for
// ever when looping, and while a PlayOneShot sound lasts; false while
// paused. Disabling the source stops it; playOnAwake plays when it is enabled.
class AudioSource : public Behaviour {
    ENGINE_CLASS(AudioSource, Behaviour)
public:
    ~AudioSource() override;

    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    // A new clip takes effect at the next Play().
    void SetClip(std::shared_ptr<AudioClip> clip) { clip_ = std::move(clip); }
    float volume() const { return volume_; }
    // Clamped to [0, 1].
    void SetVolume(float value);
    float pitch() const { return pitch_; }
    // Clamped to [-3, 3]; a negative pitch plays at its size (there is no reverse play).
    void SetPitch(float value);
    bool loop() const { return loop_; }
    void SetLoop(bool value);
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool value) { playOnAwake_ = value; }
    bool mute() const { return mute_; }
    void SetMute(bool value);

    // Plays the clip from the start (a paused source resumes instead).
    void Play();
    // Plays a clip once on top of whatever plays, at volume() × volumeScale.
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);
    // Stops the clip and the one-shots.
    void Stop();
    void Pause();
    void UnPause();
    bool isPlaying() const;
    // Seconds into the clip.
    float time() const;
    void SetTime(float seconds);

    void VisitOwnFields(FieldVisitor& v);
    void OnValidate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    AudioSystem* System() const;
    bool CanPlay(const char* what) const;

    std::shared_ptr<AudioClip> clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    bool playOnAwake_ = true;
    bool mute_ = false;

    std::uint64_t voice_ = 0;  // the clip's voice, 0 when none
    bool paused_ = false;
};

}  // namespace engine
