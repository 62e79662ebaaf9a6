/*
 * Computes eased progress from normalised time through one curve or through two curves joined at a
 * split, and samples either form into the keys of an animation curve. Get turns an EaseType into a
 * function from the table, and the joins call it for each of their two curves. The
 * ToAnimationCurve overloads wrap the chosen form in a callable and hand it to AnimationCurveJob
 * for sampling.
 */
#include "Nimbrel/Util/Animation/EaseUtil.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace Velmora::Util {

// The order must follow the EaseType values, and an entry left out would leave a null pointer at
// the end.
const std::array<EaseUtil::Function, EaseUtil::Count> EaseUtil::Functions = {
    &EaseUtil::Linear,    &EaseUtil::SineIn,    &EaseUtil::SineOut,    &EaseUtil::QuadIn,   &EaseUtil::QuadOut,
    &EaseUtil::CubicIn,   &EaseUtil::CubicOut,  &EaseUtil::QuartIn,    &EaseUtil::QuartOut, &EaseUtil::QuintIn,
    &EaseUtil::QuintOut,  &EaseUtil::ExpoIn,    &EaseUtil::ExpoOut,    &EaseUtil::CircIn,   &EaseUtil::CircOut,
    &EaseUtil::BackIn,    &EaseUtil::BackOut,   &EaseUtil::ElasticIn,  &EaseUtil::ElasticOut,
    &EaseUtil::BounceIn,  &EaseUtil::BounceOut,
};

EaseUtil::Function EaseUtil::Get(EaseType type) {
    // The wide signed type lets a negative value fail the range test instead of wrapping to a huge
    // index.
    const auto index = static_cast<std::int64_t>(type);
    if (index < 0 || index >= static_cast<std::int64_t>(Count)) {
        throw std::out_of_range("EaseUtil : ease type " + std::to_string(index) + " is out of range (0 to " +
                                std::to_string(Count - 1) + ")");
    }
    return Functions[static_cast<std::size_t>(index)];
}

float EaseUtil::Interpolate(EaseType type, float t) { return Get(type)(t); }

// Both types are checked whichever branch t takes.
float EaseUtil::Interpolate(EaseType typeA, EaseType typeB, float t) {
    const Function a = Get(typeA);
    const Function b = Get(typeB);
    // Each half runs its curve over the full 0..1: t = 0.25 with QuadIn gives 0.25 * 0.5 = 0.125.
    if (t < 0.5f) return a(t + t) * 0.5f;
    return b(t + t - 1.0f) * 0.5f + 0.5f;
}

float EaseUtil::Interpolate(EaseType typeA, EaseType typeB, float t, float p) {
    const Function a = Get(typeA);
    const Function b = Get(typeB);
    // With p = 0 no t from 0 up enters this branch, so the division by p is not reached.
    if (t < p) return a(t / p) * p;
    const float rest = 1.0f - p;
    // With nothing left after the split the second branch shrinks to its limit.
    if (rest == 0.0f) return p;
    // With p = 0.25 and t = 0.625 the second curve is asked for 0.5, and its result is scaled by
    // 0.75 and raised by 0.25.
    return rest * b((t - p) / rest) + p;
}

void EaseUtil::ToAnimationCurve(engine::AnimationCurve* curve, EaseType type, std::uint16_t keyCount,
                                engine::WeightedMode weightedMode) {
    const Function f = Get(type);
    AnimationCurveJob(curve, f, keyCount, weightedMode);
}

void EaseUtil::ToAnimationCurve(engine::AnimationCurve* curve, EaseType typeA, EaseType typeB,
                                std::uint16_t keyCount, engine::WeightedMode weightedMode) {
    // The results are dropped: these calls make a bad type throw even when curve is null.
    Get(typeA);
    Get(typeB);
    AnimationCurveJob(curve, [typeA, typeB](float t) { return Interpolate(typeA, typeB, t); }, keyCount,
                      weightedMode);
}

void EaseUtil::ToAnimationCurve(engine::AnimationCurve* curve, EaseType typeA, EaseType typeB, float p,
                                std::uint16_t keyCount, engine::WeightedMode weightedMode) {
    Get(typeA);
    Get(typeB);
    AnimationCurveJob(curve, [typeA, typeB, p](float t) { return Interpolate(typeA, typeB, t, p); }, keyCount,
                      weightedMode);
}

void EaseUtil::AnimationCurveJob(engine::AnimationCurve* curve, const std::function<float(float)>& easeFunc,
                                 std::uint16_t keyCount, engine::WeightedMode weightedMode) {
    if (curve == nullptr) return;
    // At least two keys, so that 0 and 1 are both sampled.
    const int n = std::max<int>(keyCount, 2);
    const double step = 1.0 / n;
    auto key = [&](float time) {
        engine::Keyframe k(time, easeFunc(time), 0.0f, 0.0f);
        k.weightedMode = weightedMode;
        return k;
    };
    std::vector<engine::Keyframe> keys;
    keys.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n - 1; ++i) keys.push_back(key(static_cast<float>(step * i)));
    // Pushed apart from the loop so that the last key time is exactly 1, free of rounding.
    keys.push_back(key(1.0f));
    curve->SetKeys(std::move(keys));
}

