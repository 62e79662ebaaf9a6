#pragma once

#include <memory>
#include <string>

#include "engine/animation/AnimationClip.h"

namespace engine {

// The playback state of one clip of a legacy Animation component.
class AnimationState {
public:
    AnimationState(std::string name, std::shared_ptr<AnimationClip> clip)
        : name_(std::move(name)), clip_(std::move(clip)) {}

    const std::string& name() const { return name_; }
    const std::shared_ptr<AnimationClip>& clip() const { return clip_; }
    // Whether the clip is playing.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool value) { enabled_ = value; }
    // Seconds since the clip started; wraps only in Loop mode.
    float time() const { return static_cast<float>(time_); }
    void SetTime(float seconds) { time_ = seconds; }
    float normalizedTime() const { return static_cast<float>(time_ / length()); }
    void SetNormalizedTime(float t) { time_ = static_cast<double>(t) * length(); }
    float speed() const { return speed_; }
    void SetSpeed(float value) { speed_ = value; }
    float weight() const { return weight_; }
    void SetWeight(float value) { weight_ = value; }
    float length() const { return clip_->length(); }
    // Default: the clip's own mode; the clip's Default means Once.
    WrapMode wrapMode() const { return wrapMode_; }
    void SetWrapMode(WrapMode mode) { wrapMode_ = mode; }

private:
    friend class Animation;

    std::string name_;
    std::shared_ptr<AnimationClip> clip_;
    bool enabled_ = false;
    double time_ = 0.0;  // summed in double so that frame sums land on clip ends
    float speed_ = 1.0f;
    float weight_ = 1.0f;
    WrapMode wrapMode_ = WrapMode::Default;
};

}  // namespace engine
