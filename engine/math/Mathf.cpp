/*
 * Provides scalar maths in single precision: wrappers over the standard library, rounding, easing,
 * angle wrapping, colour curves, power-of-two helpers and 2D noise. Angle code relies on Repeat to
 * fold a difference into one turn, then picks the shorter way round. Conversions to int end in
 * SaturatingToInt. No mutable state is kept here; SmoothDamp stores its velocity in a variable the
 * caller passes in again on the next step. The noise reads a constant permutation table.
 */
#include "engine/math/Mathf.h"

#include <array>
#include <climits>
#include <cmath>
#include <cstdint>

namespace engine {

namespace {

// Casting NaN or an out-of-range float to int is undefined behaviour, so those inputs are answered
// before the cast. INT_MAX rounds up to 2^31 as a float, which is why the upper test uses >=.
int SaturatingToInt(float f) {
    if (std::isnan(f)) return 0;
    if (f <= static_cast<float>(INT_MIN)) return INT_MIN;
    if (f >= static_cast<float>(INT_MAX)) return INT_MAX;  // 2^31 as float
    return static_cast<int>(f);
}

}  // namespace

float Mathf::Sin(float f) { return std::sin(f); }
float Mathf::Cos(float f) { return std::cos(f); }
float Mathf::Tan(float f) { return std::tan(f); }
float Mathf::Asin(float f) { return std::asin(f); }
float Mathf::Acos(float f) { return std::acos(f); }
float Mathf::Atan(float f) { return std::atan(f); }
float Mathf::Atan2(float y, float x) { return std::atan2(y, x); }
float Mathf::Sqrt(float f) { return std::sqrt(f); }
float Mathf::Pow(float f, float p) { return std::pow(f, p); }
float Mathf::Exp(float power) { return std::exp(power); }
float Mathf::Log(float f) { return std::log(f); }
float Mathf::Log(float f, float p) { return std::log(f) / std::log(p); }
float Mathf::Log10(float f) { return std::log10(f); }
float Mathf::Ceil(float f) { return std::ceil(f); }
float Mathf::Floor(float f) { return std::floor(f); }

// Works from the floor and the remaining fraction: 2.5 has floor 2, which is even, and gives 2,
// while 3.5 has floor 3 and gives 4. Infinity is returned early because subtracting its floor
// would give NaN.
float Mathf::Round(float f) {
    if (!std::isfinite(f)) return f;
    float r = std::floor(f);
    float frac = f - r;  // exact for floats
    if (frac > 0.5f || (frac == 0.5f && std::fmod(r, 2.0f) != 0.0f)) r += 1.0f;
    return r;
}

int Mathf::CeilToInt(float f) { return SaturatingToInt(std::ceil(f)); }
int Mathf::FloorToInt(float f) { return SaturatingToInt(std::floor(f)); }
int Mathf::RoundToInt(float f) { return SaturatingToInt(Round(f)); }

// Seeding from the first element lets lists of only positive or only negative numbers work without
// a sentinel value.
float Mathf::Min(std::initializer_list<float> values) {
    if (values.size() == 0) return 0.0f;
    float m = *values.begin();
    for (float v : values) m = v < m ? v : m;
    return m;
}

int Mathf::Min(std::initializer_list<int> values) {
    if (values.size() == 0) return 0;
    int m = *values.begin();
    for (int v : values) m = v < m ? v : m;
    return m;
}

float Mathf::Max(std::initializer_list<float> values) {
    if (values.size() == 0) return 0.0f;
    float m = *values.begin();
    for (float v : values) m = v > m ? v : m;
    return m;
}

int Mathf::Max(std::initializer_list<int> values) {
    if (values.size() == 0) return 0;
    int m = *values.begin();
    for (int v : values) m = v > m ? v : m;
    return m;
}

// The result is not wrapped: from 350 to 10 at t = 0.5 the delta is 20, giving 360 rather than 0.
float Mathf::LerpAngle(float a, float b, float t) {
    float delta = Repeat(b - a, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return a + delta * Clamp01(t);
}

// The first test lands exactly on target, so a step cannot overshoot. A negative maxDelta moves
// away from target.
float Mathf::MoveTowards(float current, float target, float maxDelta) {
    if (Abs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

// Returns target itself when it is in reach, otherwise steps along the shorter arc. From 350 to
// 10, a maxDelta of 30 gives 10 and a maxDelta of 5 gives 355.
float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
    float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    return MoveTowards(current, current + delta, maxDelta);
}

float Mathf::SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    // The cubic 3t^2 - 2t^3 has zero slope at both ends; t = 0.25 becomes 0.15625.
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
    // The lower bound keeps the division below finite when smoothTime is zero or negative.
    smoothTime = Max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // Rational approximation of exp(-x), the spring's decay over this step.
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTo = target;

    // Limiting the distance to the target limits the speed. The target is then moved to match the
    // shortened distance, so the original is saved first for the overshoot test.
    float maxChange = maxSpeed * smoothTime;
    change = Clamp(change, -maxChange, maxChange);
    target = current - change;

    float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;

    // Never pass the original target.
    if ((originalTo - current > 0.0f) == (output > originalTo)) {
        // Reached when the output is at or past the target on the far side. Clearing the velocity
        // stops the next step from carrying on beyond it.
        output = originalTo;
        currentVelocity = 0.0f;
    }
    return output;
}

float Mathf::SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                             float deltaTime) {
    // Replaces target by its equivalent angle nearest to current, so the plain damping takes the
    // shorter arc.
    target = current + DeltaAngle(current, target);
    return SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

// The floor makes negative input wrap upwards: -30 with length 360 gives 330. The clamp catches
// rounding that lands just outside the range. length must be positive.
float Mathf::Repeat(float t, float length) {
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float Mathf::PingPong(float t, float length) {
    // One full cycle is twice the length: t = 4 with length 3 gives 3 - |4 - 3| = 2.
    t = Repeat(t, length * 2.0f);
    return length - Abs(t - length);
}

float Mathf::DeltaAngle(float current, float target) {
    // From 10 to 350 the wrapped value is 340, which becomes -20. Exactly 180 stays positive.
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

bool Mathf::Approximately(float a, float b) {
    // The tolerance grows with the larger magnitude. The Epsilon term keeps it above zero, so two
    // zeros pass the strict comparison.
    return Abs(b - a) < Max(0.000001f * Max(Abs(a), Abs(b)), Epsilon * 8.0f);
}

// Works on the magnitude and restores the sign afterwards, since pow of a negative base with a
// fractional exponent is NaN. Magnitudes above absmax pass through uncurved.
float Mathf::Gamma(float value, float absmax, float gamma) {
    bool negative = value < 0.0f;
    float absval = Abs(value);
    if (absval > absmax) return negative ? -absval : absval;
    float result = std::pow(absval / absmax, gamma) * absmax;
    return negative ? -result : result;
}

float Mathf::GammaToLinearSpace(float value) {
    // The sRGB curve is linear near black. Negative input also takes this branch and so does not
    // reach pow.
    if (value <= 0.04045f) return value / 12.92f;
    return std::pow((value + 0.055f) / 1.055f, 2.4f);
}

float Mathf::LinearToGammaSpace(float value) {
    if (value <= 0.0f) return 0.0f;
    if (value <= 0.0031308f) return value * 12.92f;
    return 1.055f * std::pow(value, 1.0f / 2.4f) - 0.055f;
}

bool Mathf::IsPowerOfTwo(int value) {
    // Subtracting one flips the lowest set bit and those below it: 8 & 7 is 0, but 12 & 11 is 8.
    return value > 0 && (value & (value - 1)) == 0;
}

int Mathf::NextPowerOfTwo(int value) {
    if (value <= 0) return 0;
    // Taking one off first lets an exact power map to itself. The shifts then fill all lower bits:
    // 20 becomes 19, then 31, then 32.
    std::uint32_t v = static_cast<std::uint32_t>(value) - 1u;
    v |= v >> 1;
    v |= v >> 2;
    v |= v >> 4;
    v |= v >> 8;
    v |= v >> 16;
    v += 1u;
    // Values above 2^30 round up to 2^31, which does not fit an int.
    return v > static_cast<std::uint32_t>(INT_MAX) ? INT_MAX : static_cast<int>(v);
}

int Mathf::ClosestPowerOfTwo(int value) {
    if (value <= 0) return 0;
    int next = NextPowerOfTwo(value);
    if (next == INT_MAX) return 1 << 30;
    int prev = next >> 1;
    // A tie goes up: 12 lies 4 from both 8 and 16 and gives 16, while 11 gives 8.
    return (value - prev < next - value) ? prev : next;
}

namespace {

// Fixed permutation of 0..255 (Fisher-Yates driven by xorshift32), doubled to skip index masking.
constexpr std::array<std::uint8_t, 512> MakePermutation() {
    std::array<std::uint8_t, 256> p{};
    for (int i = 0; i < 256; ++i) p[i] = static_cast<std::uint8_t>(i);
    // The generator state must not be zero, or the shifts would produce zeros forever. Changing
    // the seed or the shifts changes the noise pattern.
    std::uint32_t s = 0x9E3779B9u;
    for (int i = 255; i > 0; --i) {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        int j = static_cast<int>(s % static_cast<std::uint32_t>(i + 1));
        std::uint8_t t = p[i];
        p[i] = p[j];
        p[j] = t;
    }
    std::array<std::uint8_t, 512> out{};
    for (int i = 0; i < 512; ++i) out[i] = p[i & 255];
    return out;
}

constexpr std::array<std::uint8_t, 512> kPerm = MakePermutation();

// First and second derivatives vanish at 0 and 1, so neighbouring noise cells join without visible
// creases.
float Fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

// Dot product of the offset with one of eight unit directions chosen by the low three bits; d
// keeps the diagonals at unit length.
float Grad(int hash, float x, float y) {
    constexpr float d = 0.70710678f;
    switch (hash & 7) {
        case 0: return x;
        case 1: return -x;
        case 2: return y;
        case 3: return -y;
        case 4: return (x + y) * d;
        case 5: return (x - y) * d;
        case 6: return (-x + y) * d;
        default: return (-x - y) * d;
    }
}

}  // namespace

float Mathf::PerlinNoise(float x, float y) {
    float fx = std::floor(x);
    float fy = std::floor(y);
    // Masking repeats the pattern every 256 cells and also maps negative cells into range: -1
    // becomes 255.
    int xi = FloorToInt(x) & 255;
    int yi = FloorToInt(y) & 255;
    float dx = x - fx;
    float dy = y - fy;
    float u = Fade(dx);
    float v = Fade(dy);

    // The largest index is 255 + 255 + 1 = 511, the last entry of the doubled table.
    int aa = kPerm[kPerm[xi] + yi];
    int ab = kPerm[kPerm[xi] + yi + 1];
    int ba = kPerm[kPerm[xi + 1] + yi];
    int bb = kPerm[kPerm[xi + 1] + yi + 1];

    float n0 = LerpUnclamped(Grad(aa, dx, dy), Grad(ba, dx - 1.0f, dy), u);
    float n1 = LerpUnclamped(Grad(ab, dx, dy - 1.0f), Grad(bb, dx - 1.0f, dy - 1.0f), u);
    float n = LerpUnclamped(n0, n1, v);  // within [-sqrt(1/2), sqrt(1/2)]
    // Scales the range to [0, 1], with the clamp absorbing rounding. At whole-number coordinates n
    // is 0, so the result is 0.5.
    return Clamp01(0.5f + n * 0.70710678f);
}

}  // namespace engine
