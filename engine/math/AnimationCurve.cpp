/*
 * Keeps keyframes ordered by time and computes the curve's value between them. SetKeys sorts whole
 * lists, while AddKey and MoveKey place single keys through a binary search that relies on that
 * order. Evaluate first wraps or clamps a time outside the keys, then finds the two keys around it
 * and hands them to EvaluateSegment. That helper holds the value for infinite tangents, uses a
 * Hermite cubic for plain keys, and solves a Bezier for weighted ones.
 */
#include "engine/math/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "engine/math/Mathf.h"

namespace engine {

namespace {

bool OutWeighted(const Keyframe& k) {
    return k.weightedMode == WeightedMode::Out || k.weightedMode == WeightedMode::Both;
}

bool InWeighted(const Keyframe& k) {
    return k.weightedMode == WeightedMode::In || k.weightedMode == WeightedMode::Both;
}

// Keys at equal times give slope 0 instead of a division by zero; SetKeys permits such pairs.
float Slope(const Keyframe& a, const Keyframe& b) {
    float dt = b.time - a.time;
    return dt != 0.0f ? (b.value - a.value) / dt : 0.0f;
}

// Cubic Bezier with control values 0, p1, p2, 1 and its derivative.
float Bezier01(float u, float p1, float p2) {
    float v = 1.0f - u;
    return 3.0f * v * v * u * p1 + 3.0f * v * u * u * p2 + u * u * u;
}

float Bezier01Derivative(float u, float p1, float p2) {
    float v = 1.0f - u;
    return 3.0f * (v * v * p1 + 2.0f * v * u * (p2 - p1) + u * u * (1.0f - p2));
}

// Parameter u in [0, 1] where the time polynomial reaches s: Newton steps, bisection when they leave the bracket.
float SolveBezierParameter(float s, float p1, float p2) {
    // With p1 and p2 in [0, 1] the polynomial never decreases, so the root stays between lo and
    // hi. Starting at s is already exact for p1 = 1/3 and p2 = 2/3, where the polynomial reduces
    // to u.
    float lo = 0.0f;
    float hi = 1.0f;
    float u = s;
    for (int i = 0; i < 40; ++i) {
        float f = Bezier01(u, p1, p2) - s;
        if (Mathf::Abs(f) < 1e-7f) break;
        if (f > 0.0f) {
            hi = u;
        } else {
            lo = u;
        }
        if (hi - lo < 1e-7f) break;
        float d = Bezier01Derivative(u, p1, p2);
        float next = d > 0.0f ? u - f / d : lo;
        // A zero derivative sets next to lo, which fails this strict test and falls back to the
        // midpoint. The negated form also catches NaN.
        if (!(next > lo && next < hi)) next = 0.5f * (lo + hi);
        u = next;
    }
    return u;
}

float EvaluateSegment(const Keyframe& k0, const Keyframe& k1, float time) {
    float dt = k1.time - k0.time;
    // Returning here for dt <= 0 keeps the division below valid when two keys share a time.
    if (dt <= 0.0f || time >= k1.time) return k1.value;
    // A step on either side holds the left value until k1.time. This must precede the cubics,
    // where an infinite tangent could produce NaN.
    if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) return k0.value;

    float s = (time - k0.time) / dt;
    if (!OutWeighted(k0) && !InWeighted(k1)) {
        // Cubic Hermite.
        float m0 = k0.outTangent * dt;
        // The basis runs over s in [0, 1], so slopes per time are scaled by dt. With flat keys (0,
        // 0) and (2, 4), time 1 gives s = 0.5, h01 = 0.5 and the value 2.
        float m1 = k1.inTangent * dt;
        float s2 = s * s;
        float s3 = s2 * s;
        float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
        float h10 = s3 - 2.0f * s2 + s;
        float h01 = -2.0f * s3 + 3.0f * s2;
        float h11 = s3 - s2;
        return h00 * k0.value + h10 * m0 + h01 * k1.value + h11 * m1;
    }

    // Weighted: Bezier in (time, value) with handles reaching w0 and w1 of the segment's duration.
    float w0 = OutWeighted(k0) ? Mathf::Clamp01(k0.outWeight) : Keyframe::kDefaultWeight;
    // One weighted side is enough to get here; the other then uses 1/3, the handle length at which
    // the Bezier equals the Hermite form. Clamping keeps the time polynomial monotonic for the
    // solver.
    float w1 = InWeighted(k1) ? Mathf::Clamp01(k1.inWeight) : Keyframe::kDefaultWeight;
    float u = SolveBezierParameter(s, w0, 1.0f - w1);
    float p0 = k0.value;
    // The handle extends w0 * dt in time, so its value offset is the slope times that distance.
    float p1 = k0.value + k0.outTangent * w0 * dt;
    float p2 = k1.value - k1.inTangent * w1 * dt;
    float p3 = k1.value;
    float v = 1.0f - u;
    return v * v * v * p0 + 3.0f * v * v * u * p1 + 3.0f * v * u * u * p2 + u * u * u * p3;
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) { SetKeys(std::move(keys)); }

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) { SetKeys(std::vector<Keyframe>(keys)); }

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
    // Keys with equal times keep their given order and are not dropped, unlike in AddKey. The
    // later one then supplies the value at that time.
    std::stable_sort(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    keys_ = std::move(keys);
}

const Keyframe& AnimationCurve::operator[](int index) const {
    if (index < 0 || index >= length()) throw std::out_of_range("AnimationCurve key index out of range");
    return keys_[static_cast<std::size_t>(index)];
}

