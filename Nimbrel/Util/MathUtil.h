#pragma once

#include <cmath>
#include <cstdint>

#include "engine/math/Vector3.h"

namespace Velmora::Util {

// Scalar helpers.
class MathUtil {
public:
    static constexpr double PI_HALF = 1.5707963267948966;
    static constexpr double TAU = 6.283185307179586;
    static inline const double PHI = (1.0 + std::sqrt(5.0)) / 2.0;
    static inline const double SQRT2 = std::sqrt(2.0);

    static bool IsOdd(std::int32_t n) { return (n & 1) != 0; }
    static bool IsOdd(std::uint32_t n) { return (n & 1u) != 0; }
    static bool IsOdd(std::int64_t n) { return (n & 1) != 0; }
    static bool IsOdd(std::uint64_t n) { return (n & 1u) != 0; }

    static std::int32_t Clamp(std::int32_t value, std::int32_t min, std::int32_t max);
    static std::int64_t Clamp(std::int64_t value, std::int64_t min, std::int64_t max);
    static double Clamp(double value, double min, double max);
    static double Clamp01(double value);

    // Integer lerps form b - a without overflow. They and the integer Repeat truncate
    // toward zero and saturate at the type's limits (NaN gives 0).
    static std::int32_t Lerp(std::int32_t a, std::int32_t b, float t);
    static std::int32_t Lerp(std::int32_t a, std::int32_t b, double t);
    static std::int64_t Lerp(std::int64_t a, std::int64_t b, float t);
    static std::int64_t Lerp(std::int64_t a, std::int64_t b, double t);
    static double Lerp(double a, double b, double t);

    static double Repeat(double t, double length);
    static double PingPong(double t, double length);
    static std::int32_t Repeat(std::int32_t point, std::int32_t length, bool isMirror);
    static std::int64_t Repeat(std::int64_t point, std::int64_t length, bool isMirror);

    // Truncated division; `result` takes the sign of the dividend. b must not be 0.
    // MIN / -1 wraps to MIN with remainder 0.
    static std::int32_t DivRem(std::int32_t a, std::int32_t b, std::int32_t& result);
    static std::uint32_t DivRem(std::uint32_t a, std::uint32_t b, std::uint32_t& result);
    static std::int64_t DivRem(std::int64_t a, std::int64_t b, std::int64_t& result);
    static std::uint64_t DivRem(std::uint64_t a, std::uint64_t b, std::uint64_t& result);
    // Floored division; `result` takes the sign of b.
    static float DivRem(float a, float b, float& result);
    static double DivRem(double a, double b, double& result);

    static float SqrDistance(const engine::Vector3& a, const engine::Vector3& b);
    static engine::Vector3 Calc_Bezier(const engine::Vector3& start, const engine::Vector3& middle,
                                       const engine::Vector3& end, float factor);

    static float Calc_Percent_Between_A_and_B(float a, float b, float factor);
    static float Lerp_Percent_Between_A_and_B(float a, float b, float factor, float aValue, float bValue);

    // Wraps on overflow; 1 when pow <= 0.
    static std::int32_t PowInt(std::int32_t value, std::int32_t pow);
};

}  // namespace Velmora::Util
