/*
 * Pins down the numeric results of the math helpers, mostly as tables of inputs and expected
 * values. The first tests cover wrapping, division and interpolation with ordinary values. The
 * middle one takes the integer overloads to the limits of 32 and 64 bits, where the conversion to
 * float or double decides the result. The rest cover percentages, integer powers and two
 * constants.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "Nimbrel/Util/MathUtil.h"

using Velmora::Util::MathUtil;

namespace {

// Repeat wraps t into [0, length), also for negative t. PingPong runs up and back down over a
// period of 2 * length.
TEST(MathUtilTest, RepeatAndPingPongWrapIntoTheRange) {
    struct Case {
        double t, length, repeat, pingPong;
    };
    // For t = -0.5 and length 2, Repeat gives -0.5 + 2 = 1.5. PingPong first wraps into the period
    // of 4, giving 3.5, then takes 2 - |3.5 - 2| = 0.5.
    const Case cases[] = {
        {-0.5, 2, 1.5, 0.5}, {3, 2, 1, 1}, {5, 2, 1, 1}, {4, 2, 0, 0}, {0.25, 1, 0.25, 0.25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.t);
        EXPECT_DOUBLE_EQ(MathUtil::Repeat(c.t, c.length), c.repeat);
        EXPECT_DOUBLE_EQ(MathUtil::PingPong(c.t, c.length), c.pingPong);
    }
    EXPECT_EQ(MathUtil::Repeat(-1, 4, false), 3);
    // The third argument of the integer form selects ping-pong: 5 stays 5 within the period of 8,
    // and 4 - |5 - 4| = 3.
    EXPECT_EQ(MathUtil::Repeat(5, 4, true), 3);
    EXPECT_EQ(MathUtil::Repeat(std::int64_t{9}, std::int64_t{4}, false), 1);
}

// The two families differ for negative operands, so switching a caller from int to double can
// change both quotient and remainder.
TEST(MathUtilTest, DivRemTruncatesIntegersAndFloorsReals) {
    double r = 0;
    // -7 / 2 = -3.5 is floored to -4, leaving -7 - (-4 * 2) = 1; the remainder takes the sign of
    // the divisor.
    EXPECT_EQ(MathUtil::DivRem(-7.0, 2.0, r), -4.0);
    EXPECT_EQ(r, 1.0);
    float rf = 0;
    EXPECT_EQ(MathUtil::DivRem(7.0f, -2.0f, rf), -4.0f);
    EXPECT_EQ(rf, -1.0f);
    std::int32_t ri = 0;
    // Integers cut -3.5 toward zero to -3, leaving -7 + 6 = -1; the remainder takes the sign of
    // the dividend.
    EXPECT_EQ(MathUtil::DivRem(-7, 2, ri), -3);
    EXPECT_EQ(ri, -1);
    std::uint64_t ru = 0;
    EXPECT_EQ(MathUtil::DivRem(std::uint64_t{17}, std::uint64_t{5}, ru), 3u);
    EXPECT_EQ(ru, 2u);
}

TEST(MathUtilTest, IntegerLerpTruncatesAndLimitsT) {
    EXPECT_EQ(MathUtil::Lerp(0, 10, 0.99f), 9);
    // 10 - 0.1 = 9.9 becomes 9. Cutting the step of -0.1 toward zero before adding it would give
    // 10 instead.
    EXPECT_EQ(MathUtil::Lerp(10, 0, 0.01f), 9);
    EXPECT_EQ(MathUtil::Lerp(0, 10, 2.0f), 10);
    EXPECT_EQ(MathUtil::Lerp(0, 10, -1.0), 0);
    EXPECT_EQ(MathUtil::Lerp(std::int64_t{-10}, std::int64_t{10}, 0.25), -5);
    EXPECT_DOUBLE_EQ(MathUtil::Lerp(1.0, 3.0, 0.5), 2.0);
    // With crossed limits the order of the tests matters: 5 < 7 returns 7, whereas checking the
    // maximum first would return 3.
    EXPECT_EQ(MathUtil::Clamp(5, 7, 3), 7);  // min tested first
    // In C++ -3 % 2 is -1, so a comparison of the remainder with 1 would miss negative odd
    // numbers.
    EXPECT_TRUE(MathUtil::IsOdd(-3));
    EXPECT_FALSE(MathUtil::IsOdd(std::uint64_t{4}));
}

// The integer helpers at the ends of their ranges: no overflow, a defined result each.
TEST(MathUtilTest, IntegerHelpersAtTheExtremesWrapOrSaturate) {
    using I32 = std::numeric_limits<std::int32_t>;
    using I64 = std::numeric_limits<std::int64_t>;
    const double nan = std::numeric_limits<double>::quiet_NaN();

    // Separate columns for double and float t, since a float holds only 24 significant bits and
    // cannot represent every 32-bit value.
    struct Lerp32 {
        std::int32_t a, b;
        double t;
        std::int32_t withDouble, withFloat;
    };
    // Row four shows the difference. In double, 2147483647 - 0.25 * 4294967295 = 1073741823.25,
    // cut to 1073741823. In float the ends round to 2^31 and -2^31, so the result is 2^31 - 2^30 =
    // 1073741824. A NaN t yields 0, not the start value.
    const Lerp32 lerps32[] = {
        {I32::min(), I32::max(), 1.0, I32::max(), I32::max()},  // float rounds 2^32 - 1 up: saturated
        {I32::max(), I32::min(), 1.0, I32::min(), I32::min()},
        {I32::min(), I32::max(), 0.5, 0, 0},
        {I32::max(), I32::min(), 0.25, 1073741823, 1073741824},
        {I32::min(), I32::max(), 0.0, I32::min(), I32::min()},
        {1, 5, nan, 0, 0},
    };
    for (const auto& c : lerps32) {
        SCOPED_TRACE(testing::Message() << c.a << " -> " << c.b << " at " << c.t);
        EXPECT_EQ(MathUtil::Lerp(c.a, c.b, c.t), c.withDouble);
        EXPECT_EQ(MathUtil::Lerp(c.a, c.b, static_cast<float>(c.t)), c.withFloat);
    }

    struct Lerp64 {
        std::int64_t a, b;
        double t;
        std::int64_t expected;  // the same with a float t
    };
    // Even double has too few bits here: 2^63 - 1 rounds to 2^63, which does not fit in int64,
    // hence the saturation. One expected column is enough because float rounds these ends to the
    // same powers of two.
    const Lerp64 lerps64[] = {
        {I64::min(), I64::max(), 1.0, I64::max()},  // 2^63 after rounding: saturated
        {I64::max(), I64::min(), 1.0, I64::min()},
        {I64::min(), I64::max(), 0.5, 0},
        {I64::max(), I64::max(), 1.0, I64::max()},
        {-1, 1, nan, 0},
    };
    for (const auto& c : lerps64) {
        SCOPED_TRACE(testing::Message() << c.a << " -> " << c.b << " at " << c.t);
        EXPECT_EQ(MathUtil::Lerp(c.a, c.b, c.t), c.expected);
        EXPECT_EQ(MathUtil::Lerp(c.a, c.b, static_cast<float>(c.t)), c.expected);
    }

    // Repeat works in double: a zero length gives NaN there (0 here), a length near 2^63 rounds up to it.
    EXPECT_EQ(MathUtil::Repeat(5, 0, false), 0);
    EXPECT_EQ(MathUtil::Repeat(5, 0, true), 0);
    EXPECT_EQ(MathUtil::Repeat(std::int64_t{5}, std::int64_t{0}, false), 0);
    // Exact arithmetic would give max - 1. In double the length becomes 2^63 and -1 + 2^63 rounds
    // to 2^63 as well, which is then limited to max.
    EXPECT_EQ(MathUtil::Repeat(std::int64_t{-1}, I64::max(), false), I64::max());
    // 32-bit values are exact in double, so nothing is lost: -2^31 + 2 * (2^31 - 1) = 2^31 - 2.
    EXPECT_EQ(MathUtil::Repeat(I32::min(), I32::max(), false), I32::max() - 1);

    // MIN / -1 wraps to MIN with remainder 0; other divisions by -1 and of MIN stay exact.
    struct Div32 {
        std::int32_t a, b, q, r;
    };
    // MIN / -1 is undefined for the built-in operator because the true quotient, 2^31, does not
    // fit, so that row needs its own handling. MIN / 3 gives -715827882 with remainder -2, since
    // -715827882 * 3 = -2147483646.
    const Div32 divs32[] = {
        {I32::min(), -1, I32::min(), 0}, {I32::max(), -1, -I32::max(), 0}, {I32::min(), 1, I32::min(), 0},
        {I32::min(), I32::min(), 1, 0},  {I32::min(), 3, -715827882, -2},  {-7, -1, 7, 0},
    };
    for (const auto& c : divs32) {
        SCOPED_TRACE(testing::Message() << c.a << " / " << c.b);
        // Starts at a value no row expects, so a remainder that is never written shows up.
        std::int32_t r = 99;
        EXPECT_EQ(MathUtil::DivRem(c.a, c.b, r), c.q);
        EXPECT_EQ(r, c.r);
    }
    std::int64_t r64 = 99;
    EXPECT_EQ(MathUtil::DivRem(I64::min(), std::int64_t{-1}, r64), I64::min());
    EXPECT_EQ(r64, 0);
    EXPECT_EQ(MathUtil::DivRem(I64::min(), std::int64_t{2}, r64), I64::min() / 2);
    EXPECT_EQ(r64, 0);
}

// Equal ends would divide by zero; instead a value below them gives 0 and one that reaches them
// gives 1. Values beyond the end are limited, so 9 between 2 and 4 is 1.
TEST(MathUtilTest, PercentBetweenHandlesEqualEnds) {
    EXPECT_EQ(MathUtil::Calc_Percent_Between_A_and_B(1, 1, 0.5f), 0.0f);
    EXPECT_EQ(MathUtil::Calc_Percent_Between_A_and_B(1, 1, 1), 1.0f);
    EXPECT_FLOAT_EQ(MathUtil::Calc_Percent_Between_A_and_B(2, 4, 3), 0.5f);
    EXPECT_EQ(MathUtil::Calc_Percent_Between_A_and_B(2, 4, 9), 1.0f);
    // 2.5 lies a quarter of the way from 0 to 10, and a quarter of the way from 1 to 3 is 1.5.
    EXPECT_FLOAT_EQ(MathUtil::Lerp_Percent_Between_A_and_B(0, 10, 2.5f, 1, 3), 1.5f);
}

TEST(MathUtilTest, PowIntWrapsLikeThirtyTwoBitArithmetic) {
    // 2^31 is one more than the largest int32 and wraps to the smallest.
    EXPECT_EQ(MathUtil::PowInt(2, 31), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(MathUtil::PowInt(5, 0), 1);
    // A negative exponent is treated like zero instead of producing a fraction.
    EXPECT_EQ(MathUtil::PowInt(5, -2), 1);
    EXPECT_EQ(MathUtil::PowInt(26, 3), 17576);
    EXPECT_DOUBLE_EQ(MathUtil::PHI, 1.618033988749895);
    EXPECT_DOUBLE_EQ(MathUtil::SQRT2, 1.4142135623730951);
}

}  // namespace
