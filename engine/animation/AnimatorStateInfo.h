#pragma once

#include <string_view>

namespace engine {

// What a layer of an Animator is playing: returned by value, a snapshot of the
// moment it was asked for. All zero when there is no such state.
class AnimatorStateInfo {
public:
    AnimatorStateInfo() = default;
    AnimatorStateInfo(int fullPathHash, int shortNameHash, int tagHash, float normalizedTime, float length,
                      float speed, float speedMultiplier, bool loop)
        : fullPathHash_(fullPathHash), shortNameHash_(shortNameHash), tagHash_(tagHash),
          normalizedTime_(normalizedTime), length_(length), speed_(speed), speedMultiplier_(speedMultiplier),
          loop_(loop) {}

    // Matches the short name ("Open") or the full path ("Base Layer.Open").
    bool IsName(std::string_view name) const;
    bool IsTag(std::string_view tag) const;

    int fullPathHash() const { return fullPathHash_; }
    int shortNameHash() const { return shortNameHash_; }
    int tagHash() const { return tagHash_; }
    // Time in the state over its length: the integer part counts completed
    // passes (1.5 is half way through the second loop); it keeps growing past 1
    // for a state that does not loop, whose pose holds its last frame.
    float normalizedTime() const { return normalizedTime_; }
    // Seconds of one pass at speed 1.
    float length() const { return length_; }
    float speed() const { return speed_; }
    float speedMultiplier() const { return speedMultiplier_; }
    bool loop() const { return loop_; }

private:
    int fullPathHash_ = 0;
    int shortNameHash_ = 0;
    int tagHash_ = 0;
    float normalizedTime_ = 0.0f;
    float length_ = 0.0f;
    float speed_ = 0.0f;
    float speedMultiplier_ = 0.0f;
    bool loop_ = false;
};

}  // namespace engine
