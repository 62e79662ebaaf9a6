/*
 * Turns a tween's normalised time into progress, by formula or by reading an AnimationCurve. The
 * formula version is one switch without stored state, whose cases change only their own copy of t
 * and share the bounce and elastic helpers. Apart from InOutSine, the InOut curves double t and
 * join two half-height pieces at the midpoint. Back and Elastic results can leave 0..1, so a value
 * may pass its end before settling.
 */
#include "engine/ui/tween/EaseManager.h"

#include <algorithm>
#include <cmath>

#include "engine/math/AnimationCurve.h"
#include "engine/math/Mathf.h"

namespace engine::tween {

namespace {

constexpr float kPiOver2 = Mathf::PI * 0.5f;
constexpr float kTwoPi = Mathf::PI * 2.0f;

// Four parabolas of equal steepness that meet at 1: 7.5625 is 2.75 squared, so the first reaches 1
// at t = 1 / 2.75. The second is centred on 1.5 / 2.75 with its low point at 0.75, and its half
// width of 0.5 / 2.75 adds the missing 0.25.
float BounceOut(float t) {
    if (t < 1.0f / 2.75f) return 7.5625f * t * t;
    if (t < 2.0f / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

// The same bounces backwards and upside down, so BounceIn(0) is 1 - BounceOut(1) = 0.
float BounceIn(float t) { return 1.0f - BounceOut(1.0f - t); }

float Pow2(float e) { return std::pow(2.0f, e); }

// Amplitude (at least 1) and phase shift of the elastic eases for period p.
void ElasticShape(float p, float& a, float& s) {
    // An amplitude under 1 would put asin out of its domain; at exactly 1 both branches agree,
    // since asin(1) is a quarter turn and gives p / 4.
    if (a < 1.0f) {
        a = 1.0f;
        s = p / 4.0f;
    } else {
        // Makes a * sin(s * 2 pi / p) equal 1, so the swing joins the curve's end point without a
        // jump.
        s = p / kTwoPi * std::asin(1.0f / a);
    }
}

}  // namespace

float EaseManager::Evaluate(Ease ease, float t, float overshoot, float period) {
    if (std::isnan(t)) return 0.0f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return -std::cos(t * kPiOver2) + 1.0f;
        case Ease::OutSine:
            return std::sin(t * kPiOver2);
        case Ease::InOutSine:
            return -0.5f * (std::cos(Mathf::PI * t) - 1.0f);
        case Ease::InQuad:
            return t * t;
        // Unset and Custom share this case, so a call without a real curve eases as OutQuad; t =
        // 0.5 gives -0.5 * -1.5 = 0.75.
        case Ease::Unset:
        case Ease::Custom:
        case Ease::OutQuad:
            return -t * (t - 2.0f);
        case Ease::InOutQuad:
            t *= 2.0f;
            if (t < 1.0f) return 0.5f * t * t;
            t -= 1.0f;
            return -0.5f * (t * (t - 2.0f) - 1.0f);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            t -= 1.0f;
            return t * t * t + 1.0f;
        case Ease::InOutCubic:
            t *= 2.0f;
            if (t < 1.0f) return 0.5f * t * t * t;
            t -= 2.0f;
            return 0.5f * (t * t * t + 2.0f);
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart:
            t -= 1.0f;
            return -(t * t * t * t - 1.0f);
        case Ease::InOutQuart:
            t *= 2.0f;
            if (t < 1.0f) return 0.5f * t * t * t * t;
            t -= 2.0f;
            return -0.5f * (t * t * t * t - 2.0f);
        case Ease::InQuint:
            return t * t * t * t * t;
        case Ease::OutQuint:
            t -= 1.0f;
            return t * t * t * t * t + 1.0f;
        case Ease::InOutQuint:
            t *= 2.0f;
            if (t < 1.0f) return 0.5f * t * t * t * t * t;
            t -= 2.0f;
            return 0.5f * (t * t * t * t * t + 2.0f);
        case Ease::InExpo:
            // At 0 the power would give 2^-10, about 0.001, so the start is pinned to exactly 0.
            return t == 0.0f ? 0.0f : Pow2(10.0f * (t - 1.0f));
        case Ease::OutExpo:
            return t == 1.0f ? 1.0f : -Pow2(-10.0f * t) + 1.0f;
        case Ease::InOutExpo:
            if (t == 0.0f) return 0.0f;
            if (t == 1.0f) return 1.0f;
            t *= 2.0f;
            if (t < 1.0f) return 0.5f * Pow2(10.0f * (t - 1.0f));
            t -= 1.0f;
            return 0.5f * (-Pow2(-10.0f * t) + 2.0f);
        case Ease::InCirc:
            // The max keeps the square root real when t runs slightly past 1.
            return -(std::sqrt(std::max(0.0f, 1.0f - t * t)) - 1.0f);
        case Ease::OutCirc:
            t -= 1.0f;
            return std::sqrt(std::max(0.0f, 1.0f - t * t));
        case Ease::InOutCirc:
            t *= 2.0f;
            if (t < 1.0f) return -0.5f * (std::sqrt(std::max(0.0f, 1.0f - t * t)) - 1.0f);
            t -= 2.0f;
            return 0.5f * (std::sqrt(std::max(0.0f, 1.0f - t * t)) + 1.0f);
        case Ease::InElastic: {
            if (t == 0.0f) return 0.0f;
            if (t == 1.0f) return 1.0f;
            float p = period == 0.0f ? 0.3f : period;
            float a = overshoot, s;
            ElasticShape(p, a, s);
            t -= 1.0f;
            return -(a * Pow2(10.0f * t) * std::sin((t - s) * kTwoPi / p));
        }
        case Ease::OutElastic: {
            if (t == 0.0f) return 0.0f;
            if (t == 1.0f) return 1.0f;
            float p = period == 0.0f ? 0.3f : period;
            float a = overshoot, s;
            ElasticShape(p, a, s);
            return a * Pow2(-10.0f * t) * std::sin((t - s) * kTwoPi / p) + 1.0f;
        }
        case Ease::InOutElastic: {
            if (t == 0.0f) return 0.0f;
            t *= 2.0f;
            if (t == 2.0f) return 1.0f;
            float p = period == 0.0f ? 0.3f * 1.5f : period;
            float a = overshoot, s;
            ElasticShape(p, a, s);
            if (t < 1.0f) {
                t -= 1.0f;
                return -0.5f * (a * Pow2(10.0f * t) * std::sin((t - s) * kTwoPi / p));
            }
            t -= 1.0f;
            return a * Pow2(-10.0f * t) * std::sin((t - s) * kTwoPi / p) * 0.5f + 1.0f;
        }
        case Ease::InBack:
            // Dips below 0 first: with the default overshoot, t = 0.5 gives 0.25 * (1.35079 -
            // 1.70158), about -0.088.
            return t * t * ((overshoot + 1.0f) * t - overshoot);
        case Ease::OutBack:
            t -= 1.0f;
            return t * t * ((overshoot + 1.0f) * t + overshoot) + 1.0f;
        case Ease::InOutBack: {
            const float s = overshoot * 1.525f;
            t *= 2.0f;
            if (t < 1.0f) return 0.5f * (t * t * ((s + 1.0f) * t - s));
            t -= 2.0f;
            return 0.5f * (t * t * ((s + 1.0f) * t + s) + 2.0f);
        }
        case Ease::InBounce:
            return BounceIn(t);
        case Ease::OutBounce:
            return BounceOut(t);
        case Ease::InOutBounce:
            if (t < 0.5f) return BounceIn(t * 2.0f) * 0.5f;
            return BounceOut(t * 2.0f - 1.0f) * 0.5f + 0.5f;
    }
    // Reached only by a number that matches no case above; it then eases linearly.
    return t;
}

float EaseManager::Evaluate(const AnimationCurve& curve, float t) {
    // An empty curve has no last key to read, so progress stays linear.
    if (curve.length() == 0) return t;
    const float span = curve.keys().back().time;
    return curve.Evaluate(t * span);
}

}  // namespace engine::tween