// ---- the curves ----
// Where the power, sine, cosine or root is taken in double, the result is
// rounded to single once at the end.

float EaseUtil::Linear(float t) { return t; }

float EaseUtil::SineIn(float t) { return static_cast<float>(1.0 - std::cos(t * PI_HALF)); }

float EaseUtil::SineOut(float t) { return static_cast<float>(std::sin(t * PI_HALF)); }

float EaseUtil::QuadIn(float t) { return t * t; }

// Equals 1 - (1 - t)^2, so t = 0.5 gives 0.75.
float EaseUtil::QuadOut(float t) { return -(t - 2.0f) * t; }

float EaseUtil::CubicIn(float t) { return static_cast<float>(std::pow(static_cast<double>(t), 3.0)); }

float EaseUtil::CubicOut(float t) {
    const float u = t - 1.0f;
    return u * (u * u) + 1.0f;
}

float EaseUtil::QuartIn(float t) { return static_cast<float>(std::pow(static_cast<double>(t), 4.0)); }

// The fourth power is positive on both sides of zero, hence the sign change: t = 0.5 gives 1 -
// 0.0625 = 0.9375.
float EaseUtil::QuartOut(float t) {
    const float u = t - 1.0f;
    const float u3 = static_cast<float>(std::pow(static_cast<double>(u), 3.0));
    return -(u * u3 - 1.0f);
}

float EaseUtil::QuintIn(float t) { return static_cast<float>(std::pow(static_cast<double>(t), 5.0)); }

float EaseUtil::QuintOut(float t) {
    const float u = t - 1.0f;
    const float u4 = static_cast<float>(std::pow(static_cast<double>(u), 4.0));
    return u * u4 + 1.0f;
}

// Starts at 2^-10, about 0.001, and not at 0; t = 1 gives 1.
float EaseUtil::ExpoIn(float t) {
    const float exponent = 10.0f * (t - 1.0f);
    return static_cast<float>(std::pow(2.0, static_cast<double>(exponent)));
}

// Gives 0 at t = 0 but only about 0.999 at t = 1.
float EaseUtil::ExpoOut(float t) {
    const float exponent = -10.0f * t;
    return static_cast<float>(1.0 - std::pow(2.0, static_cast<double>(exponent)));
}

// Past t = 1 the argument of the root is negative and the result is NaN.
float EaseUtil::CircIn(float t) {
    const float inner = 1.0f - t * t;
    return static_cast<float>(-(std::sqrt(static_cast<double>(inner)) - 1.0));
}

// Real for t from 0 to 2; outside that range the result is NaN.
float EaseUtil::CircOut(float t) {
    const float u = t - 1.0f;
    return std::sqrt(1.0f - u * u);
}

// Dips below 0 before it rises: t = 0.5 gives about -0.088.
float EaseUtil::BackIn(float t) { return t * t * (2.70158f * t - 1.70158f); }

// The mirror of BackIn, so it overshoots 1: t = 0.5 gives about 1.088.
float EaseUtil::BackOut(float t) {
    const float u = t - 1.0f;
    return u * u * (2.70158f * u + 1.70158f) + 1.0f;
}

float EaseUtil::ElasticIn(float t) {
    const float u = t - 1.0f;
    const float exponent = 10.0f * u;
    // The shift is a quarter of the 0.3 period, which makes the sine 1 at t = 1, so the curve ends
    // on 1.
    const float shifted = u - 0.075f;
    return static_cast<float>(std::pow(2.0, static_cast<double>(exponent)) *
                              std::sin(static_cast<double>(shifted) * -TAU / static_cast<double>(0.3f)));
}

float EaseUtil::ElasticOut(float t) {
    const float exponent = -10.0f * t;
    // The same quarter shift makes the sine -1 at t = 0, which cancels the added 1.
    const float shifted = t - 0.075f;
    return static_cast<float>(std::pow(2.0, static_cast<double>(exponent)) *
                                  std::sin(static_cast<double>(shifted) * TAU / static_cast<double>(0.3f)) +
                              1.0);
}

// BounceOut mirrored in both axes: t = 0.5 gives 1 - 0.765625 = 0.234375.
float EaseUtil::BounceIn(float t) { return 1.0f - BounceOut(1.0f - t); }

// Four parabolas that meet close to 1, with their low points at 0, 0.75, 0.9375 and 0.984375.
float EaseUtil::BounceOut(float t) {
    if (t < 0.363636f) return 7.5625f * t * t;
    if (t < 0.727273f) {
        const float v = t - 0.545455f;
        return 7.5625f * v * v + 0.75f;
    }
    if (t < 0.909091f) {
        const float v = t - 0.818182f;
        return 7.5625f * v * v + 0.9375f;
    }
    const float v = t - 0.954545f;
    return 7.5625f * v * v + 0.984375f;
}

}  // namespace Velmora::Util
