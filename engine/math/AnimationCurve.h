#pragma once

#include <initializer_list>
#include <vector>

namespace engine {

// What a curve does outside its first and last key. Default, Once and ClampForever hold the end values.
enum class WrapMode {
    Once = 1,
    Loop = 2,
    PingPong = 4,
    Default = 0,
    ClampForever = 8,
};

enum class WeightedMode {
    None = 0,
    In = 1,
    Out = 2,
    Both = 3,
};

struct Keyframe {
    static constexpr float kDefaultWeight = 1.0f / 3.0f;

    float time = 0.0f;
    float value = 0.0f;
    // Slopes (value per time) arriving at and leaving the key; infinite means a step.
    float inTangent = 0.0f;
    float outTangent = 0.0f;
    // Fraction of the neighbouring segment's duration covered by the tangent handle, used when weighted.
    float inWeight = kDefaultWeight;
    float outWeight = kDefaultWeight;
    WeightedMode weightedMode = WeightedMode::None;

    constexpr Keyframe() = default;
    constexpr Keyframe(float time_, float value_) : time(time_), value(value_) {}
    constexpr Keyframe(float time_, float value_, float inTangent_, float outTangent_)
        : time(time_), value(value_), inTangent(inTangent_), outTangent(outTangent_) {}
    constexpr Keyframe(float time_, float value_, float inTangent_, float outTangent_, float inWeight_,
                       float outWeight_)
        : time(time_), value(value_), inTangent(inTangent_), outTangent(outTangent_), inWeight(inWeight_),
          outWeight(outWeight_), weightedMode(WeightedMode::Both) {}
};

// Piecewise cubic curve through keys sorted by time.
class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);
    AnimationCurve(std::initializer_list<Keyframe> keys);

    const std::vector<Keyframe>& keys() const { return keys_; }
    // Replaces all keys, sorted by time (stable for equal times).
    void SetKeys(std::vector<Keyframe> keys);
    int length() const { return static_cast<int>(keys_.size()); }
    // Throws std::out_of_range for a bad index.
    const Keyframe& operator[](int index) const;

    // Adds a key with smoothed tangents (flat at the ends); returns its index, or -1 when a key already
    // has this time.
    int AddKey(float time, float value);
    // Adds the key as given; returns its index, or -1 when a key already has this time.
    int AddKey(const Keyframe& key);
    // Replaces the key at index and returns its new index. If another key already has key.time, the old time
    // is kept. Returns -1 for a bad index.
    int MoveKey(int index, const Keyframe& key);
    // Ignores a bad index.
    void RemoveKey(int index);
    // Sets both tangents of the key from the slopes to its neighbours; weight in [-1, 1] leans toward
    // the left (positive) or right (negative) slope, 0 averages them.
    void SmoothTangents(int index, float weight);

    WrapMode preWrapMode() const { return preWrapMode_; }
    void SetPreWrapMode(WrapMode mode) { preWrapMode_ = mode; }
    WrapMode postWrapMode() const { return postWrapMode_; }
    void SetPostWrapMode(WrapMode mode) { postWrapMode_ = mode; }

    float Evaluate(float time) const;

    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // Flat tangents at both ends.
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);

private:
    int InsertAfterEqualTimes(const Keyframe& key);
    bool HasKeyAt(float time, int ignoreIndex) const;

    std::vector<Keyframe> keys_;
    WrapMode preWrapMode_ = WrapMode::ClampForever;
    WrapMode postWrapMode_ = WrapMode::ClampForever;
};

}  // namespace engine
