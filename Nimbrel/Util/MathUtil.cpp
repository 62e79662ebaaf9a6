/*
 * Provides scalar helpers for limiting, interpolating, wrapping, dividing and powers, plus a few
 * on vectors. Integer Lerp and Repeat compute in floating point and come back through
 * TruncSaturating, so an out-of-range result stops at the type's limit. Signed integer division
 * shares one helper that handles the overflowing case. No state is kept, and the public overloads
 * mostly choose a type for the templates below.
 */
#include "Nimbrel/Util/MathUtil.h"

#include <algorithm>
#include <limits>
#include <type_traits>

namespace Velmora::Util {

namespace {

template <class T>
T ClampImpl(T value, T min, T max) {
    // NaN fails both tests and passes through, so later steps must cope with it; TruncSaturating
    // turns it into 0.
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

template <class T>
T Limit01(T t) {
    return ClampImpl<T>(t, T(0), T(1));
}

// Truncation toward zero that saturates at the limits of Int; NaN gives 0.
template <class Int, class Real>
Int TruncSaturating(Real x) {
    if (std::isnan(x)) return 0;
    // The largest Int may round up when converted to Real, but the negated minimum is a power of
    // two and exact. Comparing against it with >= keeps the cast below in range; -limit itself
    // still fits.
    const Real limit = -static_cast<Real>(std::numeric_limits<Int>::min());  // 2^(bits - 1), exact
    if (x >= limit) return std::numeric_limits<Int>::max();
    if (x < -limit) return std::numeric_limits<Int>::min();
    return static_cast<Int>(x);
}

// b - a of two 64-bit integers, which may need 65 bits: its magnitude is formed unsigned.
template <class Real>
Real Difference(std::int64_t a, std::int64_t b) {
    // Unsigned subtraction of the larger minus the smaller cannot overflow: from the lowest to the
    // highest value it gives 2^64 - 1. The sign is put back after conversion.
    const auto ua = static_cast<std::uint64_t>(a);
    const auto ub = static_cast<std::uint64_t>(b);
    return b >= a ? static_cast<Real>(ub - ua) : -static_cast<Real>(ua - ub);
}

// Truncated division whose one overflowing quotient, MIN / -1, wraps to MIN.
template <class Int>
Int DivRemTruncated(Int a, Int b, Int& result) {
    using UInt = std::make_unsigned_t<Int>;
    // Dividing by -1 is a negation, done unsigned so that the minimum wraps to itself. Other
    // divisors take the normal path, where b must not be 0.
    if (b == -1) {
        result = 0;
        return static_cast<Int>(UInt{0} - static_cast<UInt>(a));
    }
    const Int q = a / b;
    result = a - q * b;
    return q;
}

}  // namespace

std::int32_t MathUtil::Clamp(std::int32_t value, std::int32_t min, std::int32_t max) {
    return ClampImpl(value, min, max);
}
std::int64_t MathUtil::Clamp(std::int64_t value, std::int64_t min, std::int64_t max) {
    return ClampImpl(value, min, max);
}
double MathUtil::Clamp(double value, double min, double max) { return ClampImpl(value, min, max); }
double MathUtil::Clamp01(double value) { return Limit01(value); }

std::int32_t MathUtil::Lerp(std::int32_t a, std::int32_t b, float t) {
    t = Limit01(t);
    // The difference is widened to 64 bits because two 32-bit values can lie up to 2^32 - 1 apart.
    const std::int64_t diff = std::int64_t{b} - a;
    // The fraction is cut toward zero, not rounded: from 0 to 10 at t = 0.25 gives 2.5, then 2.
    // Float holds integers exactly only up to 2^24; the double overload covers all 32-bit values.
    return TruncSaturating<std::int32_t>(static_cast<float>(a) + t * static_cast<float>(diff));
}
std::int32_t MathUtil::Lerp(std::int32_t a, std::int32_t b, double t) {
    t = Limit01(t);
    const std::int64_t diff = std::int64_t{b} - a;
    return TruncSaturating<std::int32_t>(static_cast<double>(a) + t * static_cast<double>(diff));
}
std::int64_t MathUtil::Lerp(std::int64_t a, std::int64_t b, float t) {
    t = Limit01(t);
    return TruncSaturating<std::int64_t>(static_cast<float>(a) + t * Difference<float>(a, b));
}
std::int64_t MathUtil::Lerp(std::int64_t a, std::int64_t b, double t) {
    t = Limit01(t);
    return TruncSaturating<std::int64_t>(static_cast<double>(a) + t * Difference<double>(a, b));
}
double MathUtil::Lerp(double a, double b, double t) {
    t = Limit01(t);
    return a + (b - a) * t;
}

// floor makes negative input wrap upward: for t = -1 and length 3 it is -1 + 3 = 2. The clamp
// catches rounding that would land just outside 0..length.
double MathUtil::Repeat(double t, double length) {
    return ClampImpl(t - std::floor(t / length) * length, 0.0, length);
}

// One period is twice the length, up and then back down. With length 3, t = 4 stays 4 in 0..6 and
// gives 3 - |4 - 3| = 2.
double MathUtil::PingPong(double t, double length) {
    t = Repeat(t, length * 2.0);
    return length - std::abs(t - length);
}

// With a length of 0 the division leads to NaN, which the conversion turns into 0. Mirrored values
// can reach length itself: point 3 with length 3 gives 3, but 0 when not mirrored.
std::int32_t MathUtil::Repeat(std::int32_t point, std::int32_t length, bool isMirror) {
    const double p = point;
    const double l = length;
    return TruncSaturating<std::int32_t>(isMirror ? PingPong(p, l) : Repeat(p, l));
}

std::int64_t MathUtil::Repeat(std::int64_t point, std::int64_t length, bool isMirror) {
    const double p = static_cast<double>(point);
    const double l = static_cast<double>(length);
    return TruncSaturating<std::int64_t>(isMirror ? PingPong(p, l) : Repeat(p, l));
}

std::int32_t MathUtil::DivRem(std::int32_t a, std::int32_t b, std::int32_t& result) {
    return DivRemTruncated(a, b, result);
}
std::uint32_t MathUtil::DivRem(std::uint32_t a, std::uint32_t b, std::uint32_t& result) {
    const std::uint32_t q = a / b;
    result = a - q * b;
    return q;
}
std::int64_t MathUtil::DivRem(std::int64_t a, std::int64_t b, std::int64_t& result) {
    return DivRemTruncated(a, b, result);
}
std::uint64_t MathUtil::DivRem(std::uint64_t a, std::uint64_t b, std::uint64_t& result) {
    const std::uint64_t q = a / b;
    result = a - q * b;
    return q;
}
// The float forms floor the quotient, whereas the signed integer forms cut toward zero: -7 by 2
// gives -4 with remainder 1 here, and -3 with remainder -1 there.
float MathUtil::DivRem(float a, float b, float& result) {
    const float q = std::floor(a / b);
    result = a - q * b;
    return q;
}
double MathUtil::DivRem(double a, double b, double& result) {
    const double q = std::floor(a / b);
    result = a - q * b;
    return q;
}

float MathUtil::SqrDistance(const engine::Vector3& a, const engine::Vector3& b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    const float dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}

// factor is not limited, so values outside 0..1 continue the curve past its ends.
engine::Vector3 MathUtil::Calc_Bezier(const engine::Vector3& start, const engine::Vector3& middle,
                                      const engine::Vector3& end, float factor) {
    const float u = 1.0f - factor;
    return start * (u * u) + middle * (2.0f * u * factor) + end * (factor * factor);
}

float MathUtil::Calc_Percent_Between_A_and_B(float a, float b, float factor) {
    const float tolerance =
        std::max(1e-6f * std::max(std::abs(a), std::abs(b)), std::numeric_limits<float>::denorm_min() * 8.0f);
    // When a and b nearly coincide, dividing by their difference would be meaningless, so the
    // result becomes a step: 0 below a, otherwise 1. The tolerance grows with the inputs, and its
    // tiny floor keeps it above zero when both are 0.
    if (std::abs(b - a) < tolerance) return factor < a ? 0.0f : 1.0f;
    // Works with a above b too: from 20 to 10, factor 15 gives -5 / -10 = 0.5.
    return Limit01((factor - a) / (b - a));
}

// Maps factor from the range a..b onto aValue..bValue: 15 in 10..20 is 0.5, which becomes 150 in
// 100..200. Outside a..b the nearer end value is held.
float MathUtil::Lerp_Percent_Between_A_and_B(float a, float b, float factor, float aValue, float bValue) {
    return aValue + (bValue - aValue) * Limit01(Calc_Percent_Between_A_and_B(a, b, factor));
}

std::int32_t MathUtil::PowInt(std::int32_t value, std::int32_t pow) {
    // Multiplying unsigned makes overflow wrap instead of being undefined: 2 to the 32nd gives 0.
    // A pow of 0 or less skips the loop and gives 1.
    std::uint32_t result = 1;
    for (std::int32_t i = 0; i < pow; ++i) result *= static_cast<std::uint32_t>(value);
    return static_cast<std::int32_t>(result);
}

}  // namespace Velmora::Util
