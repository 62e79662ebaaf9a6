#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "Nimbrel/Util/Animation/EaseType.h"
#include "engine/math/AnimationCurve.h"

namespace Velmora::Util {

// Maps a normalised time t to progress through one of the 21 easing curves, joins
// two curves into one, and bakes either form into an animation curve. Nothing is
// clamped: t outside 0..1 runs the formula.
class EaseUtil {
public:
    using Function = float (*)(float);

    static constexpr std::size_t Count = 21;
    // Element i is the curve of EaseType value i.
    static const std::array<Function, Count> Functions;

    // Throw std::out_of_range for a type outside Linear..BounceOut.
    static float Interpolate(EaseType type, float t);
    // typeA on the first half, typeB on the second; t = 0.5 takes the second.
    static float Interpolate(EaseType typeA, EaseType typeB, float t);
    // typeA before the split point p, typeB from p on.
    static float Interpolate(EaseType typeA, EaseType typeB, float t, float p);

    // Replaces the keys of `curve` (nothing happens when it is null) with max(keyCount, 2)
    // samples: keys at 0, 1/n, ..., (n - 2)/n and the last at 1, flat tangents.
    static void ToAnimationCurve(engine::AnimationCurve* curve, EaseType type, std::uint16_t keyCount,
                                 engine::WeightedMode weightedMode);
    static void ToAnimationCurve(engine::AnimationCurve* curve, EaseType typeA, EaseType typeB,
                                 std::uint16_t keyCount, engine::WeightedMode weightedMode);
    static void ToAnimationCurve(engine::AnimationCurve* curve, EaseType typeA, EaseType typeB, float p,
                                 std::uint16_t keyCount, engine::WeightedMode weightedMode);

    static float Linear(float t);
    static float SineIn(float t);
    static float SineOut(float t);
    static float QuadIn(float t);
    static float QuadOut(float t);
    static float CubicIn(float t);
    static float CubicOut(float t);
    static float QuartIn(float t);
    static float QuartOut(float t);
    static float QuintIn(float t);
    static float QuintOut(float t);
    static float ExpoIn(float t);
    static float ExpoOut(float t);
    static float CircIn(float t);
    static float CircOut(float t);
    static float BackIn(float t);
    static float BackOut(float t);
    static float ElasticIn(float t);
    static float ElasticOut(float t);
    static float BounceIn(float t);
    static float BounceOut(float t);

private:
    static constexpr double PI_HALF = 1.5707963267948966;
    static constexpr double TAU = 6.283185307179586;

    static Function Get(EaseType type);
    static void AnimationCurveJob(engine::AnimationCurve* curve, const std::function<float(float)>& easeFunc,
                                  std::uint16_t keyCount, engine::WeightedMode weightedMode);
};

}  // namespace Velmora::Util