// Compares times exactly. Passing -1 ignores no key; MoveKey passes its own index so that a key
// does not collide with itself.
bool AnimationCurve::HasKeyAt(float time, int ignoreIndex) const {
    for (int i = 0; i < length(); ++i)
        if (i != ignoreIndex && keys_[static_cast<std::size_t>(i)].time == time) return true;
    return false;
}

int AnimationCurve::InsertAfterEqualTimes(const Keyframe& key) {
    auto it = std::upper_bound(keys_.begin(), keys_.end(), key.time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    // The index comes from the iterator insert returns, because insertion may reallocate and
    // invalidate the old one.
    it = keys_.insert(it, key);
    return static_cast<int>(it - keys_.begin());
}

int AnimationCurve::AddKey(float time, float value) {
    int index = AddKey(Keyframe(time, value));
    // Skips the failure result -1 as well as both end keys, which keep their zero tangents.
    // Neighbouring keys are not smoothed again.
    if (index > 0 && index < length() - 1) SmoothTangents(index, 0.0f);
    return index;
}

int AnimationCurve::AddKey(const Keyframe& key) {
    // A NaN time has no place in the sorted order that the binary searches depend on.
    if (std::isnan(key.time) || HasKeyAt(key.time, -1)) return -1;
    return InsertAfterEqualTimes(key);
}

int AnimationCurve::MoveKey(int index, const Keyframe& key) {
    if (index < 0 || index >= length()) return -1;
    Keyframe moved = key;
    // The old time must be read before the erase below removes it.
    if (std::isnan(moved.time) || HasKeyAt(moved.time, index)) moved.time = keys_[static_cast<std::size_t>(index)].time;
    keys_.erase(keys_.begin() + index);
    // The index can change: with keys at 0, 1 and 2, moving index 0 to time 1.5 returns 1.
    return InsertAfterEqualTimes(moved);
}

void AnimationCurve::RemoveKey(int index) {
    if (index < 0 || index >= length()) return;
    keys_.erase(keys_.begin() + index);
}

void AnimationCurve::SmoothTangents(int index, float weight) {
    if (index < 0 || index >= length()) return;
    auto i = static_cast<std::size_t>(index);
    Keyframe& k = keys_[i];
    float tangent = 0.0f;
    if (length() > 1) {
        if (i == 0) {
            tangent = Slope(k, keys_[1]);
        } else if (i + 1 == keys_.size()) {
            tangent = Slope(keys_[i - 1], k);
        } else {
            float left = Slope(keys_[i - 1], k);
            float right = Slope(k, keys_[i + 1]);
            // Slopes 2 and 4 with weight 0.5 give 0.75 * 2 + 0.25 * 4 = 2.5. Weight 1 uses the
            // left slope alone, -1 the right.
            tangent = (1.0f + weight) * 0.5f * left + (1.0f - weight) * 0.5f * right;
        }
    }
    k.inTangent = tangent;
    k.outTangent = tangent;
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    const Keyframe& first = keys_.front();
    const Keyframe& last = keys_.back();
    if (keys_.size() == 1) return first.value;

    float span = last.time - first.time;
    if (time < first.time) {
        // With all keys at one time there is no period to wrap over.
        if (span <= 0.0f) return first.value;
        switch (preWrapMode_) {
            // The offset from the first key is wrapped, not the raw time, so curves need not start
            // at 0.
            case WrapMode::Loop: time = first.time + Mathf::Repeat(time - first.time, span); break;
            case WrapMode::PingPong: time = first.time + Mathf::PingPong(time - first.time, span); break;
            default: return first.value;
        }
    } else if (time > last.time) {
        if (span <= 0.0f) return last.value;
        switch (postWrapMode_) {
            case WrapMode::Loop: time = first.time + Mathf::Repeat(time - first.time, span); break;
            case WrapMode::PingPong: time = first.time + Mathf::PingPong(time - first.time, span); break;
            default: return last.value;
        }
    }

    auto it = std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
    std::size_t right = static_cast<std::size_t>(it - keys_.begin());
    // At the last key's time the search returns the end. Clamping picks the final pair, and
    // EvaluateSegment returns its right value.
    right = std::clamp<std::size_t>(right, 1, keys_.size() - 1);
    return EvaluateSegment(keys_[right - 1], keys_[right], time);
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    if (timeStart == timeEnd) return AnimationCurve({Keyframe(timeStart, valueStart)});
    float tangent = (valueEnd - valueStart) / (timeEnd - timeStart);
    // Inner tangents equal to the slope make the Hermite cubic a straight line; Evaluate never
    // reads the outer ones.
    return AnimationCurve({Keyframe(timeStart, valueStart, 0.0f, tangent), Keyframe(timeEnd, valueEnd, tangent, 0.0f)});
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    if (timeStart == timeEnd) return AnimationCurve({Keyframe(timeStart, valueStart)});
    // Zero slopes reduce the cubic to 3s^2 - 2s^3, so a quarter of the way from 0 to 1 yields
    // 0.15625.
    return AnimationCurve({Keyframe(timeStart, valueStart, 0.0f, 0.0f), Keyframe(timeEnd, valueEnd, 0.0f, 0.0f)});
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    if (timeStart == timeEnd) return AnimationCurve({Keyframe(timeStart, value)});
    return AnimationCurve({Keyframe(timeStart, value, 0.0f, 0.0f), Keyframe(timeEnd, value, 0.0f, 0.0f)});
}

}  // namespace engine
