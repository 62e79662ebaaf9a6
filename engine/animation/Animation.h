#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationClipRecord.h"
#include "engine/animation/AnimationState.h"
#include "engine/animation/PoseBinder.h"
#include "engine/core/Behaviour.h"

namespace engine {

// The legacy animation component: named clips played and stopped by name,
// stepped by the AnimationSystem after Update and routines (scaled time).
// Clips come from asset references ("clips", and "clip", the default) and
// from inline records ("inlineClips"). Without a "clip" the first listed clip
// is the default.
//
// Wrap modes: Once (and Default) stops at the end with the last pose applied
// and rewinds; Loop wraps; PingPong runs back and forth; ClampForever holds the
// last pose and keeps playing.
class Animation : public Behaviour {
    ENGINE_CLASS(Animation, Behaviour)
public:
    const std::shared_ptr<AnimationClip>& clip() const;
    void SetClip(std::shared_ptr<AnimationClip> clip);
    bool playAutomatically() const { return playAutomatically_; }
    void SetPlayAutomatically(bool value) { playAutomatically_ = value; }
    // Default: each clip's own mode.
    WrapMode wrapMode() const { return wrapMode_; }
    void SetWrapMode(WrapMode mode);

    // Plays the default clip / the named clip and stops the others. A clip that
    // is already playing goes on from where it is. False when there is no such clip.
    bool Play();
    bool Play(std::string_view name);
    // Stops and rewinds every clip / the named clip.
    void Stop();
    void Stop(std::string_view name);
    void Rewind();
    void Rewind(std::string_view name);
    bool isPlaying() const;
    bool IsPlaying(std::string_view name) const;

    // Adds a clip under a name (replacing a clip of that name).
    void AddClip(std::shared_ptr<AnimationClip> clip, std::string name);
    void RemoveClip(std::string_view name);
    int GetClipCount() const;
    // The state of a clip by name, or nullptr (the commercial engine's animation["name"]).
    AnimationState* GetState(std::string_view name);

    void VisitOwnFields(FieldVisitor& v);
    void OnValidate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    ~Animation() override;

private:
    friend class AnimationSystem;

    void EnsureStates() const;
    AnimationState* Find(std::string_view name) const;
    void Step(float deltaTime);

    std::shared_ptr<AnimationClip> clip_;
    std::vector<std::shared_ptr<AnimationClip>> clips_;
    std::vector<AnimationClipRecord> inlineClips_;
    std::vector<std::pair<std::string, std::shared_ptr<AnimationClip>>> added_;  // by AddClip
    bool playAutomatically_ = true;
    WrapMode wrapMode_ = WrapMode::Default;

    mutable std::vector<AnimationState> states_;
    mutable std::shared_ptr<AnimationClip> defaultClip_;
    mutable bool statesBuilt_ = false;
    PoseBinder poses_;
    bool registered_ = false;
};

}  // namespace engine
